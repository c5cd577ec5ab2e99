#!/usr/bin/env bash
# The game as a player's machine gets it: installed with `cmake --install` into a temporary prefix,
# then checked in one of three ways.
#
#   installed_game.sh BUILD_DIR APP_ID files      the installed files where desktops look for
#                                                 them, and both desktop validators happy
#   installed_game.sh BUILD_DIR APP_ID offscreen  the installed program, started from another
#                                                 folder on Qt's offscreen platform, saves and
#                                                 quits cleanly on SIGTERM
#   installed_game.sh BUILD_DIR APP_ID wayland    the same under a headless Wayland compositor
#                                                 (weston), where it must also show a frame
#
# The game runs with a home, data, config and runtime folder of its own, so a player's real save
# is never touched, and nothing may be written into the install.
set -euo pipefail

build="$1"
id="$2"
mode="$3"

tmp="$(mktemp -d)"
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

prefix="$tmp/prefix"
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install"; }

if [ "$mode" = files ]; then
    # Everything the install wrote is under the prefix it was given.
    while read -r f; do
        case "$f" in "$prefix"/*) ;; *) fail "installed outside the prefix: $f" ;; esac
    done <"$build/install_manifest.txt"

    [ -x "$prefix/bin/ferrovane" ] || fail "no program at bin/ferrovane"
    desktop="$prefix/share/applications/$id.desktop"
    metainfo="$prefix/share/metainfo/$id.metainfo.xml"
    for f in "$desktop" "$metainfo" "$prefix/share/icons/hicolor/scalable/apps/$id.svg" \
        "$prefix/share/man/man6/ferrovane.6.gz" "$prefix/share/doc/ferrovane/copyright"; do
        [ -s "$f" ] || fail "missing ${f#"$prefix/"}"
    done
    # Each PNG is square at the size its folder names (a PNG's width and height are bytes 16-23).
    for px in 16 22 24 32 48 64 128 256 512; do
        png="$prefix/share/icons/hicolor/${px}x${px}/apps/$id.png"
        [ -s "$png" ] || fail "missing the ${px} px icon"
        read -r w h < <(od -An -tu1 -j16 -N8 "$png" |
            awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
        [ "$w" = "$px" ] && [ "$h" = "$px" ] || fail "the ${px} px icon is ${w} x ${h}"
    done
    grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the icon $id"
    grep -qx "Exec=ferrovane" "$desktop" || fail "the desktop entry does not start ferrovane"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "the metainfo does not launch $id.desktop"
    desktop-file-validate "$desktop" || fail "desktop-file-validate"
    # --no-net: the screenshots are checked for form, not fetched.
    appstreamcli validate --no-net --explain "$metainfo" || fail "appstreamcli validate"
    echo "PASS: the installed files, the desktop entry and the metainfo"
    exit 0
fi

home="$tmp/home"
run="$tmp/run"
mkdir -p "$home" "$tmp/elsewhere"
mkdir -m 0700 "$run"
save="$home/data/Ferrovane/ferrovane_save.json"
env_game=(HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
          XDG_CACHE_HOME="$home/cache" XDG_STATE_HOME="$home/state" XDG_RUNTIME_DIR="$run"
          PATH="/usr/bin:/bin")
for keep in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS ASAN_SYMBOLIZER_PATH; do
    [ -n "${!keep:-}" ] && env_game+=("$keep=${!keep}")
done

# Waits up to $2 seconds for the command $1 to succeed.
wait_for() {
    local until=$((SECONDS + $2))
    while ! eval "$1"; do
        [ "$SECONDS" -lt "$until" ] || return 1
        sleep 0.1
    done
}

if [ "$mode" = wayland ]; then
    XDG_RUNTIME_DIR="$run" weston --backend=headless-backend.so --socket=ferrovane-test --idle-time=0 \
        --log="$tmp/weston.log" </dev/null >/dev/null 2>&1 &
    pids+=($!)
    # Ended by the clean-up, which is no news.
    disown
    wait_for '[ -S "$run/ferrovane-test" ]' 30 ||
        { cat "$tmp/weston.log" >&2; fail "weston did not start"; }
    # The protocol log shows the window's name and each buffer the game hands the compositor.
    env_game+=(QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=ferrovane-test WAYLAND_DEBUG=1)
else
    env_game+=(QT_QPA_PLATFORM=offscreen)
fi

touch "$tmp/installed"
log="$tmp/game.log"
(cd "$tmp/elsewhere" && exec env -i "${env_game[@]}" "$prefix/bin/ferrovane") >"$log" 2>&1 &
game=$!
pids+=("$game")

# The start-up writes the new game at once; the window follows.
wait_for '[ -s "$save" ]' 60 || { tail -30 "$log" >&2; fail "the installed game wrote no save"; }
if [ "$mode" = wayland ]; then
    wait_for "grep -q 'xdg_toplevel@[0-9]*\.set_app_id(\"$id\")' '$log'" 60 ||
        fail "the window did not name itself $id to the compositor"
    # A frame: a buffer attached to a surface and committed.
    wait_for "grep -q 'wl_surface@[0-9]*\.attach(wl_buffer@' '$log' && grep -q 'wl_surface@[0-9]*\.commit()' '$log'" 60 ||
        { grep -v '^\[' "$log" | tail -20 >&2; fail "the game showed no frame on Wayland"; }
fi
sleep 1.5
kill -0 "$game" 2>/dev/null || { tail -30 "$log" >&2; fail "the game ended on its own"; }

sent="$(date +%s.%N)"
# The save's own clock says when it was written: a file's time stamp can lag by a tick.
last_real() { grep -o '"last_real": *[0-9.eE+-]*' "$save" | head -1 | sed 's/.*: *//'; }
kill -TERM "$game"
set +e
wait "$game"
status=$?
set -e
pids=("${pids[@]/$game/}")
grep -v '^\[' "$log" | grep -v '^ *$' | tail -20 >&2 || true
[ "$status" = 0 ] || fail "the game ended with status $status after SIGTERM"
# Written on the way out, after the signal.
written="$(last_real)"
[ -n "$written" ] || fail "the save is not a game"
awk -v w="$written" -v s="$sent" 'BEGIN { exit !(w >= s) }' ||
    fail "the game did not save on SIGTERM (last saved at $written, signal at $sent)"
[ ! -e "$save.loading" ] || fail "the load mark was left behind"
changed="$(find "$prefix" -newer "$tmp/installed" -print)"
[ -z "$changed" ] || fail "the game wrote into its install: $changed"
echo "PASS: the installed game ($mode) started from another folder, saved, and quit on SIGTERM"
