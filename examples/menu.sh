#!/bin/sh
# A small menu: murv places the cursor at the answer field and the script
# branches on its exit status.
murv=${1:-murv}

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
	4) clear; exit 0 ;;
	*) continue ;;	# not one of the answers: ask again
	esac
	printf '\n   One %s, coming up.\n\n   Press Enter.' "$drink"
	read -r _
done
