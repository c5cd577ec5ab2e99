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
exec build/release/ferrovane "$@"
