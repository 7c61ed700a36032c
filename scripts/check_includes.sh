#!/usr/bin/env bash
# The direction of the code's dependencies, checked: every project include of
# the program's code goes to its own layer or one below it.
#   0 base/                 utilities
#   1 astro/                coordinates, time, the site
#   2 the rest of the core  (the zor_core files of plan/, list/, tcs/, app/)
#   3 gui/                  helpers every window uses
#   4 list/                 the list window
#   5 sky/                  the sky view, which follows the list
#   6 plan/                 the visibility and Tonight windows, which follow both
#   7 doc/                  help and about
#   8 app/                  the main window, with its members that the layout
#                           puts in tcs/ and doc/ (zor_obj_list_*.cpp)
# The simulator, the fuzz targets and bench_visibility may include the core only.
# With --list, prints every include that crosses folders, with the layers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

core_files=$(sed -n '/^add_library(zor_core STATIC/,/^)/p' CMakeLists.txt | tr ' ' '\n' | grep -E '\.(h|cpp)$')

layer() {
  local file=$1
  if grep -qxF "$file" <<<"$core_files"; then
    case $file in
      base/*) echo 0 ;;
      astro/*) echo 1 ;;
      *) echo 2 ;;
    esac
    return
  fi
  case $file in
    */zor_obj_list*) echo 8 ;;
    gui/*) echo 3 ;;
    list/*) echo 4 ;;
    sky/*) echo 5 ;;
    plan/*) echo 6 ;;
    doc/*) echo 7 ;;
    app/*) echo 8 ;;
    # Programs beside the program: the core is all they may use.
    sim/* | fuzz/* | bench/bench_visibility.cpp) echo 2 ;;
    *) echo 9 ;;
  esac
}

list_all=false
[[ "${1:-}" == "--list" ]] && list_all=true
faults=0
while IFS= read -r file; do
  from=$(layer "$file")
  [[ $from == 9 ]] && continue
  while IFS= read -r included; do
    [[ $included == */* && -f $included ]] || continue
    to=$(layer "$included")
    if $list_all && [[ ${file%%/*} != "${included%%/*}" ]]; then
      echo "$file ($from) -> $included ($to)"
    fi
    if ((to > from)); then
      echo "upward include: $file (layer $from) includes $included (layer $to)" >&2
      faults=$((faults + 1))
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find base astro plan list tcs gui sky doc app sim fuzz bench \( -name '*.h' -o -name '*.cpp' \) | sort)

if ((faults)); then
  echo "$faults upward includes" >&2
  exit 1
fi
$list_all || echo "include layers: no upward include"
