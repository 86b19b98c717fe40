#!/usr/bin/env bash
# Installs what is needed, builds the browser and runs its main job through
# the launcher in the bundle tree: start-up, the default profile, then a page
# loaded headless through the shields (the bundled page, or the URL given)
# with EasyList and EasyPrivacy (or --filter-list=<path>, repeatable) as the
# default engine's lists, a line per request and the blocked count, and a
# clean shutdown. --headless without a URL or list loads nothing and stays up
# until SIGTERM or SIGINT. Without --user-data-dir the run uses the build's
# own user-data directory (out/default/user_data), started fresh. Extra
# arguments go to the browser; --v=1 prints what it did; --fingerprint-check
# then loads the bundled fingerprinting page on two sites (and in a private
# window with protection off) and prints each load's id.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
# Only what the run loads: the launcher and the framework (with its packs);
# the tests and benchmarks are the test command's.
tools/build.sh default talvex_launcher talvex_framework
app="out/default/Talvex Browser.app/Contents/MacOS/Talvex Browser"
has_user_data_dir=0
for arg in "$@"; do
  case "$arg" in --user-data-dir=*) has_user_data_dir=1 ;; esac
done
if [[ $has_user_data_dir == 0 ]]; then
  rm -rf out/default/user_data
fi
exec "$app" "$@"
