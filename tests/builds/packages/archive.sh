#!/bin/sh
# Makes the release archive of the git checkout SOURCE_DIR's last commit
# in WORK_DIR, unpacks it there and runs its own times suite on it.
# usage: archive.sh SOURCE_DIR WORK_DIR
# Exits with 77 (skipped) when a tool it needs is missing, or SOURCE_DIR is
# no git checkout.
set -eu
kind=archive
. "$(dirname "$0")/common.sh"

src=$1
work=$(realpath -m "$2")
why="Debian: git"
need git tar gzip
need_times_tools
unset MAKEFLAGS MFLAGS MAKELEVEL SOURCE_DATE_EPOCH
[ -e "$src/.git" ] || {
	echo "archive package tests skipped: $src is no git checkout to make an archive of" \
		"(an unpacked archive's own suites are the archive's)"
	exit 77
}
rm -rf "$work"
mkdir -p "$work"
tarball=$(sh "$src/packaging/dist.sh" "$src" "$work" | tail -n 1)
tar -xzf "$tarball" -C "$work"
tree=${tarball%.tar.gz}
[ -f "$tree/source-date-epoch" ] || fail "no source-date-epoch in $tarball"
[ ! -e "$tree/.git" ] || fail "$tarball holds a git checkout"
# The archive's own suite that reads its source as a git checkout.
sh "$tree/tests/builds/packages/times.sh" "$tree" "$work/package-times"
echo "package $kind: ok"
