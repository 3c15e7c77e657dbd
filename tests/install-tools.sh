#!/bin/sh
# Installs on Debian, as root, the packages of the test suites' tools that
# are missing: GROUP readme, what the README's install line names (the
# build, the suites every build runs, git, the locale sources, man and
# sudo); ci, what the other jobs of .ci/run add (the shells of the docs
# suite, strace, valgrind, clang, debootstrap); platforms, the other
# platforms' builds and packages. With no GROUP, all three: every tool of the full suite.
# With --missing, prints the missing packages and installs nothing.
# usage: install-tools.sh [--missing] [GROUP...]
set -eu
list=
if [ "${1-}" = --missing ]; then
	list=1
	shift
fi
[ $# -gt 0 ] || set -- readme ci platforms

# group | package | the commands that the suites look for, of it or of
# what it brings; then, in the group platforms, Debian's cross compiler of
# each architecture of platforms/linux.txt, g++-TRIPLE, with its binutils.
packages() {
	sed -n 's/^\([a-z]*\) | \([^ ]*\) |.*/\1 \2/p' <<'END'
readme | cmake | cmake ctest cpack
readme | g++ | g++ readelf
readme | make | make
readme | libgtest-dev |
readme | python3 | python3
readme | tmux | tmux
readme | procps | pgrep
readme | ncurses-bin | clear
readme | git | git
readme | locales |
readme | man-db | man
readme | sudo | sudo
ci | strace | strace
ci | debootstrap | debootstrap
ci | valgrind | valgrind
ci | clang | clang clang++
ci | libclang-rt-14-dev |
ci | clang-format | clang-format
ci | linux-perf | perf
ci | dpkg-dev | dpkg-architecture dpkg-buildflags
ci | fish | fish
ci | tcsh | tcsh
ci | ksh93u+m | ksh93
ci | yash | yash
ci | zsh | zsh
ci | mksh | mksh
ci | busybox | busybox
platforms | mandoc | mandoc
platforms | zip | zip
platforms | unzip | unzip
platforms | lintian | lintian
platforms | rpm | rpm rpmbuild rpm2cpio
platforms | rpmlint | rpmlint
platforms | cpio | cpio
platforms | g++-mingw-w64-x86-64-posix | x86_64-w64-mingw32-g++ x86_64-w64-mingw32-gcc x86_64-w64-mingw32-objdump
platforms | lld | ld.lld
platforms | llvm | llvm-dlltool llvm-nm llvm-objdump
platforms | g++-mingw-w64-i686-posix | i686-w64-mingw32-g++ i686-w64-mingw32-gcc i686-w64-mingw32-objdump
platforms | wine | wine wineserver winepath
platforms | wine64 |
platforms | wine32:i386 |
platforms | qemu-user | qemu-* of platforms/linux.txt
platforms | dosbox | dosbox
platforms | libc6-dev-i386 |
END
	awk '/^[a-z]/ { print "platforms g++-" $2 }' "$(dirname "$0")/../platforms/linux.txt"
}

need=
for group in "$@"; do
	case $group in
	readme | ci | platforms) ;;
	*) echo "install-tools.sh: no such group: $group" >&2; exit 2 ;;
	esac
	for pkg in $(packages | sed -n "s/^$group //p"); do
		dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed' ||
			need="$need $pkg"
	done
done
if [ -n "$list" ]; then
	for pkg in $need; do
		echo "$pkg"
	done
	exit 0
fi
[ -n "$need" ] || exit 0
# wine32 is i386's: dpkg takes that architecture before the lists are
# fetched. What is added is told first.
case " $need " in
*" wine32:i386 "*)
	dpkg --print-foreign-architectures | grep -qx i386 || {
		echo "install-tools.sh: adding the architecture i386 to dpkg, for wine32:i386"
		dpkg --add-architecture i386
	}
	;;
esac
apt-get update
echo "install-tools.sh: installing$need; apt's estimate:"
# shellcheck disable=SC2086
apt-get install --print-uris $need | grep -E '^(Need to get|After this operation)' | sed 's/^/    /'
# No question, no fsync per file, and no rebuild of the man page index
# (man -w needs none): both cost time and nothing here.
echo 'man-db man-db/auto-update boolean false' | debconf-set-selections
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive apt-get install -y -o Dpkg::Options::=--force-unsafe-io $need
