#!/bin/sh
# Cross-builds murv for arm64 and runs the end-to-end and fault suites on
# it under qemu-aarch64, called by name: no binfmt handler is assumed.
# usage: arm64_test.sh SOURCE_DIR BUILD_DIR [CMAKE_FLAGS...]
# Exits with 77 (skipped) when the cross compiler or qemu is missing.
set -eu
src=$1
build=$2
shift 2

for tool in aarch64-linux-gnu-g++ qemu-aarch64; do
	if ! command -v "$tool" >/dev/null; then
		echo "arm64 tests skipped: $tool not found (Debian: g++-aarch64-linux-gnu qemu-user)"
		exit 77
	fi
done

cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/aarch64-linux-gnu.cmake" \
	-DBUILD_TESTING=OFF "$@" >/dev/null
cmake --build "$build" --parallel >/dev/null
file "$build/murv" | grep -q 'ARM aarch64' || { echo "$build/murv is not an arm64 program"; exit 1; }

python3 "$src/tests/end_to_end_test.py" qemu-aarch64 "$build/murv"
python3 "$src/tests/fault_test.py" qemu-aarch64 "$build/murv"
