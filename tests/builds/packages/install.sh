#!/bin/sh
# Installs the Debian package, runs murv from PATH, finds its man page,
# checks that murv has no build ID, runs lintian and purges the package
# (needs root; `make package-test`).
# usage: install.sh PACKAGE.deb
set -eu
kind=install
. "$(dirname "$0")/common.sh"

deb=$(realpath "$1")
dpkg -i "$deb"
trap 'dpkg --purge murv >/dev/null' EXIT
# Run from PATH, away from the build tree.
cd /
[ "$(command -v murv)" = /usr/bin/murv ] || fail "murv is not /usr/bin/murv"
murv | head -n 1 | grep -qx 'Usage: ' || fail "no usage text"
status=0
printf 'n\n' | murv '1;1' Y N >/dev/null || status=$?
[ "$status" = 2 ] || fail "answer n gave status $status, not 2"
man -w murv | grep -q 'murv\.1' || fail "man -w murv finds no page"
no_build_id /usr/bin/murv /usr/bin/murv
# lintian exits non-zero on any tag that is not overridden, down to
# the informational and pedantic ones.
lintian --display-info --pedantic --fail-on error,warning,info,pedantic "$deb"
dpkg --purge murv
trap - EXIT
[ ! -e /usr/bin/murv ] || fail "purge left /usr/bin/murv"
echo "package $kind: ok"
