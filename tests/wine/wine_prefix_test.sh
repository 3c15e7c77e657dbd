#!/bin/sh
# Checks wine_prefix.sh with a wineboot and a wineserver of its own, which
# note each start: a prefix is made where there is none, made again where
# one was left without its stamp, kept where it has it, and left without
# a stamp when its making fails.
# usage: wine_prefix_test.sh SOURCE_DIR WORK_DIR
set -eu
src=$1
work=$2
rm -rf "$work"
mkdir -p "$work/bin"
cat >"$work/bin/wineboot" <<'END'
#!/bin/sh
echo "wineboot $WINEARCH" >>"$WINE_LOG"
mkdir -p "$WINEPREFIX"
: >"$WINEPREFIX/system.reg"
exit "${BOOT_STATUS-0}"
END
cat >"$work/bin/wineserver" <<'END'
#!/bin/sh
echo "wineserver $*" >>"$WINE_LOG"
exit "${SERVER_STATUS-0}"
END
chmod +x "$work/bin/"*
export PATH="$work/bin:$PATH" WINE_LOG="$work/log"
fail=0
# (the case; what the prefix holds before: nothing, a file left or that
# file and the stamp; wineboot's and wineserver's status; what must come
# of it: the script's status, whether the file left is still there,
# whether the stamp is, and the starts of wine's tools)
while read -r name before boot server status left stamp starts; do
	export WINEPREFIX="$work/$name" BOOT_STATUS="$boot" SERVER_STATUS="$server"
	: >"$WINE_LOG"
	case $before in
	left) mkdir "$WINEPREFIX" && : >"$WINEPREFIX/left" ;;
	whole) mkdir "$WINEPREFIX" && : >"$WINEPREFIX/left" && : >"$WINEPREFIX/murv-made" ;;
	esac
	got_status=0
	sh "$src/tests/wine/wine_prefix.sh" win32 >"$work/$name.out" 2>&1 || got_status=$?
	got_left=no got_stamp=no
	[ ! -e "$WINEPREFIX/left" ] || got_left=yes
	[ ! -e "$WINEPREFIX/murv-made" ] || got_stamp=yes
	got_starts=$(sed 's/ /-/' "$WINE_LOG" | paste -sd, -)
	got="$got_status $got_left $got_stamp ${got_starts:--}"
	if [ "$got" = "$status $left $stamp $starts" ]; then
		echo "$name: ok"
	else
		echo "$name: got $got, not $status $left $stamp $starts; it wrote:"
		cat "$work/$name.out"
		fail=1
	fi
done <<'END'
none nothing 0 0 0 no yes wineboot-win32,wineserver--w
left_by_a_stopped_run left 0 0 0 no yes wineboot-win32,wineserver--w
whole whole 0 0 0 yes yes -
boot_failed nothing 1 0 1 no no wineboot-win32
server_failed nothing 0 1 1 no no wineboot-win32,wineserver--w
END
exit $fail
