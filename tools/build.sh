#!/usr/bin/env bash
# Configures and builds one lane into out/<lane>.
#   tools/build.sh [default|sanitize|fuzz] [ninja targets...]
set -euo pipefail
cd "$(dirname "$0")/.."
lane="${1:-default}"; shift || true
case "$lane" in
  default)  args=() ;;
  sanitize) args=(-DTALVEX_SANITIZE=ON -DTALVEX_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  fuzz)     args=(-DTALVEX_FUZZ=ON -DTALVEX_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "unknown lane: $lane" >&2; exit 2 ;;
esac
# Paths relative to the checkout in ccache's keys, so a fresh clone elsewhere
# (CI) hits the cache that earlier builds filled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
# Configure every time (a second or two): new component directories and
# newly added source lists are only seen by a fresh configure.
cmake -S . -B "out/$lane" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${args[@]}" >/dev/null
cmake --build "out/$lane" -- "$@"
