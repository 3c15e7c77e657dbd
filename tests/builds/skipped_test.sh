#!/bin/sh
# Checks make test's closing list (tests/skipped.cmake) on JUnit reports
# and ctest logs of its own: suites failed, timed out, not started and
# skipped, a passing one that skipped cases, by reason, with a semicolon
# and XML's escapes in them, and the counts.
# usage: skipped_test.sh SOURCE_DIR WORK_DIR
set -eu
src=$1
work=$2
mkdir -p "$work"
tab=$(printf '\t')

# testcase NAME: the report's entry of the suite NAME.
testcase() {
	case $1 in
	lint)
		cat <<END
	<testcase name="lint" classname="lint" time="0" status="notrun">
		<skipped message="SKIP_RETURN_CODE=77"/>
		<system-out>mandoc not found (Debian: mandoc): not run
</system-out>
	</testcase>
END
		;;
	docs)
		cat <<END
	<testcase name="docs" classname="docs" time="1" status="run">
		<system-out>test_a ... skipped 'x'
skipped case:${tab}Panes.test_a (line='murv 5;1 &lt;in')${tab}tmux &amp; wine not found
skipped case:${tab}Panes.test_b${tab}tmux &amp; wine not found
skipped case:${tab}Shells.test_c (shell='zsh')${tab}zsh not found
</system-out>
	</testcase>
END
		;;
	faults | end_to_end)
		cat <<END
	<testcase name="$1" classname="$1" time="1" status="run">
		<system-out>OK
</system-out>
	</testcase>
END
		;;
	terminal | dos)
		cat <<END
	<testcase name="$1" classname="$1" time="9" status="fail">
		<failure message=""/>
		<system-out>FAILED (failures=1)
</system-out>
	</testcase>
END
		;;
	windows)
		cat <<END
	<testcase name="windows" classname="windows" time="0" status="notrun">
		<skipped message="Fixture dependency failed"/>
		<system-out>Failed test dependencies: terminal</system-out>
	</testcase>
END
		;;
	esac
}

# run SUITES: the closing list of a run of SUITES, whose ctest log calls
# dos timed out, then checks it against the lines on input: each "+LINE"
# there in this order, and no line that holds the text of a "-TEXT".
run() {
	{
		echo '<?xml version="1.0" encoding="UTF-8"?>'
		echo '<testsuite name="x">'
		for suite in $1; do
			testcase "$suite"
		done
		echo '</testsuite>'
	} >"$work/junit.xml"
	printf '%s\n' "The following tests FAILED:" "	  4 - terminal (Failed)" "	  5 - dos (Timeout)" \
		"	  6 - windows (Not Run)" "Errors while running CTest" >"$work/ctest.log"
	out=$(cmake -DJUNIT="$work/junit.xml" -DLOG="$work/ctest.log" -P "$src/tests/skipped.cmake" 2>&1)
	echo "$out"
	at=0
	while IFS= read -r line; do
		case $line in
		+*)
			n=$(printf '%s\n' "$out" | grep -nFx -- "${line#+}" | head -n 1 | cut -d: -f1)
			[ -n "$n" ] && [ "$n" -gt "$at" ] ||
				{ echo "skipped_test: $1: no line, or out of order: ${line#+}"; exit 1; }
			at=$n
			;;
		-*)
			! printf '%s\n' "$out" | grep -qF -- "${line#-}" ||
				{ echo "skipped_test: $1: told: ${line#-}"; exit 1; }
			;;
		esac
	done
}

run "lint docs faults" <<'END'
+  lint: mandoc not found (Debian: mandoc): not run
+  docs, 2 cases: tmux & wine not found
+      Panes.test_a (line='murv 5;1 <in'), Panes.test_b
+  docs, 1 case: zsh not found
+      Shells.test_c (shell='zsh')
+Skipped in all: 1 of 3 suites, and 3 cases inside suites that ran (in 1 of them): this run is not the whole test suite.
-FAILED
END
run "faults end_to_end" <<'END'
+Nothing skipped: all 2 suites ran every case that applies to their build.
-FAILED
END
run "lint terminal faults dos windows" <<'END'
+FAILED: 3 of 5 suites, 1 of them timed out: terminal, dos (timed out), windows (not run: Fixture dependency failed). This run did not pass.
+  lint: mandoc not found (Debian: mandoc): not run
+Skipped in all: 1 of 5 suites, and 0 cases inside suites that ran (in 0 of them): this run is not the whole test suite.
END
run "faults terminal" <<'END'
+FAILED: 1 of 2 suites, 0 of them timed out: terminal. This run did not pass.
+Nothing skipped, and 1 of 2 suites failed.
-Nothing skipped: all
END
echo "skipped_test: ok"
