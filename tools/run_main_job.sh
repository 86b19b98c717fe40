#!/usr/bin/env bash
# Installs what is needed, builds the browser and runs its main job through
# the launcher in the bundle tree. Extra arguments go to the browser.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
tools/build.sh default
app="out/default/Talvex Browser.app/Contents/MacOS/Talvex Browser"
exec "$app" "$@"
