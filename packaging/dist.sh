#!/bin/sh
# Writes OUT_DIR/murv-VERSION.tar.gz: the last commit of the git checkout
# SOURCE_DIR under murv-VERSION/, and the commit's time in
# murv-VERSION/source-date-epoch, which a build outside git reads
# (packaging/source-date.cmake). The same commit gives the same archive:
# git archive gives every member the commit's time, root as owner and a
# fixed order, the modes are pinned here against the caller's git
# settings, and gzip -n stores no name or time.
# usage: dist.sh SOURCE_DIR OUT_DIR
set -eu
src=$1
out=$2
version=$(sed -n 's/^project(murv VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
[ -n "$version" ] || { echo "dist.sh: no version in $src/CMakeLists.txt"; exit 1; }
git -C "$src" diff --quiet HEAD -- ||
	echo "dist.sh: changes not committed are not in the archive" >&2
name=murv-$version
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
git -C "$src" log -1 --format=%ct >"$tmp/source-date-epoch"
chmod 644 "$tmp/source-date-epoch"
git -C "$src" -c tar.umask=022 -c core.autocrlf=false archive --format=tar \
	--prefix="$name/" --add-file="$tmp/source-date-epoch" HEAD | gzip -9n >"$tmp/$name.tar.gz"
mv "$tmp/$name.tar.gz" "$out/$name.tar.gz"
echo "$out/$name.tar.gz"
