#!/bin/sh
# A small menu: murv places the cursor at the answer field and the script
# branches on its exit status; menu.bat is the same menu for DOS and
# Windows. An ended input answers nothing for ever, so three answers in a
# row that name no choice end the menu.
# usage: menu.sh [MURV], MURV being murv's path when it is not on PATH.
murv=${1:-murv}
if ! command -v "$murv" >/dev/null; then
	echo "menu.sh: $murv not found; give its path: menu.sh build/murv" >&2
	exit 127
fi
tries=0

while :; do
	clear
	printf '\n   Breakfast\n\n'
	printf '   T  tea\n   C  coffee\n   J  juice\n   Q  quit\n\n'
	printf '   Your choice: [      ]\n'
	"$murv" '9;19' T C J Q
	case $? in
	1) drink=tea ;;
	2) drink=coffee ;;
	3) drink=juice ;;
	4)
		clear
		printf '   Goodbye.\n'
		exit 0
		;;
	*)
		tries=$((tries + 1))
		if [ "$tries" -ge 3 ]; then
			printf '\n   No answer after three tries.\n'
			exit 1
		fi
		continue
		;;
	esac
	printf '\n   One %s, coming up.\n' "$drink"
	exit 0
done
