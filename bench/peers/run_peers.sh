#!/usr/bin/env bash
# Compares the ad-block engine with two outside reference engines on the
# same lists (EasyList + EasyPrivacy) and the same generated request corpus,
# and prints the figures and ratios. The reference engines come from npm,
# pinned by package-lock.json, installed here into a scratch directory (not
# by tools/setup.sh and not by CI); they are run, never read.
#
#   bench/peers/run_peers.sh [scratch-dir]
#
# The request checks are timed in rounds (TALVEX_PEER_ROUNDS, 5 by default)
# that alternate which engine goes first, each engine's figures as the median
# of its rounds and each ratio as the median of the rounds' own ratios: on a
# shared machine the load moves between one engine's pass and the next.
#
# The timing thread of every engine runs on one CPU (TALVEX_PEER_CPU, the
# last one by default; "none" leaves them to the scheduler): on a virtual
# machine one CPU can run the same code at half the speed of another while
# its host core is shared, so engines timed on different CPUs are not
# compared alike. Node's own helper threads (collector, compiler) stay free.
set -euo pipefail
cd "$(dirname "$0")/../.."
scratch="${1:-$(mktemp -d -t talvex-bench-peers.XXXXXX)}"
mkdir -p "$scratch"

echo "== building the benchmark"
tools/build.sh default -j5 adblock_engine_bench adblock_cosmetic_bench adblock_request_corpus_tool >/dev/null

echo "== installing the reference engines into $scratch"
cp bench/peers/package.json bench/peers/package-lock.json bench/peers/run_peers.mjs "$scratch/"
(cd "$scratch" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null)

echo "== generating the request corpus"
out/default/bench/adblock_request_corpus "$scratch/lists.txt" >"$scratch/corpus.jsonl"

echo "== running the engine's build and load benchmarks"
# Each build in a fresh process, as each peer's memory is measured.
out/default/bench/adblock_engine_bench --benchmark_filter='BM_BuildEngine/' \
  --benchmark_format=json --benchmark_out="$scratch/talvex.json" >/dev/null
out/default/bench/adblock_engine_bench --benchmark_filter='BM_BuildEngineWithCosmetic' \
  --benchmark_format=json --benchmark_out="$scratch/talvex_cosmetic.json" >/dev/null

out/default/bench/adblock_cosmetic_bench --benchmark_filter='BM_Load' --benchmark_repetitions=5 \
  --benchmark_format=json --benchmark_out="$scratch/talvex_load.json" >/dev/null

echo "== running the reference engines, and the request checks in rounds"
cpu="${TALVEX_PEER_CPU:-$(($(nproc) - 1))}"
if [ "$cpu" != "none" ] && ! taskset -c "$cpu" true 2>/dev/null; then
  echo "(CPU $cpu is not available: the engines are left to the scheduler)"
  cpu=none
fi
TALVEX_PEER_CPU="$cpu" node --expose-gc "$scratch/run_peers.mjs" "$scratch/lists.txt" "$scratch/corpus.jsonl" \
  "$scratch/talvex.json:$scratch/talvex_cosmetic.json" "$scratch/talvex_load.json" \
  "$PWD/out/default/bench/adblock_engine_bench" \
  "${TALVEX_PEER_ROUNDS:-5}"
