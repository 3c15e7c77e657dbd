#!/bin/sh
# Builds the RPM for the system GNU calls TRIPLE ("native" for this one's
# own compiler) and RPM calls ARCH, in BUILD_DIR, checks what is in it and
# runs rpmlint on it; as root, installs it into a scratch root with
# `rpm --root` and runs the installed murv there, under qemu-ARCH for
# another architecture, then erases it.
# usage: rpm.sh TRIPLE ARCH SOURCE_DIR BUILD_DIR [CMAKE_FLAGS...]
# Exits with 77 (skipped) when a tool it needs is missing.
set -eu
kind=rpm
. "$(dirname "$0")/common.sh"

triple=$1
arch=$2
src=$3
build=$4
shift 4
kind="rpm $arch"
why="Debian: rpm rpmlint"
need cpack rpm rpmbuild rpmlint readelf
if [ "$triple" = native ]; then
	strip=strip
	run=
	rm -f "$build/CMakeCache.txt"
	cmake -S "$src" -B "$build" -DBUILD_TESTING=OFF "$@" >/dev/null
	cmake --build "$build" --parallel >/dev/null
else
	why="Debian: g++-$triple qemu-user rpm rpmlint"
	strip=$triple-strip
	run=qemu-$arch
	need "$triple-g++" "$strip" "$run"
	configure linux.cmake "$@"
fi
rm -f "$build"/murv-*.rpm
(cd "$build" && umask 022 && cpack -G RPM) >"$build/cpack.log" 2>&1 ||
	{ cat "$build/cpack.log"; fail "cpack -G RPM failed"; }
version=$(sed -n 's/^project(murv VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
rpm=$build/murv-$version-1.$arch.rpm
[ -f "$rpm" ] || fail "no $rpm:" "$build"/murv-*.rpm
epoch=$(cat "$build/source-date-epoch")
# name|what it must be
while IFS='|' read -r tag want; do
	got=$(rpm -qp --qf "%{$tag}" "$rpm")
	[ "$got" = "$want" ] || fail "$tag is '$got', not '$want'"
done <<END
ARCH|$arch
LICENSE|MIT
URL|$(sed -n 's/^Source: //p' "$src/packaging/copyright")
BUILDHOST|reproducible
BUILDTIME|$epoch
SUMMARY|Place the cursor and read a typed choice for a script
END
rpm -qp --qf '%{DESCRIPTION}' "$rpm" | grep -q '^murv moves the cursor' ||
	fail "no description of murv's own"
rpm -qp --changelog "$rpm" | grep -q "^\* .* - $version-1\$" || fail "no changelog entry for $version-1"
# Nothing but its own files and the one folder it makes, each with the
# build's time, owned by root.
files=$(rpm -qp --qf '[%{FILENAMES} %{FILEMODES:perms} %{FILEUSERNAME} %{FILEGROUPNAME} %{FILEMTIMES}\n]' "$rpm")
want="/usr/bin/murv -rwxr-xr-x root root $epoch
/usr/share/licenses/murv drwxr-xr-x root root $epoch
/usr/share/licenses/murv/LICENSE -rw-r--r-- root root $epoch
/usr/share/man/man1/murv.1.gz -rw-r--r-- root root $epoch"
[ "$files" = "$want" ] || fail "holds
$files
not
$want"
rpm -qp --qf '[%{FILEFLAGS:fflags} %{FILENAMES}\n]' "$rpm" | grep -qx 'l /usr/share/licenses/murv/LICENSE' ||
	fail "LICENSE is not marked as the licence"
# The binary is the build's, stripped.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$strip" -o "$tmp/murv" "$build/murv"
digest=$(rpm -qp --qf '[%{FILEDIGESTS} %{FILENAMES}\n]' "$rpm" | sed -n 's| /usr/bin/murv$||p')
[ "$digest" = "$(sha256sum <"$tmp/murv" | cut -c 1-64)" ] || fail "/usr/bin/murv is not $build/murv stripped"
no_build_id "$tmp/murv" "/usr/bin/murv of $rpm"
# No finding of rpmlint's but those that packaging/rpmlint.toml explains.
status=0
rpmlint -c "$src/packaging/rpmlint.toml" "$rpm" >"$tmp/rpmlint" 2>&1 || status=$?
cat "$tmp/rpmlint"
[ "$status" = 0 ] && ! grep -q ': [EW]: ' "$tmp/rpmlint" || fail "rpmlint (status $status) finds fault with $rpm"
if [ "$(id -u)" != 0 ]; then
	echo "not root: $rpm checked with rpm -qp, not installed"
else
	root=$tmp/root
	rpm --root "$root" --initdb
	rpm --root "$root" -i --ignorearch "$rpm"
	[ "$(rpm --root "$root" -qf /usr/bin/murv)" = "murv-$version-1.$arch" ] ||
		fail "/usr/bin/murv is not murv-$version-1.$arch's"
	rpm --root "$root" -V murv || fail "rpm -V finds the installed files changed"
	installed_runs "$root/usr/bin/murv" "$run"
	echo "installed in $root, and run there: the answer n gave status $status"
	rpm --root "$root" -e murv
	left=$(cd "$root" && find usr -type f)
	[ -z "$left" ] || fail "erasing murv left $left"
fi
echo "package $kind: ok"
