#!/bin/sh
# The Windows and DOS zips with a tool they need hidden: each zip target
# fails, naming the tool, and leaves no zip, however the tool is missing;
# once the tool is back, the next build makes the zip. A tool is hidden in
# a mount namespace of the build's own, where an empty file lies over each
# copy of it on PATH, so that configure finds none.
# usage: zip_test.sh SOURCE_DIR BUILD_DIR [CMAKE_FLAGS...]
set -eu
src=$(realpath "$1")
work=$(realpath -m "$2")
shift 2
# Each configure and build ends by this bound, in seconds.
bound=600

fail() {
	echo "zip_test: $*"
	exit 1
}

# The namespace: a root of its own, or, for another user, a user namespace.
if unshare -m true 2>/dev/null; then
	namespace="unshare -m"
elif unshare -rm true 2>/dev/null; then
	namespace="unshare -rm"
else
	echo "zip tests skipped: no mount namespace (unshare -m as root, or user namespaces)"
	exit 77
fi
rm -rf "$work"
mkdir -p "$work"
: >"$work/hidden"

# run WHAT TOOL COMMAND...: COMMAND where TOOL cannot be found ("-": hides
# none), its output in $log; fails when it runs past the bound.
run() {
	what=$1
	hide=$2
	shift 2
	status=0
	# shellcheck disable=SC2016
	timeout "$bound" $namespace sh -c 'tool=$1 hidden=$2
		shift 2
		if [ "$tool" != - ]; then
			while path=$(command -v "$tool"); do
				mount --bind "$hidden" "$path" || exit 1
			done
		fi
		exec "$@"' sh "$hide" "$work/hidden" "$@" </dev/null >"$log" 2>&1 || status=$?
	[ "$status" != 124 ] || fail "$what stalled past $bound s"
	return "$status"
}

ran=0
# zip | toolchain file | target | its file | how to tell that what builds
# it is here | why not
while IFS='|' read -r name toolchain target file probe needs; do
	if ! sh -c "$probe" >/dev/null 2>&1; then
		printf 'skipped case:\t%s\t%s\n' "$name" "$needs"
		continue
	fi
	build=$work/$name
	log=$build.log
	run "configuring $name" - cmake -S "$src" -B "$build" \
		-DCMAKE_TOOLCHAIN_FILE="$src/cmake/toolchains/$toolchain" -DBUILD_TESTING=OFF "$@" ||
		{ cat "$log"; fail "$name: configure failed"; }
	# how the tool is missing | the tool hidden ("-": none) | configure's
	# flags | what the build says
	while IFS='|' read -r how tool flags says; do
		rm -f "$build"/$file
		# Configured where the tool is hidden, which looks for both again.
		run "configuring $name, $how," "$tool" cmake -S "$src" -B "$build" -UMANDOC_COMMAND \
			-UZIP_COMMAND $flags || { cat "$log"; fail "$name, $how: configure failed"; }
		run "$name's zip, $how," "$tool" cmake --build "$build" --target "$target" || :
		[ "$status" != 0 ] || { cat "$log"; fail "$name, $how: the zip was built"; }
		grep -qF "$says" "$log" || { cat "$log"; fail "$name, $how: the build did not say '$says'"; }
		[ -z "$(find "$build" -maxdepth 1 -name "$file")" ] || fail "$name, $how: a zip was left"
		echo "$name, $how: the build fails, saying '$says'"
		[ "$tool" != - ] || continue
		# The tool back: the next build, with no configure of the test's,
		# makes the zip.
		run "$name's zip, $tool back," - cmake --build "$build" --target "$target" ||
			{ cat "$log"; fail "$name, $tool back: the zip failed"; }
		[ -n "$(find "$build" -maxdepth 1 -name "$file")" ] || fail "$name, $tool back: no zip"
		echo "$name, $tool back: the next build makes the zip"
	done <<'ROWS'
no mandoc|mandoc||needs mandoc: not found (Debian: mandoc)
no zip|zip||needs zip: not found (Debian: zip)
a mandoc that is not there|-|-DMANDOC_COMMAND=/nonexistent|/nonexistent failed on
ROWS
	ran=$((ran + 1))
done <<'ROWS'
windows|mingw-w64-x86_64.cmake|windows_package|murv-*-win64.zip|command -v x86_64-w64-mingw32-g++|x86_64-w64-mingw32-g++ not found (Debian: g++-mingw-w64-x86-64-posix)
dos|dos-i386.cmake|dos_package|murv.zip|g++ -m16 -fsyntax-only -include cstring -x c++ /dev/null|g++ -m16 finds no 32-bit C headers (Debian: g++ libc6-dev-i386)
ROWS
[ "$ran" != 0 ] || { echo "zip tests skipped: neither zip can be built here"; exit 77; }
echo "zip_test: ok"
