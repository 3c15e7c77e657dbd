#!/bin/sh
# Cross-builds murv.exe for 64-bit (x86_64), 32-bit (i686) or ARM64
# (aarch64) Windows, checks its headers, and runs it under wine, the 32-bit
# one in a 32-bit Windows, the ARM64 one under arm64_wine.sh: the end-to-end
# table through pipes and files, answers outside ASCII and quoted ones, then
# examples/menu.bat under wine's cmd.
# usage: windows_test.sh ARCH SOURCE_DIR BUILD_DIR [CMAKE_FLAGS...]
# Exits with 77 (skipped) when the compiler or wine, or for i686 wine's
# 32-bit half, is missing.
set -eu
arch=$1
src=$2
build=$3
shift 3
# The Python suites' library.
export PYTHONPATH="$src/tests/suites"

# The machine its header must name, the oldest Windows it must say it
# starts on, and the wine prefix it runs in: the processor's row of
# platforms/windows.txt.
row=$(awk -v arch="$arch" '/^[a-z]/ && $2 == arch { print $3, $4, $6, $7 }' "$src/platforms/windows.txt")
if [ -z "$row" ]; then
	echo "windows_test: no such architecture: $arch"
	exit 1
fi
read -r compiler version machine wine_arch <<END
$row
END
case $arch in
x86_64) packages="g++-mingw-w64-x86-64-posix wine wine64" ;;
i686) packages="g++-mingw-w64-i686-posix wine wine32:i386" ;;
# Under the arm64 wine that arm64_wine.sh unpacks.
aarch64) packages="clang lld llvm g++-mingw-w64-x86-64-posix" ;;
esac

case $compiler in
clang)
	tools="clang ld.lld llvm-dlltool llvm-nm x86_64-w64-mingw32-g++"
	if [ -z "${MURV_ARM64_WINE-}" ]; then
		echo "windows_test: the ARM64 murv.exe runs only under tests/wine/arm64_wine.sh"
		exit 1
	fi
	;;
*) tools="$arch-w64-mingw32-g++ $arch-w64-mingw32-gcc $arch-w64-mingw32-objdump" ;;
esac
sh "$src/tests/builds/with_tool.sh" -s "Windows tests" "$tools wine wineserver winepath" \
	"Debian: $packages" || exit
# wine's 32-bit half: Debian's wine32 installs its loader here (which
# Debian's wine then starts for every program), others name it wine32.
has_wine32() {
	[ -x /usr/lib/wine/wine ] || command -v wine32 >/dev/null
}
if [ "$arch" = i686 ] && ! has_wine32; then
	echo "Windows tests skipped: wine32 not found (Debian: dpkg --add-architecture i386;" \
		"apt-get update; apt-get install wine32:i386)"
	exit 77
fi

# wine's start of each program fails now and then where the kernel places
# the heap at random (see fixed_address_layout in harness.py): everything
# from here on starts at the addresses it was linked for.
if [ -z "${MURV_FIXED_LAYOUT-}" ] && setarch "$(uname -m)" -R true 2>/dev/null; then
	MURV_FIXED_LAYOUT=1 exec setarch "$(uname -m)" -R sh "$0" "$arch" "$src" "$build" "$@"
fi

# The link map, which leaves murv.exe as it is, shows what went into it.
cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/toolchains/mingw-w64-$arch.cmake" \
	-DBUILD_TESTING=OFF -DCMAKE_EXE_LINKER_FLAGS="-Wl,-Map=$build/murv.map" "$@" >/dev/null
cmake --build "$build" --parallel >/dev/null

# Its entry runs no constructors or destructors, as a C runtime's start code
# would: the lists of them that the linker gathers hold none. (In GNU ld's
# map a section's name may stand on a line of its own, its address and size
# on the next; lld's, of the ARM64 build, has a line per input section.)
awk '
	/__CTOR_LIST__ = \./ { lists = 1 }
	/^ *Address +Size +Align +Out +In +Symbol/ { lists = 1; lld = 1 }
	lld && $NF ~ /:\(\.(ctors|dtors|CRT\$X[CIPT])/ {
		if ($2 !~ /^0+$/) {
			print "murv.exe has", $NF ", and no start code runs it"
			bad = 1
		}
		next
	}
	$1 ~ /^\.(ctors|dtors|CRT\$X[CIPT])/ {
		name = $1
		if (NF == 1)
			getline
		else
			$1 = ""
		split($0, field)
		if (field[2] !~ /^0x0+$/) {
			print "murv.exe has", name, "from", field[3] ", and no start code runs it"
			bad = 1
		}
	}
	END {
		if (!lists) {
			print "murv.exe: no constructor list in the link map"
			exit 1
		}
		exit bad
	}' "$build/murv.map" || exit 1

# It starts on every Windows from XP on: its header says so, and it loads
# only Windows' own kernel32 (it is linked statically), and of it only
# functions that XP has.
python3 - "$build/murv.exe" "$machine" "$version" "$src/platforms/kernel32.txt" <<'END' || exit 1
import sys
from pe import pe_header

# Each function murv.exe may import, with the minimum client its
# documentation names.
with open(sys.argv[4]) as f:
    XP_KERNEL32 = dict(line.split(None, 1) for line in f if line[0].isalpha())
exe, machine, version = sys.argv[1], int(sys.argv[2], 16), sys.argv[3]
got_machine, got_version, imports = pe_header(exe)
faults = []
if got_machine != machine:
    faults.append("is for machine %#x, not %#x" % (got_machine, machine))
if "%d.%d" % got_version != version:
    faults.append("says subsystem version %d.%d, not %s" % (got_version + (version,)))
if [dll.lower() for dll in imports] != ["kernel32.dll"]:
    faults.append("loads %s, not KERNEL32.dll alone" % " ".join(imports))
for dll, functions in imports.items():
    for function in functions:
        if dll.lower() != "kernel32.dll" or function not in XP_KERNEL32:
            faults.append("imports %s from %s, not known to be in Windows XP's kernel32"
                          % (function, dll))
for dll, functions in imports.items():
    print("murv.exe imports from %s: %s" % (dll, " ".join(functions)))
for fault in faults:
    print("murv.exe", fault)
sys.exit(1 if faults else 0)
END

# The 32-bit murv.exe runs on the Pentium and Pentium MMX, the oldest
# processors of XP, libgcc's pieces in it too (Debian builds libgcc for the
# Pentium Pro): none of the Pentium Pro's instructions (cmov, fcmov, fcomi,
# the long nop, sysenter, fxsave, rdpmc), nor MMX, 3DNow!, SSE or endbr32.
# ud2 is left: it stops every processor, as the trap it is meant to be.
if [ "$arch" = i686 ]; then
	"$arch-w64-mingw32-objdump" -d --no-show-raw-insn "$build/murv.exe" >"$build/murv.exe.asm"
	newer='^(cmov|fcmov|fu?comi|nop[lw]|sysenter|sysexit|fxsave|fxrstor|rdpmc|emms|femms|pf'
	newer="$newer|prefetch|[lms]fence|clflush|movnti|[ls]dmxcsr|endbr)|%[xy]?mm[0-9]"
	awk -F'\t' -v newer="$newer" '
		NF >= 2 && $1 ~ /^ *[0-9a-f]+:$/ {
			count++
			if ($2 ~ newer) { print "murv.exe has an instruction the Pentium lacks:", $0; bad++ }
		}
		END {
			if (!count) { print "murv.exe: no instructions found"; exit 1 }
			printf "murv.exe: %d instructions, %d newer than the Pentium\n", count, bad
			exit (bad > 0)
		}' "$build/murv.exe.asm" || exit 1
fi

# A prefix of the test's own, made once; one wineserver kept alive for the
# run, or every start would pay for a new one.
export WINEDEBUG=-all WINEPREFIX="$build/wineprefix" WINEDLLOVERRIDES="mscoree,mshtml="
# A 64-bit prefix made before wine's 32-bit half was installed has no 32-bit
# kernel32 for the loader that now starts every program, which then starts
# none: it is made again.
if [ "$arch" = x86_64 ] && [ -d "$WINEPREFIX" ] && has_wine32 &&
	[ ! -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]; then
	echo "$WINEPREFIX has no 32-bit half: made again"
	rm -rf "$WINEPREFIX"
fi
sh "$src/tests/wine/wine_prefix.sh" "$wine_arch"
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
# (the answer, how the last line the batch file writes ends: the sequence
# may stand before it when cls writes no line end). The batch file's input,
# which each murv it runs reads on, holds the answer once for each time the
# menu asks.
while read -r answer want; do
	printf '%s\r\n%s\r\n%s\r\n' "$answer" "$answer" "$answer" >"$answers"
	got=$(wine cmd /c "$menu" "$exe" <"$answers" 2>/dev/null | tr -d '\r' | tail -n 1)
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
