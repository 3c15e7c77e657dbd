#!/bin/sh
# Fails the build, and removes the binary, when a program linked without a
# C library has what nothing would set up or run at run time: a TLS
# segment, a dynamic section or interpreter, constructors or destructors
# (no start code runs .init_array), or a symbol its objects use and none of
# them defines (a weak one links quietly as address 0).
# usage: check-freestanding.sh READELF NM BINARY OBJECT...
readelf=$1
nm=$2
bin=$3
shift 3
refuse() {
	echo "$bin: $1" >&2
	rm -f "$bin"
	exit 1
}
headers=$("$readelf" -lW "$bin") || refuse "not an ELF file"
echo "$headers" | grep -q ' TLS ' && refuse "has a TLS segment, and no C library sets up a thread pointer"
echo "$headers" | grep -qE ' (DYNAMIC|INTERP) ' && refuse "is dynamic, and no loader is run"
# Section lines, less their number: Name Type Address Off Size ...
lists=$("$readelf" -SW "$bin" | sed -n 's/^ *\[ *[0-9]*\]//p' |
	awk '$1 ~ /^\.(preinit_array|init_array|fini_array|ctors|dtors)$/ && $5 !~ /^0+$/ { print $1 }')
[ -z "$lists" ] || refuse "has $(echo $lists), and no start code runs them"
# What the objects use, less what they and the binary define (the linker
# defines a few, such as riscv64's __global_pointer$): the linker leaves an
# unresolved weak symbol out of a static binary's table, so only the
# objects show it. nm reads link-time-optimised objects too.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$nm" --defined-only "$bin" "$@" >"$tmp/nm-defined" || refuse "nm failed on it or its objects"
"$nm" -u "$@" >"$tmp/nm-used" || refuse "nm failed on its objects"
awk 'NF == 3 { print $3 }' "$tmp/nm-defined" | sort -u >"$tmp/defined"
awk 'NF == 2 { print $2 }' "$tmp/nm-used" | sort -u >"$tmp/used"
missing=$(comm -23 "$tmp/used" "$tmp/defined")
[ -z "$missing" ] || refuse "uses symbols nothing defines: $(echo $missing)"
exit 0
