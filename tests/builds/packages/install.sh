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
installed_runs murv
man -w murv | grep -q 'murv\.1' || fail "man -w murv finds no page"
no_build_id /usr/bin/murv /usr/bin/murv
lint_deb "$deb"
dpkg --purge murv
trap - EXIT
[ ! -e /usr/bin/murv ] || fail "purge left /usr/bin/murv"
echo "package $kind: ok"
