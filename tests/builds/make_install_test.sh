#!/bin/sh
# Builds with make in BUILD_DIR, then installs from that build with
# `make install` under two PREFIXes, neither of which may start a new
# cache, and under two DESTDIRs, and checks that `make uninstall` removes
# what each wrote there and nothing else.
# usage: make_install_test.sh SOURCE_DIR BUILD_DIR
set -eu

fail() {
	echo "make_install: $*"
	exit 1
}

src=$1
build=$(realpath -m "$2")
# Not the make that may be running this.
unset MAKEFLAGS MFLAGS MAKELEVEL
mk() {
	make -s -C "$src" BUILD="$build" CMAKE_FLAGS=-DBUILD_TESTING=OFF "$@" >/dev/null
}
mk all
# A new cache would take this with the rest of CMakeFiles.
touch "$build/CMakeFiles/kept"
for prefix in "$build/a" "$build/b"; do
	rm -rf "$prefix"
	mk install PREFIX="$prefix"
	[ -e "$build/CMakeFiles/kept" ] || fail "make install PREFIX=$prefix started a new cache"
	for path in bin/murv share/man/man1/murv.1; do
		[ -f "$prefix/$path" ] || fail "make install PREFIX=$prefix put no $path there"
	done
	status=0
	printf 'n\n' | "$prefix/bin/murv" '1;1' Y N >/dev/null || status=$?
	[ "$status" = 2 ] || fail "the installed murv gave status $status, not 2"
done
# The DESTDIR installs share a prefix in the build tree, so that an
# uninstall that took their paths under another DESTDIR, or none, finds
# only the copies put there.
unset DESTDIR
prefix="$build/p q"
files="bin/murv share/man/man1/murv.1"
rm -rf "$build/dest 1" "$build/dest 2" "$build/dest 3" "$prefix"
mk install DESTDIR="$build/dest 1" PREFIX="$prefix"
mk install DESTDIR="$build/dest 2" PREFIX="$prefix"
mk install DESTDIR="$build/dest 2" PREFIX="$prefix 2"
mk install DESTDIR="$build/dest 1" PREFIX="$prefix"
for dest in "" "$build/dest 3"; do
	mkdir -p "$dest$prefix/bin" "$dest$prefix/share/man/man1"
	for path in $files; do
		cp "$build/dest 1$prefix/$path" "$dest$prefix/$path"
	done
done
# uninstall [DESTDIR=...]: make uninstall, its output in $out
uninstall() {
	status=0
	out=$(make -s -C "$src" BUILD="$build" uninstall "$@" 2>&1) || status=$?
}
# there PATH...: each is there, as a file or a link
there() {
	for kept in "$@"; do
		[ -e "$kept" ] || [ -L "$kept" ] || fail "uninstall removed $kept: $out"
	done
}
uninstall DESTDIR="$build/dest 3"
[ "$status" != 0 ] && echo "$out" | grep -q 'nothing installed' ||
	fail "uninstall under a DESTDIR never installed to gave status $status: $out"
for dest in "" "$build/dest 1" "$build/dest 2" "$build/dest 3"; do
	there "$dest$prefix/bin/murv" "$dest$prefix/share/man/man1/murv.1"
done
# A file of dest 2 | what is done to it after the install: uninstall
# leaves it and says so, unless it was left alone.
altered="$prefix/bin/murv|replaced by a copy, as a package would
$prefix/share/man/man1/murv.1|changed
$prefix 2/bin/murv|replaced by a link to a copy
$prefix 2/share/man/man1/murv.1|left alone"
while IFS='|' read -r path how; do
	file="$build/dest 2$path"
	case $how in
	"replaced by a copy"*) cp "$file" "$file.new" && mv "$file.new" "$file" ;;
	changed) echo changed >>"$file" ;;
	"replaced by a link"*) mv "$file" "$file.moved" && ln -s "${file##*/}.moved" "$file" ;;
	esac
done <<END
$altered
END
uninstall DESTDIR="$build/dest 2"
[ "$status" = 0 ] || fail "uninstall under dest 2 gave status $status: $out"
while IFS='|' read -r path how; do
	file="$build/dest 2$path"
	if [ "$how" = "left alone" ]; then
		[ ! -e "$file" ] || fail "uninstall left $file, $how: $out"
	else
		there "$file"
		echo "$out" | grep -qF "left $file" || fail "uninstall left $file, $how, without a word: $out"
	fi
done <<END
$altered
END
# What was installed twice, and under each of two prefixes, goes, each
# file named once.
uninstall DESTDIR="$build/dest 1"
[ "$status" = 0 ] || fail "uninstall under dest 1 gave status $status: $out"
! echo "$out" | grep -qv '^removed ' || fail "uninstall under dest 1 said more than what it removed: $out"
uninstall
[ "$status" = 0 ] || fail "uninstall with no DESTDIR gave status $status: $out"
for path in $files; do
	for gone in "$build/dest 1$prefix/$path" "$build/a/$path" "$build/b/$path"; do
		[ ! -e "$gone" ] || fail "uninstall left $gone: $out"
	done
done
uninstall
[ "$status" != 0 ] && echo "$out" | grep -q 'nothing installed' ||
	fail "a second uninstall gave status $status: $out"
there "$prefix/bin/murv" "$prefix/share/man/man1/murv.1"
echo "make_install: ok"
