#!/bin/bash
# The README's setup on a bare Debian of the release it names: a minimal
# debootstrap into WORK_DIR/root from the mirror of the host's apt
# sources, a clone of the checkout SOURCE_DIR in it, the README's install
# line as it is written there (with "minimal", without libgtest-dev and
# python3), then `make demo` with ended input and `make test`, each timed.
# The minimal run checks, too, that the closing list names the suites
# skipped for want of them. Needs root and debootstrap. Its mounts are in a
# mount namespace of its own, and go with it; the root goes at the end,
# and the logs stay in WORK_DIR.
# usage: bare_debian.sh full|minimal SOURCE_DIR WORK_DIR
set -euo pipefail
kind=$1
src=$(realpath "$2")
work=$(realpath -m "$3")
root=$work/root
case $kind in
full | minimal) ;;
*) echo "bare_debian.sh: no such kind: $kind" >&2; exit 2 ;;
esac

if [ -z "${BARE_DEBIAN_NAMESPACE-}" ]; then
	BARE_DEBIAN_NAMESPACE=1 exec unshare --mount --propagation private -- bash "$0" "$@"
fi

fail() {
	echo "bare_debian $kind: $*"
	exit 1
}

for tool in debootstrap git; do
	command -v "$tool" >/dev/null || fail "$tool not found (Debian: debootstrap git)"
done

try_it=$(sed -n '/^## Try it/,/^## /p' "$src/README.md")
release=$(printf '%s\n' "$try_it" | sed -n 's/^On Debian [0-9]* (\([a-z]*\)),.*/\1/p')
line=$(printf '%s\n' "$try_it" | sed -n 's/^    \(apt-get .*\)/\1/p')
[ -n "$release" ] && [ "$(printf '%s\n' "$line" | grep -c .)" = 1 ] ||
	fail "no release or no single install line in the README's Try it"
if [ "$kind" = minimal ]; then
	full=$line
	line=$(printf '%s\n' "$line" | awk '{
		out = ""
		for (i = 1; i <= NF; i++)
			if ($i != "libgtest-dev" && $i != "python3")
				out = out (out == "" ? "" : " ") $i
		print out }')
	[ "$(echo "$full" | wc -w)" = $(($(echo "$line" | wc -w) + 2)) ] ||
		fail "the README's line names not both libgtest-dev and python3: $full"
fi

# The first URI of the host's apt sources, one-line or deb822, for Debian
# packages of the release.
mirror=$(
	{
		if [ -f /etc/apt/sources.list ]; then
			sed -e 's/\[[^]]*\]//' /etc/apt/sources.list |
				awk -v r="$release" '$1 == "deb" && $3 == r { print $2 }'
		fi
		for f in /etc/apt/sources.list.d/*.sources; do
			if [ -f "$f" ]; then
				awk -v r="$release" 'BEGIN { RS = "" }
					{
						types = uris = suites = ""
						enabled = 1
						n = split($0, field, "\n")
						for (i = 1; i <= n; i++) {
							if (field[i] ~ /^Types:/) types = " " substr(field[i], 7) " "
							if (field[i] ~ /^URIs:/) uris = substr(field[i], 6)
							if (field[i] ~ /^Suites:/) suites = " " substr(field[i], 8) " "
							if (field[i] ~ /^Enabled: *no/) enabled = 0
						}
						split(uris, uri, " ")
						if (enabled && types ~ / deb / && suites ~ " " r " ") print uri[1]
					}' "$f"
			fi
		done
	} | sed -n 1p
)
[ -n "$mirror" ] || fail "no deb source for $release in the host's apt sources"
echo "Debian $release from $mirror; the install line: $line"

# Each process left in the root is ended, by its id, and each mount let go.
end() {
	local status=$? pid
	for pid in $(ls /proc | grep -E '^[0-9]+$'); do
		if [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ]; then
			kill -9 "$pid" 2>/dev/null || true
		fi
	done
	for mount in dev/shm dev/ptmx dev/pts proc; do
		umount -l "$root/$mount" 2>/dev/null || true
	done
	rm -rf --one-file-system "$root"
	exit "$status"
}
trap end EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# step NAME: a new step, and the time of the last one.
start=$SECONDS
times=
step() {
	[ -z "${name-}" ] || times="$times${times:+, }$name $((SECONDS - at)) s"
	name=$1
	at=$SECONDS
	echo "== $1, $((SECONDS - start)) s from the start"
}
rm -rf --one-file-system "$work"
mkdir -p "$work"
step debootstrap
debootstrap --variant=minbase "$release" "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
	{ tail -n 20 "$work/debootstrap.log"; fail "debootstrap failed"; }
mount -t proc proc "$root/proc"
# A terminal's own: a devpts of its own, and shared memory.
mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$root/dev/pts"
mount --bind "$root/dev/pts/ptmx" "$root/dev/ptmx"
mount -t tmpfs shm "$root/dev/shm"
git clone -q "$src" "$root/root/murv"

# in_root COMMAND: COMMAND run by root's shell in the root, in the clone,
# with what a login there would have.
in_root() {
	chroot "$root" /usr/bin/env -i HOME=/root TERM=xterm \
		PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
		/bin/sh -c "cd /root/murv && $1" </dev/null
}
step "the README's install line"
in_root "$line" >"$work/install.log" 2>&1 ||
	{ tail -n 20 "$work/install.log"; fail "the install line failed"; }
if [ "$kind" = minimal ]; then
	! in_root 'command -v python3 || ls -d /usr/include/gtest' >/dev/null 2>&1 ||
		fail "Python or GoogleTest came all the same"
fi
step "make demo"
in_root 'make demo' || fail "make demo failed"
step "make test"
in_root 'make test' 2>&1 | tee "$work/test.log" || fail "make test failed"
if [ "$kind" = minimal ]; then
	for said in "unit_tests: GoogleTest not found" "end_to_end: python3 not found" \
		"docs: python3 not found" "Skipped in all: "; do
		grep -q "^ *$said" "$work/test.log" || fail "make test's closing list has no: $said"
	done
fi
step passed
echo "bare_debian $kind: passed in $((SECONDS - start)) s: $times"
echo "make test's last line: $(tail -n 1 "$work/test.log")"
