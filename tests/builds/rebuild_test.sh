#!/bin/sh
# Builds one commit twice, in two folders of different names, one after the
# other, under two umasks and time zones: first a git checkout of it, then
# its source archive (`make dist`, made again in a clone of its own), with
# no git checkout and no SOURCE_DATE_EPOCH; and compares every artifact
# byte for byte: the archive, the default murv, one built with -g -flto,
# the 64-bit, 32-bit and ARM64 murv.exe, murv.com, the Windows and DOS
# zips, the Debian package of every architecture and the RPMs.
# None may hold either folder's path, not even inside a zip or a package.
# usage: rebuild_test.sh SOURCE_DIR WORK_DIR
# Exits with 77 (skipped) when a tool that the builds need is missing.
set -eu
src=$(realpath "$1")
work=$(realpath -m "$2")

# The other Linux architectures, by Debian's names, as make's targets have
# them, and the cross compilers of their GNU triples; those with an RPM.
table=$src/platforms/linux.txt
cross=$(awk '/^[a-z]/ { print $1 }' "$table")
[ -n "$cross" ] || { echo "no architectures in $table"; exit 1; }
compilers=$(awk '/^[a-z]/ { print $2 "-g++" }' "$table")
rpm_cross=$(awk '/^[a-z]/ && $5 != "-" { print $1 }' "$table")

sh "$src/tests/builds/with_tool.sh" -s "rebuild tests" "git make cmake cpack zip unzip mandoc \
	dpkg-deb lintian rpmbuild rpm2cpio cpio x86_64-w64-mingw32-g++ i686-w64-mingw32-g++ clang \
	ld.lld llvm-dlltool $compilers" "" || exit

commit=$(git -C "$src" rev-parse HEAD)
# Not the make that may be running this, nor its flags.
unset MAKEFLAGS MFLAGS MAKELEVEL CXXFLAGS LDFLAGS CMAKE_FLAGS SOURCE_DATE_EPOCH
rm -rf "$work"
mkdir -p "$work"
artifacts="build/murv build-g/murv build-windows/murv.exe build-windows32/murv.exe
	build-windows-arm64/murv.exe build-dos/murv.com build-windows/murv-*-win64.zip
	build-windows32/murv-*-win32.zip build-windows-arm64/murv-*-win-arm64.zip
	build-dos/murv.zip build/murv_*.deb build/murv-*.rpm"
for name in $cross; do
	artifacts="$artifacts build-$name/murv_*.deb"
done
for name in $rpm_cross; do
	artifacts="$artifacts build-$name/murv-*.rpm"
done
# folder | umask | time zone, 9 hours east of UTC for the second build |
# what is built there: the checkout, or the archive made in a clone beside
while IFS='|' read -r tree mask zone from; do
	dir=$work/$tree
	umask "$mask"
	export TZ="$zone"
	clone=$dir
	[ "$from" = checkout ] || clone=$work/$tree.clone
	git clone -q "$src" "$clone" </dev/null
	git -C "$clone" checkout -q --detach "$commit"
	make -s -C "$clone" dist </dev/null >"$work/$tree.log" 2>&1 || { cat "$work/$tree.log"; exit 1; }
	archive=$(echo "$clone"/build/murv-*.tar.gz)
	echo "$(sha256sum <"$archive" | cut -c 1-64)  ${archive##*/}" >"$work/$tree.sha256"
	if [ "$from" = archive ]; then
		mkdir "$dir"
		tar -xzf "$archive" -C "$dir" --strip-components=1
	fi
	echo "building $commit in $dir from its $from, umask $mask, TZ=$zone"
	make -s -C "$dir" -j4 CMAKE_FLAGS=-DBUILD_TESTING=OFF package windows-package \
		windows32-package windows-arm64-package dos-package $(printf "%s-package " $cross) \
		rpm-package $(printf "%s-rpm-package " $rpm_cross) </dev/null >>"$work/$tree.log" 2>&1 ||
		{ cat "$work/$tree.log"; exit 1; }
	CXXFLAGS='-O2 -g -flto' make -s -C "$dir" BUILD=build-g CMAKE_FLAGS=-DBUILD_TESTING=OFF \
		</dev/null >>"$work/$tree.log" 2>&1 || { cat "$work/$tree.log"; exit 1; }
	(cd "$dir" && sha256sum $artifacts) >>"$work/$tree.sha256"
	# What is inside the zips and packages, beside them, for the path search.
	mkdir "$work/$tree.inside"
	for zip in "$dir"/build-windows*/*.zip "$dir"/build-dos/murv.zip; do
		unzip -q -d "$work/$tree.inside/$(basename "$(dirname "$zip")")" "$zip"
	done
	for deb in "$dir"/build*/murv_*.deb; do
		dpkg-deb -R "$deb" "$work/$tree.inside/$(basename "$deb" .deb)"
	done
	for rpm in "$dir"/build*/murv-*.rpm; do
		mkdir "$work/$tree.inside/${rpm##*/}"
		rpm2cpio "$rpm" | (cd "$work/$tree.inside/${rpm##*/}" && cpio -idm --quiet)
	done
done <<'END'
rebuild-1|022|UTC0|checkout
rebuild-second|002|XST-9|archive
END

fail=0
if [ -e "$work/rebuild-second/.git" ]; then
	echo "the archive holds a git checkout"
	fail=1
fi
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
