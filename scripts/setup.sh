#!/usr/bin/env bash
# Everything a fresh Debian 12 machine needs before the build: the packages (installed with apt-get
# when run as root, otherwise the line to run as root is printed) and the three display fonts.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(cmake ninja-build g++ clang libclang-rt-dev clang-tidy clang-format pkg-config
          qt6-base-dev qt6-base-dev-tools libgl-dev
          nlohmann-json3-dev libsimdjson-dev libgtest-dev libgmock-dev libbenchmark-dev
          woff2 ca-certificates)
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
    update=(apt-get update -q)
    install=(apt-get install -y -q --no-install-recommends "${missing[@]}")
    if [ "$(id -u)" = 0 ]; then
        echo "setup: installing ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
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
