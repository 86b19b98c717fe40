#!/usr/bin/env bash
# Configures and builds one lane.
#   tools/build.sh [default|sanitize|fuzz] [ninja targets...]
# default builds into out/default. sanitize and fuzz share out/sanitize: its
# objects carry both the sanitizers and the fuzzers' coverage feedback, so
# the unit tests and the fuzz targets are compiled once. "sanitize" builds
# everything there; "fuzz" only the fuzz targets and what they link.
set -euo pipefail
cd "$(dirname "$0")/.."
lane="${1:-default}"; shift || true
case "$lane" in
  default)  dir=out/default; args=() ;;
  sanitize|fuzz)
    dir=out/sanitize
    args=(-DTALVEX_SANITIZE=ON -DTALVEX_FUZZ=ON -DTALVEX_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "unknown lane: $lane" >&2; exit 2 ;;
esac
# Paths relative to the checkout in ccache's keys, so a fresh clone elsewhere
# (CI) hits the cache that earlier builds filled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
# Configure every time (a second or two): new component directories and
# newly added source lists are only seen by a fresh configure.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${args[@]}" >/dev/null
targets=()
if [ "$lane" = fuzz ] && [ -f "$dir/fuzzers.txt" ]; then
  # Only the fuzzers (and what they link), not every library and test of the
  # tree; ninja options given by the caller still apply.
  has_target=0
  for a in "$@"; do case "$a" in -*) ;; *) has_target=1 ;; esac; done
  if [ "$has_target" = 0 ]; then
    while IFS='|' read -r name _; do
      [ -n "$name" ] && targets+=("$name")
    done < "$dir/fuzzers.txt"
  fi
fi
cmake --build "$dir" -- "$@" "${targets[@]}"
