#!/usr/bin/env bash
# Builds the program and its Debian package twice from the source release of HEAD, unpacked in
# two different folders, under different umasks, locales, time zones and clocks, and checks
# that both executables and both packages are the same bytes. Only packing reads the clock (the
# compiler refuses __DATE__ and __TIME__), so only cpack runs on a clock a year ahead.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d "${TMPDIR:-/tmp}/glyphstrip-reproducible-XXXXXX")
trap 'rm -rf "$work"' EXIT
tarball=$(scripts/dist.sh "$work")
built=(build/app/glyphstrip build/package/glyphstrip.deb)

# build FOLDER [CLOCK...]: unpacks the release into FOLDER, builds it there and packs it, with
# cpack run through the command CLOCK if given.
build() {
    local folder=$1
    shift
    mkdir -p "$folder"
    tar -xzf "$tarball" -C "$folder" --strip-components=1
    cmake -S "$folder" -B "$folder/build" -G Ninja -DGLYPHSTRIP_TESTS=OFF \
        -DGLYPHSTRIP_BENCHMARKS=OFF >/dev/null
    cmake --build "$folder/build" >/dev/null
    (cd "$folder/build" && "$@" cpack -B "$folder/build/package" >/dev/null)
    mv "$folder"/build/package/glyphstrip_*.deb "$folder/${built[1]}"
}

(umask 022 && LC_ALL=C TZ=UTC build "$work/a")
(umask 002 && LC_ALL=C.UTF-8 TZ=Pacific/Kiritimati build "$work/second/folder" faketime -f +397d)

status=0
for file in "${built[@]}"; do
    if ! cmp "$work/a/$file" "$work/second/folder/$file"; then
        echo "check-reproducible: $file differs between the two builds" >&2
        status=1
    fi
done
exit $status
