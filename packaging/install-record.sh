#!/bin/sh
# The record of what `make install` wrote, by which `make uninstall` removes
# those files, and each only while it is still the file written.
# usage: install-record.sh add BUILD_DIR DESTDIR
#   after `cmake --install`: adds each file of BUILD_DIR/install_manifest.txt,
#   under DESTDIR, to DESTDIR's record with its SHA-256 and inode number,
#   in place of an earlier line for the same path;
# usage: install-record.sh remove BUILD_DIR DESTDIR
#   removes each file of DESTDIR's record that is not a symbolic link and
#   still has its SHA-256 and inode, says which it leaves, and drops the
#   record; fails when there is none.
# The inode tells a file from a copy put in its place, such as a package's
# murv, which is the same stripped build. A record is a line per file: its
# SHA-256, a space, its inode, two spaces and its path, DESTDIR included.
# There is one for each DESTDIR, as given: BUILD_DIR/install-record-KEY,
# KEY from the DESTDIR's own SHA-256 (a file, which the build's owner can
# remove after a `sudo make install`).
set -eu
action=$1
build=$2
destdir=$3
name=install-record-$(printf '%s' "$destdir" | sha256sum | cut -c 1-16)
record=$build/$name

# digest FILE: its SHA-256 and inode number
digest() {
	echo "$(sha256sum <"$1" | cut -c 1-64) $(ls -di -- "$1" | awk '{ print $1 }')"
}

case $action in
add)
	# cmake ends the manifest's last line with no line feed.
	while IFS= read -r path || [ -n "$path" ]; do
		printf '%s  %s\n' "$(digest "$destdir$path")" "$destdir$path"
	done <"$build/install_manifest.txt" >"$record.new"
	touch "$record"
	# The new lines, then the old ones for paths this install did not write.
	(cd "$build" && awk '{ path = substr($0, index($0, "  ") + 2) }
		NR == FNR { print; new[path]; next } !(path in new)' "$name.new" "$name" >"$name.merged")
	mv "$record.merged" "$record"
	rm "$record.new"
	;;
remove)
	if [ ! -f "$record" ]; then
		if [ "$destdir" ]; then
			echo "nothing installed from $build under DESTDIR=$destdir"
		else
			echo "nothing installed from $build with no DESTDIR"
		fi
		exit 1
	fi
	while IFS= read -r line; do
		sum=${line%%  *}
		path=${line#*  }
		if [ -L "$path" ]; then
			echo "left $path: a symbolic link now, not the file installed"
		elif [ ! -e "$path" ]; then
			echo "gone already: $path"
		elif [ ! -f "$path" ] || [ "$(digest "$path")" != "$sum" ]; then
			echo "left $path: changed or replaced since it was installed"
		else
			rm "$path"
			echo "removed $path"
		fi
	done <"$record"
	rm "$record"
	;;
*)
	echo "install-record.sh: no such action: $action"
	exit 2
	;;
esac
