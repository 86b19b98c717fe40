#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test lane:
#   1. the normal build and its unit tests,
#   2. the AddressSanitizer + UndefinedBehaviorSanitizer build and its unit tests,
#   3. the libFuzzer build, each fuzz target over its seed corpus.
# Any failure fails the whole run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
# Outside reference implementations that the wallet's and IPFS cross-check tests run
# (pinned by package-lock.json); without npm those tests skip and say so.
for reference_js in components/talvex_wallet/test/js components/ipfs/test/js; do
  if command -v npm >/dev/null 2>&1 && [ -f "$reference_js/package-lock.json" ]; then
    (cd "$reference_js" && npm ci --no-audit --no-fund --silent) ||
      echo "setup: npm ci failed in $reference_js; its cross-checks will skip"
  fi
done
# Every outside program a test needs is installed above: a test that finds
# one missing fails here instead of skipping.
export TALVEX_REQUIRE_TEST_TOOLS=1
jobs="$(nproc)"
lanes="${TALVEX_LANES:-default sanitize fuzz}"
passed=0; failed=0
for lane in $lanes; do
  start=$SECONDS
  if [ "$lane" != default ]; then
    # Sanitizer reports end the process with a stack; leaks are checked at exit.
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export ASAN_OPTIONS="detect_leaks=1"
    export LSAN_OPTIONS="suppressions=$PWD/tools/lsan_suppressions.txt:print_suppressions=0"
  fi
  echo "== lane $lane: build"
  tools/build.sh "$lane"
  if [ "$lane" = fuzz ]; then
    echo "== lane fuzz: run"
    if tools/run_fuzzers.sh out/fuzz; then passed=$((passed+1)); else failed=$((failed+1)); fi
  else
    echo "== lane $lane: test"
    if ctest --test-dir "out/$lane" -j"$jobs" --output-on-failure; then
      passed=$((passed+1)); else failed=$((failed+1)); fi
  fi
  echo "== lane $lane: $((SECONDS-start))s"
done
echo "lanes: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
