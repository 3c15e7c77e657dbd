#!/bin/sh
# Builds one commit twice, in two folders of different names, one after the
# other, under two umasks and time zones, and compares every artifact byte
# for byte: the default murv, one built with -g -flto, the 64-bit and
# 32-bit murv.exe, murv.com, the Windows and DOS zips and the Debian package
# of every architecture.
# None may hold either folder's path, not even inside a zip or a package.
# usage: rebuild_test.sh SOURCE_DIR WORK_DIR
# Exits with 77 (skipped) when a tool that the builds need is missing.
set -eu
src=$(realpath "$1")
work=$(realpath -m "$2")

# The other Linux architectures, as the Makefile names their make targets,
# and the cross compilers of their GNU triples.
cross=$(sed -n 's/^CROSS = //p' "$src/Makefile")
[ -n "$cross" ] || { echo "no CROSS list in $src/Makefile"; exit 1; }
compilers=$(for name in $cross; do sed -n "s/^triple_$name = \(.*\)/\1-g++/p" "$src/Makefile"; done)

for tool in git make cmake cpack zip unzip mandoc dpkg-deb lintian x86_64-w64-mingw32-g++ \
	i686-w64-mingw32-g++ $compilers; do
	if ! command -v "$tool" >/dev/null; then
		echo "rebuild tests skipped: $tool not found"
		exit 77
	fi
done

commit=$(git -C "$src" rev-parse HEAD)
# Not the make that may be running this, nor its flags.
unset MAKEFLAGS MFLAGS MAKELEVEL CXXFLAGS LDFLAGS CMAKE_FLAGS SOURCE_DATE_EPOCH
rm -rf "$work"
mkdir -p "$work"
artifacts="build/murv build-g/murv build-windows/murv.exe build-windows32/murv.exe
	build-dos/murv.com build-windows/murv-*-win64.zip build-windows32/murv-*-win32.zip
	build-dos/murv.zip build/murv_*.deb"
for name in $cross; do
	artifacts="$artifacts build-$name/murv_*.deb"
done
# folder | umask | time zone, 9 hours east of UTC for the second build
while IFS='|' read -r tree mask zone; do
	dir=$work/$tree
	git clone -q "$src" "$dir" </dev/null
	git -C "$dir" checkout -q --detach "$commit"
	echo "building $commit in $dir, umask $mask, TZ=$zone"
	umask "$mask"
	export TZ="$zone"
	make -s -C "$dir" -j4 CMAKE_FLAGS=-DBUILD_TESTING=OFF package windows-package \
		windows32-package dos-package $(printf "%s-package " $cross) \
		</dev/null >"$work/$tree.log" 2>&1 || { cat "$work/$tree.log"; exit 1; }
	CXXFLAGS='-O2 -g -flto' make -s -C "$dir" BUILD=build-g CMAKE_FLAGS=-DBUILD_TESTING=OFF \
		</dev/null >>"$work/$tree.log" 2>&1 || { cat "$work/$tree.log"; exit 1; }
	(cd "$dir" && sha256sum $artifacts) >"$work/$tree.sha256"
	# What is inside the zips and packages, beside them, for the path search.
	mkdir "$work/$tree.inside"
	for zip in "$dir"/build-windows*/*.zip "$dir"/build-dos/murv.zip; do
		unzip -q -d "$work/$tree.inside/$(basename "$(dirname "$zip")")" "$zip"
	done
	for deb in "$dir"/build*/murv_*.deb; do
		dpkg-deb -R "$deb" "$work/$tree.inside/$(basename "$deb" .deb)"
	done
done <<'END'
rebuild-1|022|UTC0
rebuild-second|002|XST-9
END

fail=0
if ! diff "$work/rebuild-1.sha256" "$work/rebuild-second.sha256"; then
	echo "the two builds differ (< $work/rebuild-1, > $work/rebuild-second)"
	fail=1
fi
for tree in rebuild-1 rebuild-second; do
	for path in "$work/$tree" "$tree"; do
		found=$(cd "$work/$tree" && grep -rlaF "$path" $artifacts
			grep -rlaF "$path" "$work/$tree.inside") || :
		if [ "$found" ]; then
			echo "$path is in:" $found
			fail=1
		fi
	done
done
[ "$fail" = 1 ] || { sed 's/^/same: /' "$work/rebuild-1.sha256"; echo "rebuild_test: ok"; }
exit $fail
