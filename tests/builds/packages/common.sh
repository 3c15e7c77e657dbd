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
