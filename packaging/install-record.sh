#!/bin/sh
# The record of what `make install` wrote under one DESTDIR, by which
# `make uninstall` removes each file while it is still the one written.
# usage: install-record.sh add|remove BUILD_DIR DESTDIR
# A line per file, the latest install's first: its checksum, size and inode
# (a copy put in its place, such as a package's murv, has another inode),
# two spaces and its path, DESTDIR included. POSIX tools alone.
set -eu
build=$2
destdir=$3
record=$build/install-record-$(printf '%s' "$destdir" | cksum | cut -d ' ' -f 1)

# stamp FILE: its checksum, size and inode number
stamp() {
	echo "$(cksum <"$1") $(ls -di -- "$1" | awk '{ print $1 }')"
}

case $1 in
add)
	# What this install wrote (cmake ends the manifest's last line with no
	# line feed), then what the record holds of other paths.
	{
		while IFS= read -r path || [ -n "$path" ]; do
			printf '%s  %s\n' "$(stamp "$destdir$path")" "$destdir$path"
		done <"$build/install_manifest.txt"
		[ ! -f "$record" ] || cat "$record"
	} | awk '!seen[substr($0, index($0, "  ") + 2)]++' >"$record.new"
	mv "$record.new" "$record"
	;;
remove)
	if [ ! -f "$record" ]; then
		echo "nothing installed from $build${destdir:+ under DESTDIR=$destdir}"
		exit 1
	fi
	while IFS= read -r line; do
		path=${line#*  }
		if [ -L "$path" ]; then
			echo "left $path: a symbolic link now, not the file installed"
		elif [ ! -e "$path" ]; then
			echo "gone already: $path"
		elif [ ! -f "$path" ] || [ "$(stamp "$path")" != "${line%%  *}" ]; then
			echo "left $path: changed or replaced since it was installed"
		else
			rm "$path"
			echo "removed $path"
		fi
	done <"$record"
	rm "$record"
	;;
*)
	echo "install-record.sh: no such action: $1"
	exit 2
	;;
esac
