#!/usr/bin/env bash
# Measures a cold build of the default lane without the compiler cache:
#   tools/measure_build.sh [-jN] [ninja targets...]
# Builds into out/measure (emptied first), then prints the wall time, the
# compile CPU (user + system) of all units, the ten slowest units and every
# unit over 30 s of CPU.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=out/measure
rm -rf "$dir"
mkdir -p "$dir"
log="$PWD/$dir/compile_times.txt"
: >"$log"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_C_COMPILER_LAUNCHER=$PWD/tools/compile_timer.sh;$log" \
  "-DCMAKE_CXX_COMPILER_LAUNCHER=$PWD/tools/compile_timer.sh;$log" >/dev/null
start=$SECONDS
cmake --build "$dir" -- "$@"
wall=$((SECONDS - start))
awk -v wall="$wall" '
  { cpu += $1 + $2; n++ }
  END { printf "wall %d s; %d units; compile CPU %.0f s\n", wall, n, cpu }' "$log"
echo "ten slowest units (CPU s, wall s):"
awk '{ printf "%8.1f %8.1f %s\n", $1 + $2, $3, $4 }' "$log" | sort -rn | head -10
echo "units over 30 s of CPU: $(awk '$1 + $2 > 30' "$log" | wc -l)"
