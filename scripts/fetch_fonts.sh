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

registry() { npm config get registry 2>/dev/null || echo "(npm's default)"; }

# Says what failed, what npm said and the two ways on, and stops the set-up.
give_up() {
    {
        echo "fetch_fonts: $1"
        if [ -n "$2" ]; then
            echo "  npm said:"
            # Without the stack trace and the error object that repeat it.
            printf '%s\n' "$2" | grep -v -E '^npm (error|ERR!)( +(at |[a-z]+: |\}|\{)| *$)' | sed 's/^/    /'
        fi
        cat <<EOF
  To retry, once the registry is reachable: scripts/fetch_fonts.sh (or scripts/setup.sh again).
    Behind a proxy:        npm config set proxy http://HOST:PORT; npm config set https-proxy http://HOST:PORT
    With another registry: npm config set registry URL
    With a company CA:     npm config set cafile /path/to/ca.pem
  Or put the three TrueType files in assets/fonts/ by hand, under these names:
    Barlow-Medium.ttf         Barlow, weight 500 (Medium)
    Barlow-SemiBold.ttf       Barlow, weight 600 (SemiBold)
    ChakraPetch-SemiBold.ttf  Chakra Petch, weight 600 (SemiBold)
  (both families are free under the SIL Open Font License; the pinned packages are
  ${packages[0]%% *} and ${packages[1]%% *}).
EOF
    } >&2
    exit 1
}

mkdir -p "$cache"
for entry in "${packages[@]}"; do
    read -r wanted sum <<<"$entry"
    pkg="${wanted%@*}"
    ver="${wanted##*@}"
    tgz="$cache/$(echo "${pkg#@}" | tr / -)-$ver.tgz"
    if [ ! -s "$tgz" ] || ! echo "$sum  $tgz" | sha256sum -c --status; then
        rm -f "$tgz"
        # npm retries a failing download for about a minute before it gives up: say what is going on.
        echo "fonts: downloading $wanted from $(registry)"
        if ! said="$(cd "$cache" && npm pack --loglevel=error "$wanted" 2>&1 >/dev/null)"; then
            give_up "could not download $wanted from the npm registry $(registry)." "$said"
        fi
    fi
    if ! echo "$sum  $tgz" | sha256sum -c --status; then
        rm -f "$tgz"
        give_up "$wanted from $(registry) does not match its pinned hash: a mirror or proxy changed it." ""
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
