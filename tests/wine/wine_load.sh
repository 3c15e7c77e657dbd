#!/bin/sh
# Runs the wine suites (windows, wine_terminal, docs) in COPIES build
# directories at once, ROUNDS times, as a busy CI machine may, to find what
# fails only under load; not run by make test. Each copy has its own wine
# prefix and server, removed at the end. The logs of each failed run stay
# in OUT_DIR. ARCH is the build's, x86_64 (the default), i686 or aarch64,
# as windows_test.sh takes it; aarch64's two suites run under
# arm64_wine.sh, with no docs suite, which runs the x86_64 murv.exe.
# usage: wine_load.sh SOURCE_DIR MURV COPIES ROUNDS OUT_DIR [ARCH]
set -eu
src=$(cd "$1" && pwd)
murv=$2
copies=$3
rounds=$4
out=$5
arch=${6-x86_64}
mkdir -p "$out"
# The Python suites' library.
export PYTHONPATH="$src/tests/suites"

# COMMAND as the build's suites run it: for aarch64 under the arm64 wine,
# fetched once for every copy before any starts.
as_built() {
	if [ "$arch" = aarch64 ]; then
		sh "$src/tests/wine/arm64_wine.sh" "$out/wine-arm64" "$@"
	else
		"$@"
	fi
}
if [ "$arch" = aarch64 ] && ! as_built true >"$out/wine-arm64.log" 2>&1; then
	cat "$out/wine-arm64.log"
	exit 1
fi

# One copy's run of the three suites, one after another as ctest runs them;
# its logs are kept only when a suite failed.
run_copy() {
	build=$out/copy$1/windows log=$out/round$2-copy$1
	failed=
	as_built sh "$src/tests/wine/windows_test.sh" "$arch" "$src" "$build" -DMURV_WERROR=ON \
		>"$log.windows" 2>&1 ||
		failed="$failed windows"
	as_built python3 "$src/tests/wine/wine_terminal_test.py" "$build/murv.exe" \
		>"$log.wine_terminal" 2>&1 ||
		failed="$failed wine_terminal"
	if [ "$arch" != aarch64 ]; then
		python3 "$src/tests/suites/docs_test.py" "$src" "$murv" "$build" "$out/copy$1/dos" \
			>"$log.docs" 2>&1 ||
			failed="$failed docs"
	fi
	if [ -n "$failed" ]; then
		echo "round $2, copy $1 failed:$failed (logs: $log.*)" >"$log.failed"
	else
		rm -f "$log".*
	fi
}

round=1
while [ "$round" -le "$rounds" ]; do
	copy=1
	while [ "$copy" -le "$copies" ]; do
		run_copy "$copy" "$round" &
		copy=$((copy + 1))
	done
	wait
	cat "$out"/round"$round"-copy*.failed 2>/dev/null || true
	round=$((round + 1))
done
# Each copy's folder holds a wine prefix of more than a GB.
rm -rf "$out"/copy* "$out/wine-arm64"
failed=$(find "$out" -name '*.failed' | wc -l)
echo "load: $failed of $((copies * rounds)) runs failed"
