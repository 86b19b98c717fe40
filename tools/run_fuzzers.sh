#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a fixed number of runs over its
# committed seed corpus (a fixed count, not a time limit, so CI stays
# deterministic).
set -euo pipefail
build="${1:-out/fuzz}"
runs="${TALVEX_FUZZ_RUNS:-2000}"
status=0
while IFS='|' read -r name corpus; do
  [ -n "$name" ] || continue
  work="$(mktemp -d)"
  seeds=()
  if [ -d "$corpus" ]; then seeds=("$corpus"); fi
  # New inputs go to a scratch directory; the committed corpus stays as it is.
  if "$build/fuzzers/$name" -runs="$runs" -seed=1 -max_len=4096 "$work" "${seeds[@]}" \
       >"$work.log" 2>&1; then
    echo "fuzz $name: ok"
  else
    echo "fuzz $name: FAILED"; tail -40 "$work.log"; status=1
  fi
  rm -rf "$work" "$work.log"
done < "$build/fuzzers.txt"
exit $status
