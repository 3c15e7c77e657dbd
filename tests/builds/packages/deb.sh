#!/bin/sh
# Cross-builds the Debian package for the system GNU calls TRIPLE and
# Debian NAME (arm-linux-gnueabihf and armhf) in BUILD_DIR and checks what
# is in it; never installs anything.
# usage: deb.sh TRIPLE NAME SOURCE_DIR BUILD_DIR [CMAKE_FLAGS...]
# Exits with 77 (skipped) when a tool it needs is missing.
set -eu
kind=deb
. "$(dirname "$0")/common.sh"

triple=$1
name=$2
src=$3
build=$4
shift 4
kind=$name
why="Debian: g++-$triple dpkg-dev lintian"
need "$triple-g++" "$triple-strip" cpack dpkg-deb dpkg-architecture lintian readelf
configure linux.cmake "$@"
rm -f "$build"/murv_*.deb
# What would make the package wrong | PATH for cpack | a CPack
# variable | what cpack says as it refuses
cpack=$(command -v cpack)
while IFS='|' read -r how path define says; do
	refused=0
	out=$(cd "$build" && PATH=${path:-$PATH} "$cpack" ${define:+-D "$define"} 2>&1) ||
		refused=$?
	[ "$refused" != 0 ] && echo "$out" | grep -qF "$says" ||
		fail "cpack with $how gave status $refused: $out"
done <<'END'
no dpkg-architecture|/nonexistent||dpkg-architecture (Debian: dpkg-dev)
no multiarch triple||CPACK_MURV_MULTIARCH=NOTFOUND|names no multiarch triple
no strip||CPACK_MURV_STRIP=NOTFOUND|no strip found
END
[ -z "$(find "$build" -maxdepth 1 -name 'murv_*.deb')" ] || fail "a refused cpack made a package"
(cd "$build" && cpack >/dev/null)
deb=$(echo "$build"/murv_*_"$name".deb)
[ -f "$deb" ] || fail "no package for $name in $build"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$name" ] || fail "$deb is not for $name"
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/murv ./usr/share/man/man1/murv.1.gz ./usr/share/doc/murv/copyright; do
	echo "$contents" | grep -q " $path\$" || fail "$deb has no $path"
done
# The binary is the build's, stripped.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp"
"$triple-strip" -o "$tmp/murv" "$build/murv"
cmp -s "$tmp/murv" "$tmp/usr/bin/murv" || fail "usr/bin/murv is not $build/murv stripped"
no_build_id "$tmp/usr/bin/murv" "/usr/bin/murv of $deb"
lint_deb "$deb"
echo "package $kind: ok"
