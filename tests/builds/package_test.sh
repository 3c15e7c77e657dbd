#!/bin/sh
# Builds and checks murv's packages.
# usage: package_test.sh install PACKAGE.deb
#   installs the Debian package, runs murv from PATH, finds its man page,
#   checks that murv has no build ID, runs lintian and purges the package
#   (needs root; `make package-test`);
# usage: package_test.sh make-install SOURCE_DIR BUILD_DIR
#   builds with make in BUILD_DIR, then installs from that build with
#   `make install` under two PREFIXes, neither of which may start a new
#   cache, and under two DESTDIRs, and checks that `make uninstall` removes
#   what each wrote there and nothing else; then that make test, with
#   BUILD_DIR named either way, gives its suites none of make's variables;
# usage: package_test.sh times SOURCE_DIR WORK_DIR
#   clones SOURCE_DIR into WORK_DIR (an unpacked release archive: commits
#   its tree there at the archive's time) and builds the Windows zip and the
#   Debian package there again and again, checking that every file in them
#   has the time of the last commit, also after a new one, else that of
#   SOURCE_DATE_EPOCH, else that of a release archive's source-date-epoch
#   file, in a checkout too, else, outside a git checkout, a fixed one;
# usage: package_test.sh archive SOURCE_DIR WORK_DIR
#   makes the release archive of the git checkout SOURCE_DIR's last commit
#   in WORK_DIR, unpacks it there and runs its own times suite on it;
# usage: package_test.sh windows ARCH SOURCE_DIR BUILD_DIR [CMAKE_FLAGS...]
# usage: package_test.sh deb TRIPLE NAME SOURCE_DIR BUILD_DIR [CMAKE_FLAGS...]
#   cross-builds the Windows zip for x86_64 (win64), i686 (win32) or
#   aarch64 (win-arm64), or
#   the Debian package for the system GNU calls TRIPLE and Debian NAME
#   (arm-linux-gnueabihf and armhf), in
#   BUILD_DIR and checks what is in it; never installs anything. Exits with
#   77 (skipped) when a tool it needs is missing.
# usage: package_test.sh rpm TRIPLE ARCH SOURCE_DIR BUILD_DIR [CMAKE_FLAGS...]
#   builds the RPM for the system GNU calls TRIPLE ("native" for this
#   one's own compiler) and RPM calls ARCH, in BUILD_DIR, checks what is in
#   it and runs rpmlint on it; as root, installs it into a scratch root
#   with `rpm --root` and runs the installed murv there, under qemu-ARCH
#   for another architecture, then erases it. Exits with 77 (skipped) when
#   a tool it needs is missing.
set -eu
kind=$1
shift

fail() {
	echo "package_test $kind: $*"
	exit 1
}

need() {
	sh "$src/tests/builds/with_tool.sh" -s "$kind package tests" "$*" "$why" || exit
}

# The tools of the times suite, which the archive suite runs too.
need_times_tools() {
	why="Debian: git g++-mingw-w64-x86-64-posix mandoc zip dpkg-dev python3"
	need git x86_64-w64-mingw32-g++ mandoc zip cpack dpkg-deb python3
}

# no_build_id FILE NAME: fails when the ELF file, called NAME in the
# message, has a build ID, which other debugging information would change.
no_build_id() {
	notes=$(readelf -nW "$1") || fail "readelf cannot read $2"
	! echo "$notes" | grep -q NT_GNU_BUILD_ID || fail "$2 has a build ID"
}

# configure TOOLCHAIN: configures and builds the cross build; the toolchain
# file only for a new cache, as a cache that has one warns that it went
# unused.
configure() {
	toolchain=$1
	shift
	[ -f "$build/CMakeCache.txt" ] || set -- -DCMAKE_TOOLCHAIN_FILE="$src/cmake/$toolchain" "$@"
	cmake -S "$src" -B "$build" -DBUILD_TESTING=OFF "$@" >/dev/null
	cmake --build "$build" --parallel >/dev/null
}

case $kind in
install)
	deb=$(realpath "$1")
	dpkg -i "$deb"
	trap 'dpkg --purge murv >/dev/null' EXIT
	# Run from PATH, away from the build tree.
	cd /
	[ "$(command -v murv)" = /usr/bin/murv ] || fail "murv is not /usr/bin/murv"
	murv | head -n 1 | grep -qx 'Usage: ' || fail "no usage text"
	status=0
	printf 'n\n' | murv '1;1' Y N >/dev/null || status=$?
	[ "$status" = 2 ] || fail "answer n gave status $status, not 2"
	man -w murv | grep -q 'murv\.1' || fail "man -w murv finds no page"
	no_build_id /usr/bin/murv /usr/bin/murv
	# lintian exits non-zero on any tag that is not overridden, down to
	# the informational and pedantic ones.
	lintian --display-info --pedantic --fail-on error,warning,info,pedantic "$deb"
	dpkg --purge murv
	trap - EXIT
	[ ! -e /usr/bin/murv ] || fail "purge left /usr/bin/murv"
	;;
make-install)
	src=$1
	build=$(realpath -m "$2")
	# Not the make that may be running this.
	unset MAKEFLAGS MFLAGS MAKELEVEL
	mk() {
		make -s -C "$src" BUILD="$build" CMAKE_FLAGS=-DBUILD_TESTING=OFF "$@" >/dev/null
	}
	mk all
	# A new cache would take this with the rest of CMakeFiles.
	touch "$build/CMakeFiles/kept"
	for prefix in "$build/a" "$build/b"; do
		rm -rf "$prefix"
		mk install PREFIX="$prefix"
		[ -e "$build/CMakeFiles/kept" ] || fail "make install PREFIX=$prefix started a new cache"
		for path in bin/murv share/man/man1/murv.1; do
			[ -f "$prefix/$path" ] || fail "make install PREFIX=$prefix put no $path there"
		done
		status=0
		printf 'n\n' | "$prefix/bin/murv" '1;1' Y N >/dev/null || status=$?
		[ "$status" = 2 ] || fail "the installed murv gave status $status, not 2"
	done
	# The DESTDIR installs share a prefix in the build tree, so that an
	# uninstall that took their paths under another DESTDIR, or none, finds
	# only the copies put there.
	unset DESTDIR
	prefix="$build/p q"
	files="bin/murv share/man/man1/murv.1"
	rm -rf "$build/dest 1" "$build/dest 2" "$build/dest 3" "$prefix"
	mk install DESTDIR="$build/dest 1" PREFIX="$prefix"
	mk install DESTDIR="$build/dest 2" PREFIX="$prefix"
	mk install DESTDIR="$build/dest 2" PREFIX="$prefix 2"
	mk install DESTDIR="$build/dest 1" PREFIX="$prefix"
	for dest in "" "$build/dest 3"; do
		mkdir -p "$dest$prefix/bin" "$dest$prefix/share/man/man1"
		for path in $files; do
			cp "$build/dest 1$prefix/$path" "$dest$prefix/$path"
		done
	done
	# uninstall [DESTDIR=...]: make uninstall, its output in $out
	uninstall() {
		status=0
		out=$(make -s -C "$src" BUILD="$build" uninstall "$@" 2>&1) || status=$?
	}
	# there PATH...: each is there, as a file or a link
	there() {
		for kept in "$@"; do
			[ -e "$kept" ] || [ -L "$kept" ] || fail "uninstall removed $kept: $out"
		done
	}
	uninstall DESTDIR="$build/dest 3"
	[ "$status" != 0 ] && echo "$out" | grep -q 'nothing installed' ||
		fail "uninstall under a DESTDIR never installed to gave status $status: $out"
	for dest in "" "$build/dest 1" "$build/dest 2" "$build/dest 3"; do
		there "$dest$prefix/bin/murv" "$dest$prefix/share/man/man1/murv.1"
	done
	# A file of dest 2 | what is done to it after the install: uninstall
	# leaves it and says so, unless it was left alone.
	altered="$prefix/bin/murv|replaced by a copy, as a package would
$prefix/share/man/man1/murv.1|changed
$prefix 2/bin/murv|replaced by a link to a copy
$prefix 2/share/man/man1/murv.1|left alone"
	while IFS='|' read -r path how; do
		file="$build/dest 2$path"
		case $how in
		"replaced by a copy"*) cp "$file" "$file.new" && mv "$file.new" "$file" ;;
		changed) echo changed >>"$file" ;;
		"replaced by a link"*) mv "$file" "$file.moved" && ln -s "${file##*/}.moved" "$file" ;;
		esac
	done <<END
$altered
END
	uninstall DESTDIR="$build/dest 2"
	[ "$status" = 0 ] || fail "uninstall under dest 2 gave status $status: $out"
	while IFS='|' read -r path how; do
		file="$build/dest 2$path"
		if [ "$how" = "left alone" ]; then
			[ ! -e "$file" ] || fail "uninstall left $file, $how: $out"
		else
			there "$file"
			echo "$out" | grep -qF "left $file" || fail "uninstall left $file, $how, without a word: $out"
		fi
	done <<END
$altered
END
	# What was installed twice, and under each of two prefixes, goes, each
	# file named once.
	uninstall DESTDIR="$build/dest 1"
	[ "$status" = 0 ] || fail "uninstall under dest 1 gave status $status: $out"
	! echo "$out" | grep -qv '^removed ' || fail "uninstall under dest 1 said more than what it removed: $out"
	uninstall
	[ "$status" = 0 ] || fail "uninstall with no DESTDIR gave status $status: $out"
	for path in $files; do
		for gone in "$build/dest 1$prefix/$path" "$build/a/$path" "$build/b/$path"; do
			[ ! -e "$gone" ] || fail "uninstall left $gone: $out"
		done
	done
	uninstall
	[ "$status" != 0 ] && echo "$out" | grep -q 'nothing installed' ||
		fail "a second uninstall gave status $status: $out"
	there "$prefix/bin/murv" "$prefix/share/man/man1/murv.1"
	# make test, with this build named relative to the source and as an
	# absolute path, gives its suites none of its own variables: a suite
	# of a single test that keeps its environment stands in for them.
	for named in "$(realpath -m --relative-to="$src" "$build")" "$build"; do
		printf 'add_test(environment sh -c "env >\\"%s/environment\\"")\n' "$build" \
			>"$build/CTestTestfile.cmake"
		rm -f "$build/environment"
		make -s -C "$src" BUILD="$named" CMAKE_FLAGS=-DBUILD_TESTING=OFF JOBS=1 \
			PREFIX="$build/a" DESTDIR="$build/d" FUZZ_SECONDS=1 test >"$build/test.log" 2>&1 ||
			{ cat "$build/test.log"; fail "make test BUILD=$named failed"; }
		[ -f "$build/environment" ] || { cat "$build/test.log"; fail "make test BUILD=$named ran no suite"; }
		inherited=$(grep -E '^(BUILD|CMAKE_FLAGS|JOBS|PREFIX|DESTDIR|FUZZ_SECONDS|MAKEFLAGS|MFLAGS)=' \
			"$build/environment") &&
			fail "make test BUILD=$named gave its suites $inherited"
	done
	;;
times)
	src=$1
	work=$(realpath -m "$2")
	need_times_tools
	unset MAKEFLAGS MFLAGS MAKELEVEL SOURCE_DATE_EPOCH
	rm -rf "$work"
	# A checkout by its own .git, as the build tells one (an archive
	# unpacked inside another checkout is none).
	if [ -e "$src/.git" ]; then
		git clone -q "$src" "$work"
	else
		# An unpacked release archive: its tree, but any build folder in
		# it, becomes the one commit of a repository of its own, made at
		# the archive's time.
		[ -f "$src/source-date-epoch" ] || fail "$src is neither a git checkout nor a release archive"
		mkdir -p "$work"
		find "$src" -mindepth 1 -maxdepth 1 | while read -r entry; do
			case $(realpath "$work")/ in "$(realpath "$entry")"/*) continue ;; esac
			[ -f "$entry/CMakeCache.txt" ] || cp -R "$entry" "$work/"
		done
		epoch=$(cat "$work/source-date-epoch")
		rm "$work/source-date-epoch"
		git -C "$work" init -q
		git -C "$work" add -A
		GIT_AUTHOR_DATE="@$epoch +0000" GIT_COMMITTER_DATE="@$epoch +0000" git -C "$work" \
			-c user.name=murv -c user.email=murv@example.org commit -q -m archive
	fi
	# how the time is given | the time, in seconds since 1970 UTC
	while IFS='|' read -r how want; do
		case $how in
		"the last commit") want=$(git -C "$work" log -1 --format=%ct) ;;
		"a new commit")
			GIT_COMMITTER_DATE="@$want +0000" git -C "$work" -c user.name=murv \
				-c user.email=murv@example.org commit -q --allow-empty -m later
			;;
		SOURCE_DATE_EPOCH) export SOURCE_DATE_EPOCH="$want" ;;
		"a release archive's time")
			unset SOURCE_DATE_EPOCH
			echo "$want" >"$work/source-date-epoch"
			;;
		"no git checkout")
			rm -rf "$work/.git" "$work/source-date-epoch"
			;;
		esac
		make -C "$work" CMAKE_FLAGS=-DBUILD_TESTING=OFF package windows-package \
			</dev/null >"$work/make.log" 2>&1 || { cat "$work/make.log"; fail "$how: make failed"; }
		# zip keeps DOS times, to the even second above.
		python3 - "$want" "$work"/build-windows/murv-*-win64.zip "$work"/build/murv_*.deb <<'PY' ||
import calendar, io, subprocess, sys, tarfile, zipfile
want = int(sys.argv[1])
times = {}
for info in zipfile.ZipFile(sys.argv[2]).infolist():
    times[info.filename] = calendar.timegm(info.date_time + (0, 0, 0)) - want % 2
data = subprocess.run(["dpkg-deb", "--fsys-tarfile", sys.argv[3]], capture_output=True,
                      check=True).stdout
for member in tarfile.open(fileobj=io.BytesIO(data)):
    times[member.name] = member.mtime
wrong = ["%s %d" % (name, t) for name, t in times.items() if t != want]
if wrong:
    sys.exit("dated otherwise: " + ", ".join(wrong))
PY
			fail "$how: not every file has the time $want"
		echo "$how: every file dated $want"
	done <<'ROWS'
the last commit|
a new commit|1893456001
SOURCE_DATE_EPOCH|1900000000
a release archive's time|1910000000
no git checkout|1797897600
ROWS
	;;
archive)
	src=$1
	work=$(realpath -m "$2")
	why="Debian: git"
	need git tar gzip
	need_times_tools
	unset MAKEFLAGS MFLAGS MAKELEVEL SOURCE_DATE_EPOCH
	[ -e "$src/.git" ] || {
		echo "archive package tests skipped: $src is no git checkout to make an archive of" \
			"(an unpacked archive's own suites are the archive's)"
		exit 77
	}
	rm -rf "$work"
	mkdir -p "$work"
	tarball=$(sh "$src/packaging/dist.sh" "$src" "$work" | tail -n 1)
	tar -xzf "$tarball" -C "$work"
	tree=${tarball%.tar.gz}
	[ -f "$tree/source-date-epoch" ] || fail "no source-date-epoch in $tarball"
	[ ! -e "$tree/.git" ] || fail "$tarball holds a git checkout"
	# The archive's own suite that reads its source as a git checkout.
	sh "$tree/tests/builds/package_test.sh" times "$tree" "$work/package-times"
	;;
windows)
	arch=$1
	src=$2
	build=$3
	shift 3
	case $arch in
	x86_64) name=win64 package=g++-mingw-w64-x86-64-posix compiler=$arch-w64-mingw32-g++ ;;
	i686) name=win32 package=g++-mingw-w64-i686-posix compiler=$arch-w64-mingw32-g++ ;;
	aarch64)
		name=win-arm64 package="clang lld llvm g++-mingw-w64-x86-64-posix"
		compiler="clang ld.lld llvm-dlltool"
		;;
	*) fail "no such architecture: $arch" ;;
	esac
	kind="windows $arch"
	why="Debian: $package mandoc zip"
	need $compiler mandoc zip python3
	configure "mingw-w64-$arch.cmake" "$@"
	cmake --build "$build" --target windows_package >/dev/null
	# The names, CR LF and nothing else as line ends in the text files (and
	# no overstrikes left in the manual), and murv.exe as built.
	zip=$(echo "$build"/murv-*-$name.zip)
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
	;;
deb)
	triple=$1
	name=$2
	src=$3
	build=$4
	shift 4
	kind=$name
	why="Debian: g++-$triple dpkg-dev lintian"
	need "$triple-g++" "$triple-strip" cpack dpkg-deb dpkg-architecture lintian readelf
	configure "$triple.cmake" "$@"
	rm -f "$build"/murv_*.deb
	# What would make the package wrong | PATH for cpack | a CPack
	# variable | what cpack says as it refuses
	cpack=$(command -v cpack)
	while IFS='|' read -r how path define says; do
		refused=0
		out=$(cd "$build" && PATH=${path:-$PATH} "$cpack" ${define:+-D "$define"} 2>&1) ||
			refused=$?
		[ "$refused" != 0 ] && echo "$out" | grep -qF "$says" ||
			fail "cpack with $how gave status $refused: $out"
	done <<'END'
no dpkg-architecture|/nonexistent||dpkg-architecture (Debian: dpkg-dev)
no multiarch triple||CPACK_MURV_MULTIARCH=NOTFOUND|names no multiarch triple
no strip||CPACK_MURV_STRIP=NOTFOUND|no strip found
END
	[ -z "$(find "$build" -maxdepth 1 -name 'murv_*.deb')" ] || fail "a refused cpack made a package"
	(cd "$build" && cpack >/dev/null)
	deb=$(echo "$build"/murv_*_"$name".deb)
	[ -f "$deb" ] || fail "no package for $name in $build"
	[ "$(dpkg-deb -f "$deb" Architecture)" = "$name" ] || fail "$deb is not for $name"
	contents=$(dpkg-deb -c "$deb")
	for path in ./usr/bin/murv ./usr/share/man/man1/murv.1.gz ./usr/share/doc/murv/copyright; do
		echo "$contents" | grep -q " $path\$" || fail "$deb has no $path"
	done
	# The binary is the build's, stripped.
	tmp=$(mktemp -d)
	trap 'rm -rf "$tmp"' EXIT
	dpkg-deb -x "$deb" "$tmp"
	"$triple-strip" -o "$tmp/murv" "$build/murv"
	cmp -s "$tmp/murv" "$tmp/usr/bin/murv" || fail "usr/bin/murv is not $build/murv stripped"
	no_build_id "$tmp/usr/bin/murv" "/usr/bin/murv of $deb"
	# No tag that is not overridden, down to the informational and pedantic
	# ones. Its warning against running as root goes to standard error,
	# shown only when it fails, with whatever else it said there.
	status=0
	lintian --display-info --pedantic --fail-on error,warning,info,pedantic "$deb" \
		>"$tmp/lintian" 2>"$tmp/lintian-errors" || status=$?
	cat "$tmp/lintian"
	[ "$status" = 0 ] && ! grep -q '^[EWIP]:' "$tmp/lintian" ||
		{ cat "$tmp/lintian-errors"; fail "lintian (status $status) finds fault with $deb"; }
	;;
rpm)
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
		configure "$triple.cmake" "$@"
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
		$run "$root/usr/bin/murv" | head -n 1 | grep -qx 'Usage: ' || fail "the installed murv gave no usage text"
		status=0
		printf 'n\n' | $run "$root/usr/bin/murv" '1;1' Y N >/dev/null || status=$?
		[ "$status" = 2 ] || fail "the installed murv: answer n gave status $status, not 2"
		echo "installed in $root, and run there: the answer n gave status $status"
		rpm --root "$root" -e murv
		left=$(cd "$root" && find usr -type f)
		[ -z "$left" ] || fail "erasing murv left $left"
	fi
	;;
*)
	fail "no such package"
	;;
esac
echo "package_test $kind: ok"
