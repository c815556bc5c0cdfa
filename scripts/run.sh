#!/usr/bin/env bash
# Sets up, builds and starts glyphstrip in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh --target glyphstrip
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<'MSG'
glyphstrip needs a graphical display, and this shell has none (DISPLAY and WAYLAND_DISPLAY are unset).
Run it from a desktop, or under a virtual X server:
    xvfb-run -s "-screen 0 1280x800x24" build/app/glyphstrip
MSG
    exit 1
fi
exec "${GLYPHSTRIP_BUILD_DIR:-build}/app/glyphstrip" "$@"
