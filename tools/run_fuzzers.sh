#!/usr/bin/env bash
# Runs every fuzz target of a build (out/sanitize, see tools/build.sh fuzz)
# for a fixed number of runs over its committed seed corpus (a fixed count,
# not a time limit, so CI stays deterministic). A crash, a sanitizer report,
# a leak or an input that takes longer than the per-input time limit fails
# the run; the input that did it is kept under <build>/fuzz_artifacts/.
set -euo pipefail
build="${1:-out/sanitize}"
runs="${TALVEX_FUZZ_RUNS:-2000}"
# Targets each of whose inputs loads and runs a whole page take a quarter of
# a second per input under the sanitizers, far longer than the others: they
# get fewer runs, so the lane stays within minutes.
declare -A slow_runs=([script_api_fuzzer]=400)
# The longest input each target is given: what its parser really takes, so
# that the inputs that matter can be found. Patterns are refused past 4 KiB
# (twice that tries both sides of the limit, and canonical forms that grow
# past it); preference files, URLs, JSON, list and store files, engine
# images, update replies, appcasts and icons run far longer than 4 KiB.
declare -A max_len=(
  [content_settings_pattern_fuzzer]=8192
  [zelko_content_settings_pref_provider_fuzzer]=65536
  [gurl_fuzzer]=65536
  [json_reader_fuzzer]=65536
  [serialized_engine_fuzzer]=65536
  [engine_image_fuzzer]=65536
  [v4_store_file_fuzzer]=65536
  [v4_update_response_fuzzer]=65536
  [hash_prefix_map_fuzzer]=65536
  [protocol_parser_fuzzer]=65536
  [su_appcast_fuzzer]=65536
  [crx_verifier_fuzzer]=65536
  [ico_codec_fuzzer]=65536
  [http_response_headers_fuzzer]=16384
  [import_map_fuzzer]=16384
  [tx_storage_reader_fuzzer]=65536
  [ipfs_json_parser_fuzzer]=65536
)
# Targets whose values live in the script engine's own heap, which the leak
# checker does not read: every table an engine object holds looks leaked to
# it (they are freed by the engine's collector, checked by the engine's own
# tests), so these run without the leak check; every other report stands.
declare -A no_leak_check=([structured_serialization_fuzzer]=1)
artifacts="$build/fuzz_artifacts"
mkdir -p "$artifacts"
status=0
count=0
while IFS='|' read -r name corpus; do
  [ -n "$name" ] || continue
  count=$((count+1))
  work="$(mktemp -d)"
  seeds=()
  if [ -d "$corpus" ]; then seeds=("$corpus"); else echo "fuzz $name: no seed corpus at $corpus"; fi
  start=$SECONDS
  # New inputs go to a scratch directory; the committed corpus stays as it
  # is. Standard input is closed so that no target can eat the list above.
  target_runs="${slow_runs[$name]:-$runs}"
  if [ -n "${TALVEX_FUZZ_RUNS:-}" ]; then target_runs="$runs"; fi
  detect_leaks=1
  if [ -n "${no_leak_check[$name]:-}" ]; then detect_leaks=0; fi
  if ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=$detect_leaks" \
       "$build/fuzzers/$name" -runs="$target_runs" -seed=1 -max_len="${max_len[$name]:-4096}" -timeout=25 \
       -detect_leaks="$detect_leaks" \
       -artifact_prefix="$artifacts/$name-" "$work" "${seeds[@]}" \
       </dev/null >"$work.log" 2>&1; then
    echo "fuzz $name: ok ($((SECONDS-start))s)"
  else
    echo "fuzz $name: FAILED"; tail -40 "$work.log"; status=1
  fi
  rm -rf "$work" "$work.log"
done < "$build/fuzzers.txt"
echo "fuzz targets run: $count"
exit $status
