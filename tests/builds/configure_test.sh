#!/bin/sh
# Configures murv under each row's compiler flags and checks the build that
# configure says it picked: 32-bit pointers on x86_64 (-m32, and x32's
# -mx32) must get the C library, since the system-call table is for the
# 64-bit ABI. Configure only, so no 32-bit C library need be installed.
# usage: configure_test.sh CXX SOURCE_DIR BUILD_DIR
# Exits with 77 (skipped) on a machine other than x86_64.
set -eu
cxx=$1
src=$2
build=$3

[ "$(uname -m)" = x86_64 ] || { echo "configure tests skipped: not an x86_64 machine"; exit 77; }

fail=0
row=0
# CXXFLAGS | more CMake arguments | the line configure writes, or, for a
# configure that must fail, "refused: " and what its message says
while IFS='|' read -r flags args want; do
	row=$((row + 1))
	if ! echo 'int x;' | "$cxx" $flags -x c++ -c -o /dev/null - 2>/dev/null; then
		echo "'$flags': skipped, $cxx cannot compile for it"
		continue
	fi
	dir=$build/$row
	rm -rf "$dir"
	if out=$(CXXFLAGS=$flags cmake -S "$src" -B "$dir" -DCMAKE_CXX_COMPILER="$cxx" \
		-DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY -DBUILD_TESTING=OFF $args 2>&1); then
		got=$(echo "$out" | sed -n 's/^-- murv: //p')
	else
		# The message on one line, as CMake wraps it.
		got="refused: $(echo "$out" | tr -s ' \n' '  ')"
	fi
	case $want in
	"refused: "*) case $got in "refused: "*"${want#refused: }"*) got=$want ;; esac ;;
	esac
	if [ "$got" = "$want" ]; then
		echo "'$flags' $args: ok"
	else
		echo "'$flags' $args: configure said '$got', not '$want'"
		fail=1
	fi
done <<'END'
||Linux system calls, x86_64
-m32||the C library, static (no system-call table for x86_64 with 32-bit pointers)
-mx32||the C library, static (no system-call table for x86_64 with 32-bit pointers)
-m32|-DMURV_LIBC=ON -DMURV_STATIC=OFF|the C library, dynamic (no system-call table for x86_64 with 32-bit pointers)
-mx32|-DMURV_LIBC=OFF|refused: (no system-call table for x86_64 with 32-bit pointers): use -DMURV_LIBC=ON
|-DMURV_SANITIZE=ON|the C library, dynamic (the sanitizer build)
|-DMURV_SANITIZE=ON -DMURV_STATIC=ON|refused: MURV_SANITIZE needs -DMURV_LIBC=ON -DMURV_STATIC=OFF
END
exit $fail
