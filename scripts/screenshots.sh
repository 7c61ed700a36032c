#!/usr/bin/env bash
# Makes the screenshots of docs/screenshots/ from the running program: on a
# virtual X display (Xvfb), with the telescope simulator, the sample list of
# bright stars loaded and the telescope pointed at one of them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --screenshots
"$root/scripts/build.sh"
cmake --build "$root/build" --parallel "$(nproc)" --target zor_screenshots
mkdir -p "$root/docs/screenshots"
cd "$root/build/bin"
HOME=$(mktemp -d) LANG=C.UTF-8 LC_ALL=C.UTF-8 \
  xvfb-run --auto-servernum --server-args="-screen 0 1600x1000x24" \
  ./zor_screenshots "$root/docs/screenshots" "$root/examples/bright_stars.lst"
