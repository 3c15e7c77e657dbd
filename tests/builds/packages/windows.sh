#!/bin/sh
# Cross-builds the Windows zip for x86_64 (win64), i686 (win32) or aarch64
# (win-arm64) in BUILD_DIR and checks what is in it.
# usage: windows.sh ARCH SOURCE_DIR BUILD_DIR [CMAKE_FLAGS...]
# Exits with 77 (skipped) when a tool it needs is missing.
set -eu
kind=windows
. "$(dirname "$0")/common.sh"

arch=$1
src=$2
build=$3
shift 3
# The zip's name and the compiler, from the processor's row.
row=$(awk -v arch="$arch" '/^[a-z]/ && $2 == arch { print $5, $3 }' "$src/platforms/windows.txt")
[ -n "$row" ] || fail "no such architecture: $arch"
name=${row% *}
case ${row#* } in
gcc)
	package=g++-mingw-w64-$(echo "$arch" | tr _ -)-posix
	compiler=$arch-w64-mingw32-g++
	;;
clang)
	package="clang lld llvm g++-mingw-w64-x86-64-posix"
	compiler="clang ld.lld llvm-dlltool"
	;;
esac
kind="windows $arch"
why="Debian: $package mandoc zip"
need $compiler mandoc zip python3
configure "mingw-w64-$arch.cmake" "$@"
cmake --build "$build" --target windows_package >/dev/null
# The names, CR LF and nothing else as line ends in the text files (and
# no overstrikes left in the manual), and murv.exe as built.
zip=$(echo "$build"/murv-*-"$name".zip)
[ -f "$zip" ] || fail "no murv-VERSION-$name.zip in $build"
python3 - "$zip" "$build/murv.exe" <<'END' || fail "wrong zip"
import re, sys, zipfile
zip = zipfile.ZipFile(sys.argv[1])
names = ["murv.exe", "MURV.TXT", "LICENSE.TXT", "menu.bat"]
if zip.namelist() != names:
    sys.exit("holds %s, not %s" % (zip.namelist(), names))
for name in names[1:]:
    text = zip.read(name)
    if not text.endswith(b"\r\n") or re.search(rb"(?<!\r)\n|\r(?!\n)|\x08", text):
        sys.exit(name + " has a line end other than CR LF, or an overstrike")
if b"murv" not in zip.read("MURV.TXT") or b"MIT" not in zip.read("LICENSE.TXT"):
    sys.exit("MURV.TXT or LICENSE.TXT is not what it is named")
with open(sys.argv[2], "rb") as exe:
    if zip.read("murv.exe") != exe.read():
        sys.exit("murv.exe differs from " + sys.argv[2])
END
echo "package $kind: ok"
