#!/usr/bin/env bash
# Makes the Debian package: sets up the machine (with Debian's packaging tools), builds the game
# with Debian's own hardening flags in build/package, has CPack make ferrovane_<version>_<arch>.deb
# there (its library dependencies read from the program by dpkg-shlibdeps) and checks it with
# lintian. Prints the package's path last. Install it with `apt install ./<that file>`.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
scripts/setup.sh --package
jobs="$(nproc 2>/dev/null || echo 2)"

# The compiler and linker flags every Debian package is built with (stack protector, fortified
# functions, read-only relocations); CMake takes CPPFLAGS through CXXFLAGS.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
export CXXFLAGS="$CPPFLAGS $CXXFLAGS"
rm -f build/package/CMakeCache.txt
cmake --preset package
cmake --build --preset package -j "$jobs" --target ferrovane ferrovane_icons ferrovane_docs
(cd build/package && cpack -G DEB)
deb="$(ls -t build/package/ferrovane_*.deb | head -1)"

echo "package: lintian $deb"
lintian --info --display-info "$deb" || {
    echo "package: lintian found errors in $deb" >&2
    exit 1
}
echo "$deb"
