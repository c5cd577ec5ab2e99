#!/usr/bin/env bash
# Fetches the game's three display fonts and converts them to the TrueType files that the build
# bundles as Qt resources (assets/fonts/*.ttf). The packages are pinned by version and checked by
# hash, so every machine bundles the very same glyphs. Does nothing when the files already exist.
#
# Needs: npm (for `npm pack`, which only downloads a tarball: no node_modules are made) and
# woff2_decompress (Debian package woff2).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/assets/fonts"
cache="$out/.cache"

# package@version  sha256-of-tarball
packages=(
    "@fontsource/barlow@5.3.1 3d83afd956abe8a194d66af0d922b2e732e497c3bc65299c1382798c8b2ebaad"
    "@fontsource/chakra-petch@5.3.0 6a98a7d53cc1daedd1ff69490e96efd5c832c0889fc2353b178dcc56004503c8"
)

# target file  tarball stem  file inside the package
fonts=(
    "Barlow-Medium.ttf fontsource-barlow-5.3.1 package/files/barlow-latin-500-normal.woff2"
    "Barlow-SemiBold.ttf fontsource-barlow-5.3.1 package/files/barlow-latin-600-normal.woff2"
    "ChakraPetch-SemiBold.ttf fontsource-chakra-petch-5.3.0 package/files/chakra-petch-latin-600-normal.woff2"
)

missing=0
for entry in "${fonts[@]}"; do
    read -r name _ _ <<<"$entry"
    [ -s "$out/$name" ] || missing=1
done
if [ "$missing" = 0 ]; then
    echo "fonts: all present in assets/fonts"
    exit 0
fi

for tool in npm woff2_decompress sha256sum tar; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "fetch_fonts: '$tool' is needed (woff2_decompress is in Debian's woff2 package)" >&2
        exit 1
    fi
done

mkdir -p "$cache"
for entry in "${packages[@]}"; do
    read -r wanted sum <<<"$entry"
    pkg="${wanted%@*}"
    ver="${wanted##*@}"
    tgz="$cache/$(echo "${pkg#@}" | tr / -)-$ver.tgz"
    if [ ! -s "$tgz" ] || ! echo "$sum  $tgz" | sha256sum -c --status; then
        rm -f "$tgz"
        (cd "$cache" && npm pack --silent "$wanted" >/dev/null)
    fi
    if ! echo "$sum  $tgz" | sha256sum -c --status; then
        echo "fetch_fonts: $wanted does not match its pinned hash" >&2
        rm -f "$tgz"
        exit 1
    fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for entry in "${fonts[@]}"; do
    read -r name stem inner <<<"$entry"
    [ -s "$out/$name" ] && continue
    tar -xzf "$cache/$stem.tgz" -C "$work" "$inner"
    woff2_decompress "$work/$inner" >/dev/null
    ttf="${inner%.woff2}.ttf"
    mv "$work/$ttf" "$out/$name.tmp"
    mv "$out/$name.tmp" "$out/$name"
    echo "fonts: wrote assets/fonts/$name"
done
