#!/usr/bin/env bash
# The font download, with the registry out of reach: it must stop with a non-zero status and say
# which package failed, what npm said, and how to go on (retry, or the three files by hand).
set -euo pipefail
src="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/scripts" "$tmp/assets/fonts"
cp "$src/scripts/fetch_fonts.sh" "$tmp/scripts/"

# Nothing listens on the discard port, so the connection is refused at once; no retries.
set +e
npm_config_registry=http://127.0.0.1:9/ npm_config_fetch_retries=0 "$tmp/scripts/fetch_fonts.sh" \
    >"$tmp/out" 2>&1
rc=$?
set -e
cat "$tmp/out"
[ "$rc" != 0 ] || { echo "FAIL: a failed download exited 0"; exit 1; }
for want in "could not download @fontsource/barlow@" "http://127.0.0.1:9/" "ECONNREFUSED" \
    "scripts/fetch_fonts.sh" "Barlow-Medium.ttf" "Barlow-SemiBold.ttf" "ChakraPetch-SemiBold.ttf"; do
    grep -qF -- "$want" "$tmp/out" || { echo "FAIL: the message does not say '$want'"; exit 1; }
done
[ -z "$(ls "$tmp/assets/fonts")" ] || { echo "FAIL: a failed download left font files"; exit 1; }
echo "PASS"
