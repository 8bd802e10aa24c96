#!/usr/bin/env bash
# Installs a built package into a clean Debian 12 tree and checks that it works there: both
# programs answer, .hlx files get the package's MIME type and open with the program, the manual
# pages are found, and the program starts and keeps running. Needs root and debootstrap; the
# tree is made on first use (a few minutes) and reused after. Too slow for CI: run it by hand
# before a release.
# usage: sudo scripts/check-deb-chroot.sh build/hushledger_VERSION_ARCH.deb [ROOT]
set -euo pipefail
deb=$(realpath "$1")
root=${2:-/var/tmp/hushledger-deb-root}
[ "$(id -u)" -eq 0 ] || { echo "run as root (chroot, mount)"; exit 2; }
if [ ! -x "$root/usr/bin/apt-get" ]; then
    command -v debootstrap >/dev/null || { echo "install debootstrap first"; exit 2; }
    debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
mountpoint -q "$root/proc" || mount -t proc proc "$root/proc"
trap 'umount "$root/proc"' EXIT
cp "$deb" "$root/tmp/package.deb"

in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
in_root apt-get update -q >/dev/null
in_root apt-get install -y -q --reinstall /tmp/package.deb
in_root apt-get install -y -q --no-install-recommends libglib2.0-bin man-db >/dev/null
# A user who never ran the program, so only what the package installed can answer.
in_root userdel -r hltester >/dev/null 2>&1 || true
in_root useradd -m hltester
as_user() { in_root su hltester -c "cd && $1"; }

failed=0
check() { # check NAME EXPECTED ACTUAL
    if [ "$2" = "$3" ]; then echo "ok    $1: $3"; else echo "FAIL  $1: expected '$2', got '$3'"; failed=1; fi
}
version=$(dpkg-deb -f "$deb" Version)
check "hushledger --version" "hushledger $version" "$(as_user 'hushledger --version')"
check "hushledger-cli --version" "hushledger-cli $version" "$(as_user 'hushledger-cli --version')"
check "hushledger-cli --help" "usage: hushledger-cli COMMAND ... [--no-password | --password-file FILE]" \
    "$(as_user 'hushledger-cli --help' | head -n1)"
check "content type of a .hlx file" "application/x-hushledger" \
    "$(as_user 'printf x >a.hlx && gio info -a standard::content-type a.hlx' | sed -n 's/.*content-type: //p')"
check "default application" "hushledger.desktop" \
    "$(as_user 'gio mime application/x-hushledger' | sed -n '1s/.*: //p')"
check "manual pages" "/usr/share/man/man1/hushledger.1.gz /usr/share/man/man1/hushledger-cli.1.gz" \
    "$(as_user 'man -w hushledger hushledger-cli' | tr '\n' ' ' | sed 's/ $//')"
# Still running after five seconds (timeout's 124) means it started and waits for the user.
code=0
as_user 'QT_QPA_PLATFORM=offscreen timeout 5 hushledger >/dev/null 2>&1' || code=$?
check "hushledger starts and keeps running" 124 "$code"
exit $failed
