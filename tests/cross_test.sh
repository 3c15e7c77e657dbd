#!/bin/sh
# Cross-builds murv for Linux on another architecture and runs the
# end-to-end and fault suites on it under qemu-user, called by name: no
# binfmt handler is assumed.
# usage: cross_test.sh ARCH NAME SOURCE_DIR BUILD_DIR [CMAKE_FLAGS...]
# ARCH is GNU's name for the architecture (aarch64, riscv64), as in the
# names of Debian's cross compilers, and NAME Debian's (arm64, riscv64).
# Exits with 77 (skipped) when the cross compiler or qemu is missing.
set -eu
arch=$1
name=$2
src=$3
build=$4
shift 4

for tool in "$arch-linux-gnu-g++" "$arch-linux-gnu-readelf" "qemu-$arch"; do
	if ! command -v "$tool" >/dev/null; then
		echo "$name tests skipped: $tool not found (Debian: g++-$arch-linux-gnu qemu-user)"
		exit 77
	fi
done

# The toolchain file only for a new cache: a cache that has one warns that
# it went unused.
[ -f "$build/CMakeCache.txt" ] || set -- -DCMAKE_TOOLCHAIN_FILE="$src/cmake/$arch-linux-gnu.cmake" "$@"
cmake -S "$src" -B "$build" -DBUILD_TESTING=OFF "$@" >/dev/null
cmake --build "$build" --parallel >/dev/null

# The machine murv is for, beside the one the cross compiler makes code for.
machine() {
	"$arch-linux-gnu-readelf" -h "$1" | grep 'Machine:'
}
echo 'int x;' | "$arch-linux-gnu-g++" -x c++ -c -o "$build/probe.o" -
[ "$(machine "$build/murv")" = "$(machine "$build/probe.o")" ] ||
	{ echo "$build/murv is not a program for $name: $(machine "$build/murv")"; exit 1; }

python3 "$src/tests/end_to_end_test.py" "qemu-$arch" "$build/murv"
python3 "$src/tests/fault_test.py" "qemu-$arch" "$build/murv"
