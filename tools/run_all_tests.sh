#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test lane:
#   1. the normal build and its unit tests,
#   2. the AddressSanitizer + UndefinedBehaviorSanitizer build and its unit tests,
#   3. the libFuzzer targets (built in the sanitizer lane's tree), each over
#      its seed corpus.
# Any failure fails the whole run.
#
# The lanes overlap: the builds run one after another in the background, and
# each lane's tests start once its own build is done and the lane before it
# has finished testing (the fuzz targets, one at a time, need not wait), so
# that one build and one lane's unit tests share the machine at a time. Each
# step's output goes to out/ci_logs/ and is printed when the step ends.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
logs=out/ci_logs
rm -rf "$logs"
mkdir -p "$logs"

# Outside reference implementations that the wallet's, IPFS, renderer and fingerprinting tests run
# (pinned by package-lock.json). The tests that need them fail here without
# them (TALVEX_REQUIRE_TEST_TOOLS below), and so does a failed install. They
# install while the first lane builds. A checkout whose packages already match
# its lock file keeps them; a fresh one takes them from the machine's cache of
# installed trees (hard links, keyed by the lock file) when an earlier run left
# one there, and leaves its own there otherwise.
npm_tree_cache="${TALVEX_NPM_TREE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/talvex/node_modules}"
install_reference_packages() {
  local dir="$1"
  local stamp="$dir/node_modules/.installed-lock-sha256"
  local lock_hash
  lock_hash="$(sha256sum "$dir/package-lock.json" | cut -d' ' -f1)"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$lock_hash" ]; then
    echo "setup: $dir: packages match the lock file"
    return 0
  fi
  local slug="${dir//\//_}"
  local cached="$npm_tree_cache/$slug-$lock_hash"
  if [ -f "$cached/node_modules/.installed-lock-sha256" ]; then
    rm -rf "$dir/node_modules"
    if cp -al "$cached/node_modules" "$dir/node_modules"; then
      echo "setup: $dir: packages from the cache of installed trees"
      return 0
    fi
    rm -rf "$dir/node_modules"
  fi
  if ! (cd "$dir" && npm ci --no-audit --no-fund --silent); then
    echo "setup: npm ci failed in $dir"
    return 1
  fi
  echo "$lock_hash" >"$stamp"
  # Into the cache, replacing this directory's older trees; a failure here
  # only costs the next fresh checkout an install.
  local staging="$npm_tree_cache/.staging-$slug-$$"
  mkdir -p "$npm_tree_cache" &&
    rm -rf "$staging" &&
    mkdir "$staging" &&
    cp -al "$dir/node_modules" "$staging/node_modules" &&
    find "$npm_tree_cache" -mindepth 1 -maxdepth 1 -name "$slug-*" -exec rm -rf {} + &&
    mv -T "$staging" "$cached" ||
    rm -rf "$staging"
}
npm_pids=()
npm_failed=0
for reference_js in components/talvex_wallet/test/js components/ipfs/test/js platform/renderer/test/js \
    browser/test/fingerprinting/js; do
  [ -f "$reference_js/package-lock.json" ] || continue
  if ! command -v npm >/dev/null 2>&1; then
    echo "setup: npm is missing: the packages of $reference_js cannot be installed"
    npm_failed=1
    continue
  fi
  install_reference_packages "$reference_js" >"$logs/npm.${reference_js//\//_}.log" 2>&1 &
  npm_pids+=($!)
done

# Every outside program a test needs is installed above: a test that finds
# one missing fails here instead of skipping.
export TALVEX_REQUIRE_TEST_TOOLS=1
jobs="$(nproc)"
lanes="${TALVEX_LANES:-default sanitize fuzz}"
run_start=$SECONDS

# The fuzz targets are built in the sanitizer lane's tree (tools/build.sh):
# with that lane in the run, its build serves both.
build_of() {
  if [ "$1" = fuzz ] && [[ " $lanes " == *" sanitize "* ]]; then
    echo sanitize
  else
    echo "$1"
  fi
}

# The builds, in lane order. Each leaves <lane>.built (with its time) or
# <lane>.build_failed.
# Every build but the first runs beside a lane's tests, at a lower priority:
# the tests, some of them bound in real time, come first.
(
  priority=()
  for lane in $lanes; do
    [ "$(build_of "$lane")" = "$lane" ] || continue
    start=$SECONDS
    if "${priority[@]}" tools/build.sh "$lane" >"$logs/$lane.build.log" 2>&1; then
      echo "$((SECONDS-start))" >"$logs/$lane.built"
    else
      # What the machine had left when the build stopped: a link killed for
      # want of memory or disk says little of itself.
      { echo "== memory and disk when the build stopped"; free -m; df -h .; } >>"$logs/$lane.build.log" 2>&1 || true
      echo "$((SECONDS-start))" >"$logs/$lane.build_failed"
    fi
    priority=(nice -n 10)
  done
) &
builder=$!

# Waits for the lane's build; true when it built.
wait_for_build() {
  local lane
  lane="$(build_of "$1")"
  while [ ! -f "$logs/$lane.built" ] && [ ! -f "$logs/$lane.build_failed" ]; do
    if ! kill -0 "$builder" 2>/dev/null && [ ! -f "$logs/$lane.built" ] &&
       [ ! -f "$logs/$lane.build_failed" ]; then
      return 1
    fi
    sleep 1
  done
  [ -f "$logs/$lane.built" ]
}

# Runs a lane's tests with the sanitizers' options where they apply.
run_lane_tests() {
  local lane="$1"
  if [ "$lane" = default ]; then
    ctest --test-dir "out/$lane" -j"$jobs" --output-on-failure
    return
  fi
  # Sanitizer reports end the process with a stack; leaks are checked at exit.
  # The leak checker's walk of glibc's dynamic thread-local blocks crashes
  # its tracer in a browser that loaded libraries with such blocks (seen on
  # a start after an unclean exit): it does not track them.
  local sanitizer_env=(
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    ASAN_OPTIONS="detect_leaks=1:intercept_tls_get_addr=0"
    LSAN_OPTIONS="suppressions=$PWD/tools/lsan_suppressions.txt:print_suppressions=0")
  if [ "$lane" = fuzz ]; then
    env "${sanitizer_env[@]}" nice -n 10 tools/run_fuzzers.sh out/sanitize
  else
    env "${sanitizer_env[@]}" ctest --test-dir "out/$lane" -j"$jobs" --output-on-failure
  fi
}

# One lane: waits for its build, then runs its tests. Prints the lane's
# report and returns its result.
run_lane() {
  local lane="$1" start result
  local build
  build="$(build_of "$lane")"
  if wait_for_build "$lane"; then
    echo "== lane $lane: build ($(cat "$logs/$build.built")s$([ "$build" = "$lane" ] || echo ", the $build lane's"))"
    # Warnings and errors only; the whole build log is in $logs.
    if [ "$build" = "$lane" ]; then
      grep -E "warning:|error:|FAILED" "$logs/$lane.build.log" | head -40 || true
    fi
  else
    echo "== lane $lane: build FAILED"
    # The errors first, each cut short: a failed link's command line alone
    # is longer than a report has room for.
    grep -E "error:|Error|Killed|No space|FAILED:|undefined|signal" "$logs/$build.build.log" | cut -c1-400 | head -40 || true
    echo "== the build log's end"
    tail -40 "$logs/$build.build.log" | cut -c1-400
    return 1
  fi
  start=$SECONDS
  if run_lane_tests "$lane" >"$logs/$lane.test.log" 2>&1; then
    result=passed
    grep -E "tests passed|Total Test time|fuzz targets run" "$logs/$lane.test.log" || true
  else
    result=FAILED
    cat "$logs/$lane.test.log"
  fi
  echo "== lane $lane: test $result ($((SECONDS-start))s; $((SECONDS-run_start))s since the builds began)"
  [ "$result" = passed ]
}

# The fuzz lane runs one target at a time: it goes beside the unit tests of
# the lanes before it. The unit-test lanes take turns.
for pid in "${npm_pids[@]}"; do wait "$pid" || npm_failed=1; done
cat "$logs"/npm.*.log 2>/dev/null || true
passed=0; failed=0
# A failed install is a failed run, whatever the lanes say.
if [ "$npm_failed" != 0 ]; then
  echo "== setup: installing the reference packages FAILED"
  failed=$((failed+1))
fi
fuzz_runner=""
for lane in $lanes; do
  if [ "$lane" = fuzz ]; then
    run_lane fuzz >"$logs/fuzz.report" 2>&1 &
    fuzz_runner=$!
  fi
done
for lane in $lanes; do
  if [ "$lane" = fuzz ]; then
    continue
  elif run_lane "$lane"; then
    passed=$((passed+1))
  else
    failed=$((failed+1))
  fi
done
if [ -n "$fuzz_runner" ]; then
  if wait "$fuzz_runner"; then passed=$((passed+1)); else failed=$((failed+1)); fi
  cat "$logs/fuzz.report"
fi
wait "$builder" || true
echo "lanes: $passed passed, $failed failed ($((SECONDS-run_start))s)"
# A reader of only the last lines of a failed run still sees why: the
# failing assertions and sanitizer summaries of every lane, briefly.
if [ "$failed" -ne 0 ]; then
  for log in "$logs"/*.test.log; do
    digest="$(grep -E -m 40 ': Failure$|^Expected|^  Actual|^Which is|^Value of|^  Which is|\[  FAILED  \]|ERROR: [A-Za-z]+Sanitizer|^SUMMARY: |runtime error:|Check failed|\[FATAL:|^\*\*\* fatal signal|Exception: SegFault|timed out|Timeout' "$log" | cut -c1-300 || true)"
    if [ -n "$digest" ]; then printf '== why, from %s\n%s\n' "$(basename "$log")" "$digest"; fi
  done
fi
[ "$failed" -eq 0 ]
