#!/bin/sh
# Checks make test's closing list (tests/skipped.cmake) on a JUnit report
# of its own: a suite skipped, a passing one that skipped cases, by reason,
# with a semicolon and XML's escapes in them, and the count at the end.
# usage: skipped_test.sh SOURCE_DIR WORK_DIR
set -eu
src=$1
work=$2
mkdir -p "$work"
tab=$(printf '\t')
cat >"$work/junit.xml" <<END
<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="x" tests="3">
	<testcase name="lint" classname="lint" time="0" status="notrun">
		<skipped message="Skipped"/>
		<system-out>mandoc not found (Debian: mandoc): not run
</system-out>
	</testcase>
	<testcase name="docs" classname="docs" time="1" status="run">
		<system-out>test_a ... skipped 'x'
skipped case:${tab}Panes.test_a (line='murv 5;1 &lt;in')${tab}tmux &amp; wine not found
skipped case:${tab}Panes.test_b${tab}tmux &amp; wine not found
skipped case:${tab}Shells.test_c (shell='zsh')${tab}zsh not found
</system-out>
	</testcase>
	<testcase name="faults" classname="faults" time="1" status="run">
		<system-out>OK
</system-out>
	</testcase>
</testsuite>
END
out=$(cmake -DJUNIT="$work/junit.xml" -P "$src/tests/skipped.cmake" 2>&1)
echo "$out"
# each line that must be there, in this order
expected="  lint: mandoc not found (Debian: mandoc): not run
  docs, 2 cases: tmux & wine not found
      Panes.test_a (line='murv 5;1 <in'), Panes.test_b
  docs, 1 case: zsh not found
      Shells.test_c (shell='zsh')
Skipped in all: 1 of 3 suites, and 3 cases inside suites that ran (in 1 of them): this run is not the whole test suite."
at=0
while IFS= read -r line; do
	n=$(printf '%s\n' "$out" | grep -nFx -- "$line" | head -n 1 | cut -d: -f1)
	[ -n "$n" ] && [ "$n" -gt "$at" ] || { echo "skipped_test: no line, or out of order: $line"; exit 1; }
	at=$n
done <<END
$expected
END
# A run that skipped nothing says so.
sed -i '/<skipped/d; /skipped case:/d' "$work/junit.xml"
cmake -DJUNIT="$work/junit.xml" -P "$src/tests/skipped.cmake" 2>&1 |
	grep -Fxq "Nothing skipped: all 3 suites ran every case that applies to their build." ||
	{ echo "skipped_test: a run with no skip not told so"; exit 1; }
echo "skipped_test: ok"
