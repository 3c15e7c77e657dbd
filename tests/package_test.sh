#!/bin/sh
# Installs the Debian package, runs murv from PATH, finds its man page, runs
# lintian and purges the package. Needs root.
# usage: package_test.sh PACKAGE.deb
set -eu
deb=$(realpath "$1")

dpkg -i "$deb"
trap 'dpkg --purge murv >/dev/null' EXIT

fail() {
	echo "package_test: $*" >&2
	exit 1
}

# Run from PATH, away from the build tree.
cd /
[ "$(command -v murv)" = /usr/bin/murv ] || fail "murv is not /usr/bin/murv"
murv | head -n 1 | grep -qx 'Usage: ' || fail "no usage text"
status=0
printf 'n\n' | murv '1;1' Y N >/dev/null || status=$?
[ "$status" = 2 ] || fail "answer n gave status $status, not 2"
man -w murv | grep -q 'murv\.1' || fail "man -w murv finds no page"

# lintian exits non-zero on errors; warnings are shown.
lintian --fail-on error "$deb"

dpkg --purge murv
trap - EXIT
[ ! -e /usr/bin/murv ] || fail "purge left /usr/bin/murv"
echo "package_test: ok"
