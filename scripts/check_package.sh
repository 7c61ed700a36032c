#!/usr/bin/env bash
# Checks a built package (default: the one in build/): lintian reports no
# error, the desktop entry and the AppStream metainfo validate, and the
# package unpacked into a temporary root (nothing is installed system-wide)
# works there: the program, started through its /usr/bin link without a
# display, starts and stops and finds its manual, translation and settings
# beside itself, and the simulator answers a state request.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deb=${1:-$(ls "$root"/build/zor-obj-list_*.deb)}

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "-- lintian"
# Warnings and notes are listed but pass (see the README); an error fails.
lintian_ok=true
lintian --fail-on error --display-info "$deb" > "$work/lintian.log" 2>&1 || lintian_ok=false
grep -v '^running with root privileges' "$work/lintian.log" || true
$lintian_ok || { echo "lintian reports errors"; exit 1; }
dpkg-deb -x "$deb" "$work/root"
usr=$work/root/usr

echo "-- desktop entry and metainfo"
# Hints too: each is something a menu shows wrongly.
validation=$(desktop-file-validate "$usr/share/applications/org.zor.ZOR_Obj_List.desktop" 2>&1)
if [[ -n "$validation" ]]; then
  echo "$validation" >&2
  exit 1
fi
appstreamcli validate --no-net "$usr/share/metainfo/org.zor.ZOR_Obj_List.metainfo.xml"

# Waits until a file holds a line matching a pattern.
wait_for() {
  local file=$1 pattern=$2
  for _ in $(seq 100); do
    grep -q -- "$pattern" "$file" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "no line <$pattern> in $file:"
  cat "$file"
  return 1
}

echo "-- the unpacked simulator"
"$usr/bin/zor_tcs_sim" --port 0 > "$work/sim.log" 2>&1 &
pids+=($!)
wait_for "$work/sim.log" "listening on 127.0.0.1:"
port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/sim.log")
exec 3<>"/dev/tcp/127.0.0.1/$port"
printf 'GET /tcs/ctrl/zor_get.cgi?Pass=obs HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' >&3
reply=$(cat <&3)
exec 3<&-
grep -q '^State=Ok' <<<"${reply//$'\r'/}" || { echo "no state from the simulator:"; echo "$reply"; exit 1; }
echo "state reply: $(grep -m1 '^TelMode' <<<"${reply//$'\r'/}")"

echo "-- the unpacked program"
mkdir -p "$work/home"
HOME=$work/home XDG_CONFIG_HOME=$work/home/.config QT_QPA_PLATFORM=offscreen LANG=ru_RU.UTF-8 LC_ALL= \
  "$usr/bin/ZOR_Obj_List" > "$work/program.out" 2> "$work/program.err" &
program=$!
pids+=("$program")
wait_for "$work/program.out" "^ZOR_Obj_List start "
kill -TERM "$program"
wait "$program"
wait_for "$work/program.out" "^ZOR_Obj_List stop "
# The program looks for its manual and settings beside its own executable;
# nothing of it exists outside the temporary root, so a missing one shows.
if grep -E "Can't find|Can't read|Settings file not found" "$work/program.out" "$work/program.err"; then
  echo "the program misses a file beside it"
  exit 1
fi
# The translation it loads from there on the language switch holds the texts.
lib=$usr/lib/ZOR_Obj_List
lconvert -i "$lib/ZOR_Obj_List_ru_RU.qm" -o "$work/ru.ts"
grep -q "<translation>Ночной режим</translation>" "$work/ru.ts" ||
  { echo "no Russian texts in $lib/ZOR_Obj_List_ru_RU.qm"; exit 1; }
echo "package checked: $deb"
