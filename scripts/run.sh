#!/usr/bin/env bash
# Sets up the machine, builds the game in release mode and starts it in the desktop session.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
scripts/setup.sh
jobs="$(nproc 2>/dev/null || echo 2)"
cmake --preset release
cmake --build --preset release -j "$jobs" --target ferrovane
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    # xvfb-run needs xauth, which the xvfb package only recommends.
    cat >&2 <<'EOF'
run: no display found; the game is built at build/release/ferrovane.
     It opens a window, so it needs a desktop session (X11 or Wayland). Without one:
     - under Xvfb, a virtual display (Debian packages xvfb and xauth, installed as root):
         xvfb-run -a -s '-screen 0 720x1320x24' build/release/ferrovane
     - or on Qt's offscreen platform, which runs the game but shows nothing:
         QT_QPA_PLATFORM=offscreen scripts/run.sh
EOF
    exit 1
fi
# A desktop session gives every program a private runtime folder; outside one Qt warns at each
# start without it, so the game gets one of its own (owner-only, as Qt wants it).
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    runtime="${TMPDIR:-/tmp}/ferrovane-runtime-$(id -u)"
    mkdir -p -m 0700 "$runtime"
    if [ ! -O "$runtime" ] || [ "$(stat -c %a "$runtime")" != 700 ]; then
        runtime="$(mktemp -d)"
    fi
    export XDG_RUNTIME_DIR="$runtime"
fi
exec build/release/ferrovane "$@"
