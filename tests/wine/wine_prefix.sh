#!/bin/sh
# Makes the wine prefix that WINEPREFIX names, for WINEARCH, unless one
# was made whole before: its stamp is written last, once wineboot and the
# server it started are done. A prefix without it, left by a run stopped
# or stalled while making it, is removed and made again.
# usage: wine_prefix.sh WINEARCH
set -eu
stamp=$WINEPREFIX/murv-made
[ ! -f "$stamp" ] || exit 0
if [ -e "$WINEPREFIX" ]; then
	echo "$WINEPREFIX was not made whole: made again"
	rm -rf "$WINEPREFIX"
fi
if ! WINEARCH=$1 wineboot -i >/dev/null 2>&1; then
	echo "wine_prefix: wineboot -i failed in $WINEPREFIX"
	exit 1
fi
wineserver -w # the server wineboot started, gone before the caller's starts
: >"$stamp"
