#!/bin/sh
# Cross-builds murv for Linux on another architecture and runs the
# end-to-end and fault suites on it under qemu-user, called by name: no
# binfmt handler is assumed.
# usage: cross_test.sh TRIPLE NAME QEMU BUILD SOURCE_DIR BUILD_DIR [CMAKE_FLAGS...]
# TRIPLE is GNU's name for the system (aarch64-linux-gnu,
# arm-linux-gnueabihf), as in the names of Debian's cross compilers, which
# cmake/toolchains/linux.cmake takes as MURV_TRIPLE, NAME Debian's (arm64, armhf), QEMU qemu's
# (aarch64, arm), and BUILD the build that configure must say it picked
# ("Linux system calls" or "the C library").
# Exits with 77 (skipped) when the cross compiler or qemu is missing.
set -eu
triple=$1
name=$2
qemu=qemu-$3
want=$4
src=$5
build=$6
shift 6

sh "$src/tests/builds/with_tool.sh" -s "$name tests" "$triple-g++ $triple-readelf $qemu" \
	"Debian: g++-$triple qemu-user" || exit

# The toolchain file only for a new cache: a cache that has one warns that
# it went unused.
[ -f "$build/CMakeCache.txt" ] ||
	set -- -DCMAKE_TOOLCHAIN_FILE="$src/cmake/toolchains/linux.cmake" -DMURV_TRIPLE="$triple" "$@"
picked=$(cmake -S "$src" -B "$build" -DBUILD_TESTING=OFF "$@" | sed -n 's/^-- murv: //p')
case $picked in
"$want"*) echo "configure picked $picked" ;;
*) echo "configure picked '$picked', not $want"; exit 1 ;;
esac
cmake --build "$build" --parallel >/dev/null

# The machine murv is for, beside that of a program the cross compiler
# links: word size, byte order, machine and flags, which tell armel's soft
# float from armhf's hard float and one MIPS ABI from another.
machine() {
	"$triple-readelf" -h "$1" | grep -E '^ *(Class|Data|Machine|Flags):' | tr -s ' '
}
echo 'int main() {}' | "$triple-g++" -static -x c++ -o "$build/probe" -
[ "$(machine "$build/murv")" = "$(machine "$build/probe")" ] ||
	{ echo "$build/murv is not a program for $name:" $(machine "$build/murv"); exit 1; }

python3 "$src/tests/suites/end_to_end_test.py" "$qemu" "$build/murv"
python3 "$src/tests/suites/fault_test.py" "$qemu" "$build/murv"
