#!/usr/bin/env bash
# The fresh-machine check, for maintainers and run on demand: makes a minimal Debian 12 (bookworm)
# root with debootstrap in a temporary folder, clones this repository's committed HEAD into it and
# runs the README's commands there as root, as a new machine would: `scripts/test.sh`, then
# `scripts/run.sh` on Qt's offscreen platform for a few seconds (it must save and quit cleanly on
# SIGTERM). With --deb it checks the Debian package instead: installs it with apt into the fresh
# root, starts the installed game offscreen as a player, removes the package and checks that the
# player's save is left alone. Either way it reports each step with its time and removes the root.
#
#   scripts/check_fresh.sh [--keep] [--ref REF]      the test and run commands
#   scripts/check_fresh.sh [--keep] --deb FILE.deb   the package
#
# Needs: root (for debootstrap, chroot and the mounts), debootstrap and git, about 6 GB free under
# ${TMPDIR:-/var/tmp}, and the Debian archive and the npm registry reachable. The mirror is the
# host's own (from /etc/apt/sources.list*, or FERROVANE_MIRROR); an apt proxy set on the host and
# the host's extra CA certificates (/usr/local/share/ca-certificates) are copied into the root.
# --keep leaves the root in place (unmounted) for a look afterwards.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
keep=0
ref=HEAD
deb=""
while [ $# -gt 0 ]; do
    case "$1" in
        --keep) keep=1 ;;
        --ref) ref="$2"; shift ;;
        --deb) deb="$(realpath "$2")"; shift ;;
        *) echo "check_fresh: unknown argument '$1' (see the top of $0)" >&2; exit 2 ;;
    esac
    shift
done

fail() { echo "check_fresh: $*" >&2; exit 1; }
[ "$(id -u)" = 0 ] || fail "needs root (debootstrap, chroot and bind mounts)"
for tool in debootstrap git chroot mount umount findmnt; do
    command -v "$tool" >/dev/null 2>&1 || fail "needs '$tool' (Debian packages debootstrap, git)"
done
[ -z "$deb" ] || [ -f "$deb" ] || fail "no such package: $deb"

# The host's Debian mirror: the first archive (not the security one) in its apt sources.
mirror="${FERROVANE_MIRROR:-}"
if [ -z "$mirror" ]; then
    mirror="$({ cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true; } |
        awk '$1 == "deb" && $0 !~ /security/ { for (i = 2; i <= NF; i++) if ($i ~ /^https?:/) { print $i; exit } }')"
fi
if [ -z "$mirror" ]; then
    mirror="$({ cat /etc/apt/sources.list.d/*.sources 2>/dev/null || true; } |
        awk '$1 == "URIs:" && $2 !~ /security/ { print $2; exit }')"
fi
mirror="${mirror:-http://deb.debian.org/debian}"

work="$(mktemp -d "${TMPDIR:-/var/tmp}/ferrovane-fresh.XXXXXX")"
root="$work/root"
started=$SECONDS
steps=()
step_start=$SECONDS
note() { steps+=("$(printf '%-44s %5ss  %s' "$1" "$((SECONDS - step_start))" "$2")"); step_start=$SECONDS; }

mounted() { findmnt -rn -o TARGET | awk -v r="$root" 'index($0, r "/") == 1' | sort -r; }
cleanup() {
    local rc=$?
    set +e
    # Anything still running inside the root (a game that did not quit) goes first, by its id.
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && kill -KILL "${p#/proc/}" 2>/dev/null
    done
    for m in $(mounted); do umount "$m" 2>/dev/null || umount -l "$m"; done
    if [ -n "$(mounted)" ]; then
        echo "check_fresh: could not unmount everything under $root; left it in place" >&2
    elif [ "$keep" = 1 ]; then
        echo "check_fresh: the root is kept at $root (unmounted)"
    else
        rm -rf --one-file-system "$work"
    fi
    echo
    echo "check_fresh: report (mirror $mirror)"
    printf '  %s\n' "${steps[@]}"
    if [ "$rc" = 0 ]; then
        echo "check_fresh: PASSED in $((SECONDS - started)) s"
    else
        echo "check_fresh: FAILED (exit $rc) after $((SECONDS - started)) s; the log above says where"
    fi
    exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The root's own commands run with a clean environment, as on a machine just installed.
in_root() {
    local env=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
               LANG=C.UTF-8 TERM="${TERM:-dumb}")
    for v in http_proxy https_proxy no_proxy HTTP_PROXY HTTPS_PROXY NO_PROXY; do
        [ -n "${!v:-}" ] && env+=("$v=${!v}")
    done
    # Node reads only its own CA list unless told to add the system's, where the copied ones are.
    [ -n "$(ls "$root/usr/local/share/ca-certificates" 2>/dev/null)" ] &&
        env+=(NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt)
    chroot "$root" /usr/bin/env -i "${env[@]}" "$@"
}

echo "check_fresh: making a minimal Debian 12 root in $root from $mirror"
include=()
case "$mirror" in https:*) include=(--include=ca-certificates) ;; esac
debootstrap --variant=minbase "${include[@]}" bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -20 "$work/debootstrap.log" >&2; fail "debootstrap failed (its log is above)"; }
note "debootstrap --variant=minbase bookworm" "ok"

# What a chroot needs from the host: the kernel's file systems, devices, name resolution, and the
# host's way out (an apt proxy, extra certificates), but nothing installed.
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
# No services start inside the root: a package that has one leaves it stopped, as in any chroot.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"
proxy="$({ cat /etc/apt/apt.conf /etc/apt/apt.conf.d/* 2>/dev/null || true; } | grep -E '^[[:space:]]*Acquire::[a-z]+::Proxy' || true)"
[ -z "$proxy" ] || printf '%s\n' "$proxy" >"$root/etc/apt/apt.conf.d/01proxy"
if [ -n "$(ls /usr/local/share/ca-certificates 2>/dev/null)" ]; then
    mkdir -p "$root/usr/local/share/ca-certificates"
    cp -r /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
    # Picked up when setup.sh installs ca-certificates; a root made with it has it already.
    [ ! -x "$root/usr/sbin/update-ca-certificates" ] || in_root update-ca-certificates >/dev/null
fi
note "mounts, resolver, proxy ($([ -n "$proxy" ] && echo copied || echo none)), CAs" "ok"

if [ -z "$deb" ]; then
    git clone -q "$repo" "$root/root/ferrovane"
    git -C "$root/root/ferrovane" checkout -q "$(git -C "$repo" rev-parse "$ref")"
    note "clone $(git -C "$repo" rev-parse --short "$ref")" "ok"

    echo "check_fresh: scripts/test.sh as root"
    in_root bash -c 'cd /root/ferrovane && scripts/test.sh'
    note "scripts/test.sh (as root, $(nproc) cores)" "passed"

    echo "check_fresh: scripts/run.sh offscreen for 8 s"
    set +e
    in_root bash -c 'cd /root/ferrovane && QT_QPA_PLATFORM=offscreen timeout -s TERM 8 scripts/run.sh' \
        >"$work/run.log" 2>&1
    rc=$?
    set -e
    cat "$work/run.log"
    # timeout says 124 when it had to send its signal: the game was still running, as it should.
    [ "$rc" = 124 ] || fail "scripts/run.sh ended with $rc before its 8 s were up"
    save="$root/root/.local/share/Ferrovane/ferrovane_save.json"
    [ -s "$save" ] || fail "the game ran but wrote no save at ${save#"$root"}"
    ! grep -q 'XDG_RUNTIME_DIR' "$work/run.log" || fail "the game warned about its runtime folder"
    note "scripts/run.sh offscreen, SIGTERM after 8 s" "saved, quit"
else
    cp "$deb" "$root/root/"
    name="$(basename "$deb")"
    echo "check_fresh: apt install ./$name"
    in_root bash -c "cd /root && apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends ./$name"
    note "apt install ./$name" "ok"

    # A player of its own: the save must land in the player's home, nowhere near the install.
    in_root useradd -m player
    set +e
    # A login shell, as a desktop session gives: its PATH has /usr/games, where Debian keeps games.
    in_root su -l player -c 'cd / && export XDG_RUNTIME_DIR=$(mktemp -d) && QT_QPA_PLATFORM=offscreen timeout -s TERM 8 ferrovane' \
        >"$work/run.log" 2>&1
    rc=$?
    set -e
    cat "$work/run.log"
    [ "$rc" = 124 ] || fail "the installed game ended with $rc before its 8 s were up"
    save="$root/home/player/.local/share/Ferrovane/ferrovane_save.json"
    [ -s "$save" ] || fail "the installed game wrote no save at ${save#"$root"}"
    sum="$(sha256sum <"$save")"
    note "ferrovane (installed) offscreen as a player, 8 s" "saved, quit"

    in_root bash -c 'DEBIAN_FRONTEND=noninteractive apt-get purge -y -q ferrovane'
    [ ! -e "$root/usr/bin/ferrovane" ] || fail "the program is still there after the package was purged"
    [ "$(sha256sum <"$save")" = "$sum" ] || fail "removing the package changed the player's save"
    note "apt purge ferrovane" "gone; save left alone"
fi
