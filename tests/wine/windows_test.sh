#!/bin/sh
# Cross-builds murv.exe and runs it under wine: the end-to-end table through
# pipes and files, answers outside ASCII and quoted ones, then
# examples/menu.bat under wine's cmd.
# usage: windows_test.sh SOURCE_DIR BUILD_DIR [CMAKE_FLAGS...]
# Exits with 77 (skipped) when mingw-w64 or wine is missing.
set -eu
src=$1
build=$2
shift 2

for tool in x86_64-w64-mingw32-g++ x86_64-w64-mingw32-gcc x86_64-w64-mingw32-objdump wine wineserver winepath; do
	if ! command -v "$tool" >/dev/null; then
		echo "Windows tests skipped: $tool not found (Debian: g++-mingw-w64-x86-64 wine wine64)"
		exit 77
	fi
done

# wine's start of each program fails now and then where the kernel places
# the heap at random (see fixed_address_layout in harness.py): everything
# from here on starts at the addresses it was linked for.
if [ -z "${MURV_FIXED_LAYOUT-}" ] && setarch "$(uname -m)" -R true 2>/dev/null; then
	MURV_FIXED_LAYOUT=1 exec setarch "$(uname -m)" -R sh "$0" "$src" "$build" "$@"
fi

cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-w64-x86_64.cmake" \
	-DBUILD_TESTING=OFF "$@" >/dev/null
cmake --build "$build" --parallel >/dev/null

# Statically linked: nothing to load beyond Windows' own kernel32.
dlls=$(x86_64-w64-mingw32-objdump -p "$build/murv.exe" | sed -n 's/^.*DLL Name: //p' | tr '\n' ' ')
if [ "$dlls" != "KERNEL32.dll " ]; then
	echo "murv.exe loads $dlls, not KERNEL32.dll alone"
	exit 1
fi

# A prefix of the test's own, made once; one wineserver kept alive for the
# run, or every start would pay for a new one.
export WINEDEBUG=-all WINEPREFIX="$build/wineprefix" WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -d "$WINEPREFIX" ]; then
	wineboot -i >/dev/null 2>&1
	wineserver -w # the server wineboot started, gone before ours starts
fi
wineserver -p
# Gone before the end, so that the next suite's server on this prefix can
# start.
trap 'wineserver -k; wineserver -w' EXIT
wine cmd /c exit >/dev/null 2>&1

python3 "$src/tests/suites/end_to_end_test.py" --windows wine "$build/murv.exe"
python3 "$src/tests/wine/wine_command_line_test.py" "$build/murv.exe"

fail=0
menu=$(winepath -w "$src/examples/menu.bat")
exe=$(winepath -w "$build/murv.exe")
answers="$build/answer.txt"
# (the line in the answer file, how the last line the batch file writes
# ends: the sequence may stand before it when cls writes no line end). The
# file answers each time the menu asks.
while read -r answer want; do
	printf '%s\r\n' "$answer" >"$answers"
	got=$(wine cmd /c "$menu" "$exe" "$(winepath -w "$answers")" 2>/dev/null | tr -d '\r' | tail -n 1)
	case $got in
	*"$want") echo "menu.bat, answer '$answer': ok" ;;
	*)
		echo "menu.bat, answer '$answer': wrote '$got', not '$want'"
		fail=1
		;;
	esac
done <<'END'
t  One tea, coming up.
C  One coffee, coming up.
j  One juice, coming up.
q Goodbye.
x No answer after three tries.
tea No answer after three tries.
END
exit $fail
