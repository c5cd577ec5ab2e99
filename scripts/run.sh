#!/usr/bin/env bash
# Sets up the machine, builds the game in release mode and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
scripts/setup.sh
jobs="$(nproc 2>/dev/null || echo 2)"
cmake --preset release
cmake --build --preset release -j "$jobs" --target ferrovane
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "run: no display found; the game is built at build/release/ferrovane" >&2
    echo "     (start it on a desktop, or under Xvfb: xvfb-run build/release/ferrovane)" >&2
    exit 1
fi
exec build/release/ferrovane "$@"
