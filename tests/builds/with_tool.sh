#!/bin/sh
# Runs a suite whose tool is looked for when the suite runs, not when the
# build is configured, so that a tool installed later is used at once.
# usage: with_tool.sh TOOL HINT COMMAND...
# TOOL is a name on PATH or a path; when it is missing, says so with HINT
# (the packages that give it) and exits with 77 (skipped).
tool=$1
hint=$2
shift 2
if ! command -v "$tool" >/dev/null 2>&1; then
	echo "${tool##*/} not found ($hint): not run"
	exit 77
fi
exec "$@"
