#!/bin/sh
# Cross-builds murv for Linux on another architecture and runs the
# end-to-end and fault suites on it under qemu-user, called by name: no
# binfmt handler is assumed.
# usage: cross_test.sh ARCH SOURCE_DIR BUILD_DIR [CMAKE_FLAGS...]
# ARCH is aarch64 or riscv64, as in the names of Debian's cross compilers.
# Exits with 77 (skipped) when the cross compiler or qemu is missing.
set -eu
arch=$1
src=$2
build=$3
shift 3

# (Debian's name for the architecture, the machine readelf names)
case $arch in
aarch64) name=arm64 machine=AArch64 ;;
riscv64) name=riscv64 machine=RISC-V ;;
*)
	echo "cross_test.sh: no build for $arch"
	exit 2
	;;
esac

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
"$arch-linux-gnu-readelf" -h "$build/murv" | grep -Eq "Machine: +$machine\$" ||
	{ echo "$build/murv is not a program for $name"; exit 1; }

python3 "$src/tests/end_to_end_test.py" "qemu-$arch" "$build/murv"
python3 "$src/tests/fault_test.py" "qemu-$arch" "$build/murv"
