#!/bin/sh
# Runs a suite whose tools are looked for when the suite runs, not when the
# build is configured, so that a tool installed later is used at once; or,
# with no COMMAND, only looks for them, for a suite that checks its own.
# usage: with_tool.sh [-s SUITE] TOOLS HINT [COMMAND...]
# TOOLS is a name on PATH or a path, or several, blank-separated; when one
# is missing, says so with HINT (the packages that give it; none when
# empty) and SUITE (what is skipped), and exits with 77 (skipped).
suite=
if [ "$1" = -s ]; then
	suite=$2
	shift 2
fi
tools=$1
hint=${2:+ ($2)}
shift 2
for tool in $tools; do
	if ! command -v "$tool" >/dev/null 2>&1; then
		if [ -n "$suite" ]; then
			echo "$suite skipped: $tool not found$hint"
		else
			echo "${tool##*/} not found$hint: not run"
		fi
		exit 77
	fi
done
exec "$@"
