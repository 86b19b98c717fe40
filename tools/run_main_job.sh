#!/usr/bin/env bash
# Installs what is needed, builds the browser and runs its main job through
# the launcher in the bundle tree: start-up, the default profile, and a clean
# shutdown once the main loop has nothing to run (with --headless it stays up
# until SIGTERM or SIGINT). Without --user-data-dir the run uses the build's
# own user-data directory (out/default/user_data), started fresh. Extra
# arguments go to the browser; --v=1 prints what it did.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
tools/build.sh default
app="out/default/Talvex Browser.app/Contents/MacOS/Talvex Browser"
has_user_data_dir=0
for arg in "$@"; do
  case "$arg" in --user-data-dir=*) has_user_data_dir=1 ;; esac
done
if [[ $has_user_data_dir == 0 ]]; then
  rm -rf out/default/user_data
fi
exec "$app" "$@"
