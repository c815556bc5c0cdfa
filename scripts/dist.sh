#!/usr/bin/env bash
# Writes the source release of the commit HEAD: glyphstrip-<version>.tar.gz, the files git
# tracks under one folder glyphstrip-<version>/, with the usual permissions and the commit's
# time on every entry and no time in the gzip header, so one commit always gives the same
# bytes. It builds and tests offline with what scripts/setup.sh installs.
#   scripts/dist.sh [OUTPUT_DIR]   (default: the current folder)
set -euo pipefail
out_dir=$(realpath "${1:-.}")
cd "$(dirname "$0")/.."
version=$(dpkg-parsechangelog -l packaging/changelog -S Version)
name=glyphstrip-$version
git -c tar.umask=022 archive --format=tar --prefix="$name/" HEAD | gzip -9n >"$out_dir/$name.tar.gz"
echo "$out_dir/$name.tar.gz"
