#!/bin/sh
# Fails the build, and removes the binary, when a program linked without a
# C library has what nothing would set up at run time: a TLS segment, a
# dynamic section or interpreter, or an undefined symbol.
# usage: check-freestanding.sh READELF BINARY
readelf=$1
bin=$2
refuse() {
	echo "$bin: $1" >&2
	rm -f "$bin"
	exit 1
}
headers=$("$readelf" -lW "$bin") || refuse "not an ELF file"
echo "$headers" | grep -q ' TLS ' && refuse "has a TLS segment, and no C library sets up a thread pointer"
echo "$headers" | grep -qE ' (DYNAMIC|INTERP) ' && refuse "is dynamic, and no loader is run"
undefined=$("$readelf" -sW "$bin" | awk '$7 == "UND" && $8 != "" { print $8 }')
[ -z "$undefined" ] || refuse "has undefined symbols: $(echo $undefined)"
exit 0
