# What the package suites share, sourced by each: its failure, its skip
# where a tool is missing, and the checks and the build that several make.
# Each suite sets kind (what it checks, for its messages), and src, build
# and why (the packages that give its tools) where it uses them.

# with_tool.sh, found from wherever the suite goes.
with_tool=$(cd "$(dirname "$0")/.." && pwd)/with_tool.sh

fail() {
	echo "package $kind: $*"
	exit 1
}

need() {
	sh "$with_tool" -s "$kind package tests" "$*" "$why" || exit
}

# The tools of the times suite, which the archive suite runs too.
need_times_tools() {
	why="Debian: git g++-mingw-w64-x86-64-posix mandoc zip dpkg-dev python3"
	need git x86_64-w64-mingw32-g++ mandoc zip cpack dpkg-deb python3
}

# no_build_id FILE NAME: fails when the ELF file, called NAME in the
# message, has a build ID, which other debugging information would change.
no_build_id() {
	notes=$(readelf -nW "$1") || fail "readelf cannot read $2"
	! echo "$notes" | grep -q NT_GNU_BUILD_ID || fail "$2 has a build ID"
}

# configure TOOLCHAIN [CMAKE_FLAGS...]: configures and builds the cross
# build; the toolchain file of cmake/toolchains, and the triple it reads
# where there is one, only for a new cache, as a cache that has one warns
# that it went unused.
configure() {
	toolchain=$1
	shift
	[ -f "$build/CMakeCache.txt" ] || set -- -DCMAKE_TOOLCHAIN_FILE="$src/cmake/toolchains/$toolchain" \
		${triple:+"-DMURV_TRIPLE=$triple"} "$@"
	cmake -S "$src" -B "$build" -DBUILD_TESTING=OFF "$@" >/dev/null
	cmake --build "$build" --parallel >/dev/null
}

# installed_runs MURV [RUNNER]: the installed MURV, run by RUNNER (qemu)
# where one is given, prints its usage with no arguments and takes the
# answer n to Y N as the second.
installed_runs() {
	${2:+"$2"} "$1" | head -n 1 | grep -qx 'Usage: ' || fail "$1 gave no usage text"
	status=0
	printf 'n\n' | ${2:+"$2"} "$1" '1;1' Y N >/dev/null || status=$?
	[ "$status" = 2 ] || fail "$1: the answer n gave status $status, not 2"
}

# lint_deb DEB: fails on any lintian tag that is not overridden, down to
# the informational and pedantic ones. Its warning against running as
# root goes to standard error, shown only when it fails, with whatever
# else it said there.
lint_deb() {
	errors=$(mktemp)
	status=0
	out=$(lintian --display-info --pedantic --fail-on error,warning,info,pedantic "$1" \
		2>"$errors") || status=$?
	echo "$out"
	if [ "$status" != 0 ] || echo "$out" | grep -q '^[EWIP]:'; then
		cat "$errors"
		rm -f "$errors"
		fail "lintian (status $status) finds fault with $1"
	fi
	rm -f "$errors"
}
