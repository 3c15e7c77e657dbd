#!/bin/sh
# Runs COMMAND with `wine` and its tools on PATH being Debian's arm64 wine,
# unpacked (never installed) into WINE_DIR and run under qemu-aarch64, for
# the suites of the ARM64 murv.exe. Made once: the packages fetched with
# apt-get download, from arm64 lists of its own, and unpacked with dpkg -x.
# Each run has a user and mount namespace of its own, whose binfmt_misc
# hands aarch64 programs to qemu, and a pids cgroup that bounds it: should
# anything start processes in a loop, the run stops at the limit and
# fails. The watchdog ends a run that stalls, and every process the run
# leaves, and removes the cgroup.
# usage: arm64_wine.sh WINE_DIR COMMAND [ARGS...]
# Exits with 77 (skipped) when a tool, the packages, the namespace or the
# cgroup cannot be had.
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

# Inside the namespaces: the binfmt_misc of this user namespace, given
# Debian's registration of qemu-aarch64 (with no F flag, it finds qemu at
# each start), else the host's, where it has that registration already;
# and the unpacked libraries laid over the host's /usr/lib, which keep the
# names they have, where aarch64 programs look for them. (qemu's own way,
# QEMU_LD_PREFIX, would show wine that folder as /, and wine would find no
# drive for any path: no working directory, no winepath -w.)
if [ "${MURV_ARM64_WINE_INSIDE-}" = 1 ]; then
	unset MURV_ARM64_WINE_INSIDE
	binfmt=/proc/sys/fs/binfmt_misc
	if mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null; then
		cat /usr/lib/binfmt.d/qemu-aarch64.conf >"$binfmt/register"
	elif ! grep -qx enabled "$binfmt/qemu-aarch64" 2>/dev/null; then
		echo "arm64 wine suites skipped: no binfmt_misc of a user namespace's own" \
			"(Linux 6.7 on), nor the host's qemu-aarch64 (Debian: qemu-user-binfmt)"
		exit 77
	fi
	for lib in /usr/lib /lib; do
		[ ! -L "$lib" ] || continue
		if ! mount -t overlay overlay -o "lowerdir=$lib:$dir/root/usr/lib" "$lib"; then
			echo "arm64 wine suites skipped: no overlay of $lib in a user namespace"
			exit 77
		fi
	done
	exec "$@"
fi

for tool in qemu-aarch64 unshare apt-get dpkg; do
	command -v "$tool" >/dev/null || skip "$tool not found (Debian: qemu-user util-linux apt dpkg)"
done
[ -f /usr/lib/binfmt.d/qemu-aarch64.conf ] ||
	skip "no /usr/lib/binfmt.d/qemu-aarch64.conf (Debian: qemu-user)"

# What murv's runs need, and no more: not libfreetype6, with which (and
# without fontconfig) win32u calls fontconfig through null pointers, no
# desktop window is made, and explorer.exe is started again and again.
root=$dir/root
if [ ! -x "$dir/bin/wine" ]; then
	rm -rf "$root" "$dir/apt" "$dir/bin"
	# The host's sources, with lists, cache and status of this folder's own
	# and arm64 taken for the native architecture: nothing of the host's
	# apt or dpkg changes. As root, apt would fetch as its own user, who
	# may not write here.
	apt=$dir/apt
	mkdir -p "$apt/state/lists/partial" "$apt/cache/archives/partial" "$apt/debs" "$dir/bin"
	: >"$apt/status"
	apt_get() {
		apt-get -o Dir::State="$apt/state" -o Dir::State::status="$apt/status" \
			-o Dir::Cache="$apt/cache" -o APT::Architecture=arm64 \
			-o APT::Architectures=arm64 -o APT::Sandbox::User=root "$@"
	}
	{ apt_get update && (cd "$apt/debs" && apt_get download wine64 libwine libc6 libgcc-s1 \
		libstdc++6 libunwind8 liblzma5 zlib1g); } >"$dir/download.log" 2>&1 ||
		skip "apt-get could not fetch the arm64 wine: $(tail -n 1 "$dir/download.log")"
	for deb in "$apt"/debs/*.deb; do
		dpkg -x "$deb" "$root"
	done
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
fi
if find "$root" -name 'libfreetype*' | grep -q .; then
	echo "arm64 wine: $root has FreeType, with which explorer.exe loops"
	exit 1
fi

command -v python3 >/dev/null || skip "python3 not found (Debian: python3)"

# A pids cgroup of the run's own: the pids controller's own hierarchy
# (cgroup v1), or the unified one with pids enabled below its top.
group=
for top in /sys/fs/cgroup/pids /sys/fs/cgroup /sys/fs/cgroup/unified; do
	[ -d "$top" ] || continue
	if [ -f "$top/cgroup.subtree_control" ]; then
		{ echo +pids >"$top/cgroup.subtree_control"; } 2>/dev/null || continue
	fi
	mkdir "$top/murv-arm64-wine-$$" 2>/dev/null || continue
	if [ -f "$top/murv-arm64-wine-$$/pids.max" ]; then
		group=$top/murv-arm64-wine-$$
		break
	fi
	rmdir "$top/murv-arm64-wine-$$"
done
[ -n "$group" ] || skip "no pids cgroup to bound the run in (needs root and the pids controller)"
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
