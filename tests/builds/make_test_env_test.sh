#!/bin/sh
# Builds with make in BUILD_DIR, then checks that make test, with BUILD_DIR
# named relative to SOURCE_DIR and as an absolute path, gives its suites
# none of make's variables.
# usage: make_test_env_test.sh SOURCE_DIR BUILD_DIR
set -eu

fail() {
	echo "make_test_env: $*"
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

# make test, with this build named relative to the source and as an
# absolute path, gives its suites none of its own variables: a suite
# of a single test that keeps its environment stands in for them.
for named in "$(realpath -m --relative-to="$src" "$build")" "$build"; do
	printf 'add_test(environment sh -c "env >\\"%s/environment\\"")\n' "$build" \
		>"$build/CTestTestfile.cmake"
	rm -f "$build/environment"
	make -s -C "$src" BUILD="$named" CMAKE_FLAGS=-DBUILD_TESTING=OFF JOBS=1 \
		PREFIX="$build/a" DESTDIR="$build/d" FUZZ_SECONDS=1 test >"$build/test.log" 2>&1 ||
		{ cat "$build/test.log"; fail "make test BUILD=$named failed"; }
	[ -f "$build/environment" ] || { cat "$build/test.log"; fail "make test BUILD=$named ran no suite"; }
	inherited=$(grep -E '^(BUILD|CMAKE_FLAGS|JOBS|PREFIX|DESTDIR|FUZZ_SECONDS|MAKEFLAGS|MFLAGS)=' \
		"$build/environment") &&
		fail "make test BUILD=$named gave its suites $inherited"
done
echo "make_test_env: ok"
