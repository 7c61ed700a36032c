#!/usr/bin/env bash
# Installs what is missing, builds, starts the telescope simulator in the
# background on its default port and then the program. The simulator stops
# when the program ends; its log is build/zor_tcs_sim.log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
"$root/build/bin/zor_tcs_sim" > "$root/build/zor_tcs_sim.log" 2>&1 &
sim_pid=$!
trap 'kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true' EXIT
"$root/build/bin/ZOR_Obj_List" "$@"
