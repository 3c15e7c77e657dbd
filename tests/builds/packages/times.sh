#!/bin/sh
# Clones SOURCE_DIR into WORK_DIR (an unpacked release archive: commits
# its tree there at the archive's time) and builds the Windows zip and the
# Debian package there again and again, checking that every file in them
# has the time of the last commit, also after a new one, else that of
# SOURCE_DATE_EPOCH, else that of a release archive's source-date-epoch
# file, in a checkout too, else, outside a git checkout, a fixed one.
# usage: times.sh SOURCE_DIR WORK_DIR
# Exits with 77 (skipped) when a tool it needs is missing.
set -eu
kind=times
. "$(dirname "$0")/common.sh"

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
	# An unpacked release archive: the files of its tree, as the docs
	# suite reads them (no build folder or wine prefix), become the one
	# commit of a repository of its own, made at the archive's time.
	[ -f "$src/source-date-epoch" ] || fail "$src is neither a git checkout nor a release archive"
	mkdir -p "$work"
	PYTHONPATH="$src/tests/suites" python3 - "$src" "$work" <<'PY' || fail "$src not copied"
import os, shutil, sys
from harness import source_files
for path in source_files(sys.argv[1]):
    os.makedirs(os.path.dirname(os.path.join(sys.argv[2], path)), exist_ok=True)
    shutil.copy2(os.path.join(sys.argv[1], path), os.path.join(sys.argv[2], path))
PY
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
echo "package $kind: ok"
