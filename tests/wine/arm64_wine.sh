#!/bin/sh
# Runs COMMAND with `wine` and its tools on PATH being Debian's arm64 wine,
# unpacked (never installed) into WINE_DIR and run under the qemu-aarch64
# of the release's backports, unpacked there too. Made once: the packages
# fetched with apt-get download, from lists of its own, and unpacked with
# dpkg -x. Each run has a user and mount namespace of its own, whose
# binfmt_misc hands aarch64 programs to that qemu, and a pids cgroup that
# bounds it: should anything start processes in a loop, the run stops at
# the limit and fails. The watchdog ends a run that stalls, and every
# process the run leaves, and removes the cgroup.
# usage: arm64_wine.sh WINE_DIR COMMAND [ARGS...]
# Exits with 77 (skipped) when a tool, the packages, the namespace's
# binfmt_misc or the cgroup cannot be had.
set -eu
mkdir -p "$1"
dir=$(cd "$1" && pwd)
shift
# Tasks, threads included, as the pids controller counts them: a run of
# the suites has at most about 70; explorer.exe started again and again
# passes a thousand within two minutes.
limit=${MURV_WINE_TASKS-400}

skip() {
	echo "arm64 wine suites skipped: $*"
	exit 77
}

# Inside the namespaces: the binfmt_misc of this user namespace, given the
# fetched qemu (with Debian's flags: F opens it as it is registered), and
# the unpacked libraries laid over the host's /usr/lib, which keep the
# names they have, where aarch64 programs look for them. (qemu's own way,
# QEMU_LD_PREFIX, would show wine that folder as /, and wine would find no
# drive for any path: no working directory, no winepath -w.) Without a
# binfmt_misc of its own, only the host's registration would be left,
# which on Debian 12 is its qemu 7.2, with the stalls told below.
if [ "${MURV_ARM64_WINE_INSIDE-}" = 1 ]; then
	unset MURV_ARM64_WINE_INSIDE
	binfmt=/proc/sys/fs/binfmt_misc
	if ! mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null; then
		echo "arm64 wine suites skipped: no binfmt_misc of a user namespace's own" \
			"(Linux 6.7 on) to hand aarch64 programs to the fetched qemu; the host's" \
			"may name Debian 12's qemu 7.2, under which wine stalls"
		exit 77
	fi
	cat "$dir/qemu/register" >"$binfmt/register"
	for lib in /usr/lib /lib; do
		[ ! -L "$lib" ] || continue
		if ! mount -t overlay overlay -o "lowerdir=$lib:$dir/root/usr/lib" "$lib"; then
			echo "arm64 wine suites skipped: no overlay of $lib in a user namespace"
			exit 77
		fi
	done
	exec "$@"
fi

for tool in unshare apt-get dpkg; do
	command -v "$tool" >/dev/null || skip "$tool not found (Debian: util-linux apt dpkg)"
done
# binfmt_misc's fields are parted by colons.
case $dir in
*:*) skip "$dir has a colon, which binfmt_misc cannot take in a path" ;;
esac

command -v python3 >/dev/null || skip "python3 not found (Debian: python3)"

# pids_group: makes a pids cgroup of the run's own, in group: the pids
# controller's own hierarchy (cgroup v1), or the unified one with pids
# enabled below its top; skips where there is none.
pids_group() {
	group=
	for top in /sys/fs/cgroup/pids /sys/fs/cgroup /sys/fs/cgroup/unified; do
		[ -d "$top" ] || continue
		if [ -f "$top/cgroup.subtree_control" ]; then
			{ echo +pids >"$top/cgroup.subtree_control"; } 2>/dev/null || continue
		fi
		mkdir "$top/murv-arm64-wine-$$" 2>/dev/null || continue
		if [ -f "$top/murv-arm64-wine-$$/pids.max" ]; then
			group=$top/murv-arm64-wine-$$
			return
		fi
		rmdir "$top/murv-arm64-wine-$$"
	done
	skip "no pids cgroup to bound the run in (needs root and the pids controller)"
}
# Asked once before the fetch, so that a machine where the run cannot be
# bounded fetches nothing; made for the run after it.
pids_group
rmdir "$group"

# What the folder holds once it is made, written last: a folder made with
# other contents (before it had a qemu of its own), or left by a run
# stopped while fetching, is made again.
contents="arm64 wine; qemu-aarch64 of the backports"
root=$dir/root
if [ "$(cat "$dir/contents" 2>/dev/null)" != "$contents" ]; then
	rm -rf "$root" "$dir/qemu" "$dir/apt" "$dir/bin" "$dir/contents"
	# The host's sources, with lists, cache and status of this folder's own
	# and the architecture given taken for the native one: nothing of the
	# host's apt or dpkg changes. As root, apt would fetch as its own user,
	# who may not write here.
	apt=$dir/apt
	mkdir -p "$apt/state/lists/partial" "$apt/cache/archives/partial" "$apt/debs" \
		"$apt/qemu" "$apt/no-parts" "$dir/bin"
	: >"$apt/status"
	apt_get() {
		arch=$1
		shift
		apt-get -o Dir::State="$apt/state" -o Dir::State::status="$apt/status" \
			-o Dir::Cache="$apt/cache" -o APT::Architecture="$arch" \
			-o APT::Architectures="$arch" -o APT::Sandbox::User=root "$@"
	}
	# What murv's runs need, and no more: not libfreetype6, with which (and
	# without fontconfig) win32u calls fontconfig through null pointers, no
	# desktop window is made, and explorer.exe is started again and again.
	{ apt_get arm64 update && (cd "$apt/debs" && apt_get arm64 download wine64 libwine libc6 \
		libgcc-s1 libstdc++6 libunwind8 liblzma5 zlib1g); } >"$dir/download.log" 2>&1 ||
		skip "apt-get could not fetch the arm64 wine: $(tail -n 1 "$dir/download.log")"
	for deb in "$apt"/debs/*.deb; do
		dpkg -x "$deb" "$root"
	done
	# Debian 12's own qemu-user, 7.2, now and then deadlocks in the child
	# of a fork() from a threaded program, which wine's services.exe makes
	# to start a service: the child waits on a lock that another thread
	# held. Its backports' qemu-user, a static build of a later qemu, does
	# not. Those backports, on the mirror that the host's sources name for
	# the release (the suite whose Release file gives a codename without a
	# dash: not -updates, -security or -backports).
	backports=$(apt_get arm64 indextargets --format '$(LABEL) $(CODENAME) $(REPO_URI)' |
		awk '$1 == "Debian" && $2 !~ /-/ { print $3, $2 "-backports"; exit }')
	[ -n "$backports" ] ||
		skip "no Debian release in the host's apt sources, whose backports have qemu-user"
	echo "deb $backports main" >"$apt/backports.list"
	native=$(dpkg --print-architecture)
	{ apt_get "$native" -o Dir::Etc::SourceList="$apt/backports.list" \
		-o Dir::Etc::SourceParts="$apt/no-parts" update &&
		(cd "$apt/qemu" && apt_get "$native" -o Dir::Etc::SourceList="$apt/backports.list" \
			-o Dir::Etc::SourceParts="$apt/no-parts" download qemu-user); } \
		>>"$dir/download.log" 2>&1 ||
		skip "apt-get could not fetch qemu-user from $backports: $(tail -n 1 "$dir/download.log")"
	dpkg -x "$apt"/qemu/*.deb "$apt/qemu/tree"
	# Of its emulators, aarch64's alone, with Debian's registration given
	# its path. Named so, it knows that binfmt_misc hands it the program's
	# own argv[0] (the P flag).
	mkdir "$dir/qemu"
	mv "$apt/qemu/tree/usr/bin/qemu-aarch64" "$dir/qemu/"
	ln -s qemu-aarch64 "$dir/qemu/aarch64-binfmt-P"
	awk -v interpreter="$dir/qemu/aarch64-binfmt-P" 'BEGIN { FS = OFS = ":" }
		{ $7 = interpreter; print }' "$apt/qemu/tree/usr/share/qemu/binfmt.d/qemu-aarch64.conf" \
		>"$dir/qemu/register"
	# /lib in /usr/lib, as in Debian's own trees.
	cp -a "$root/lib/." "$root/usr/lib/"
	# The unpacked wineserver is a script that starts the host's server.
	ln -sf wineserver64 "$root/usr/lib/wine/wineserver"
	# On a terminal, what wine itself writes to standard error goes to a
	# log: conhost.exe, which draws the console there, would begin by
	# writing on it that it finds no FreeType.
	loader=$root/usr/lib/wine/wine64
	cat >"$dir/bin/wine" <<END
#!/bin/sh
if [ -t 2 ]; then
	exec 2>>"$dir/terminal.log"
fi
WINELOADER="$loader" exec "$loader" "\$@"
END
	printf '#!/bin/sh\nexec %s "$@"\n' "$root/usr/lib/wine/wineserver64" >"$dir/bin/wineserver"
	for program in wineboot winepath; do
		printf '#!/bin/sh\nexec wine %s "$@"\n' "$program" >"$dir/bin/$program"
	done
	chmod +x "$dir"/bin/*
	rm -rf "$apt"
	echo "$contents" >"$dir/contents"
fi
echo "arm64 wine: under $("$dir/qemu/qemu-aarch64" --version | head -n 1)"
if find "$root" -name 'libfreetype*' | grep -q .; then
	echo "arm64 wine: $root has FreeType, with which explorer.exe loops"
	exit 1
fi

pids_group
echo "$limit" >"$group/pids.max"

# The run in the cgroup, under the watchdog (tests/suites/watchdog.py):
# ended when a process of it stalls, when the limit is reached (something
# loops), on a signal, or when ctest kills this process at its deadline;
# whatever way it ends, every process in the cgroup is ended and the
# cgroup removed.
trap 'rmdir "$group"; exit 1' HUP INT TERM
export PATH="$dir/bin:$PATH" MURV_ARM64_WINE="$dir" MURV_ARM64_WINE_INSIDE=1
exec python3 "$(dirname "$0")/../suites/watchdog.py" --cgroup "$group" -- \
	unshare --user --map-root-user --mount --fork --kill-child sh "$0" "$dir" "$@"
