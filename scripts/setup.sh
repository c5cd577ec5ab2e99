#!/usr/bin/env bash
# Everything a fresh Debian 12 machine needs before the build: the packages (installed with apt-get
# when run as root, otherwise the line to run as root is printed) and the three display fonts.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# llvm-14 holds llvm-symbolizer-14, which the sanitizer build's runtime needs to read its reports
# (the asan preset names it). qt6-svg-dev draws the scalable icon; qt6-wayland, weston (a headless
# compositor), desktop-file-utils and appstream are for the tests of the installed game; SDL2
# plays the sound.
packages=(cmake ninja-build g++ clang libclang-rt-dev llvm-14 clang-tidy clang-format pkg-config
          qt6-base-dev qt6-base-dev-tools libgl-dev qt6-svg-dev qt6-wayland
          nlohmann-json3-dev libsimdjson-dev rapidjson-dev libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev
          woff2 ca-certificates
          weston desktop-file-utils appstream)
# scripts/package.sh asks for Debian's packaging tools too: dpkg-shlibdeps and lintian.
[ "${1:-}" = --package ] && packages+=(dpkg-dev lintian)
# The fonts come from the npm registry; any working npm will do, Debian's is the fallback.
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ "${#missing[@]}" -gt 0 ]; then
    # The same two commands whether they are run here or printed for the user to run as root.
    # apt asks nothing of a script run: without a terminal dialog it would warn about the frontend.
    update=(apt-get update -q)
    install=(env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends
             "${missing[@]}")
    if [ "$(id -u)" = 0 ]; then
        echo "setup: installing ${missing[*]}"
        "${update[@]}"
        "${install[@]}"
    else
        # A minimal Debian has no sudo, so the line to copy works with su and root's password.
        echo "setup: these Debian packages are missing: ${missing[*]}" >&2
        echo "  Install them as root, then run this again:" >&2
        echo "    su -c '${update[*]} && ${install[*]}'" >&2
        echo "  (or, if you have sudo: sudo sh -c '${update[*]} && ${install[*]}')" >&2
        exit 1
    fi
fi

"$root/scripts/fetch_fonts.sh"
