#!/usr/bin/env bash
# Configures build/ and builds what running needs: the program with its
# translations and data, and the telescope simulator (all in build/bin).
# With --all also the tests and benchmarks.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
targets=(--target ZOR_Obj_List zor_tcs_sim)
[[ "${1:-}" == "--all" ]] && targets=()
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build "$root/build" --parallel "$(nproc)" "${targets[@]}"
