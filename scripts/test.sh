#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, in five stages:
#   1. the plain build (build/): the whole suite;
#   2. the Debian package built from that build and checked (lintian, the
#      desktop entry, the metainfo, the unpacked programs);
#   3. AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/, clang):
#      the whole suite again, leak checking on; any report fails the test;
#   4. the fuzz targets of that build, each for ZOR_FUZZ_SECONDS (20) seconds,
#      one per core at a time;
#   5. ThreadSanitizer (build-tsan/): the tests labelled "thread", those of
#      code that runs on more than one thread.
# Arguments go to the ctest calls of stages 1 and 3 (for example
# -R test_angles). With --quick as the first argument only stage 1 runs, for
# the development loop; the full command runs every stage. With
# --under-load (and --quick) the plain tests run beside a busy loop on every
# core instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
supp="$root/tests/sanitizers"
# Tests run side by side, each with a home of its own; many of them mostly
# wait for the network or a timer.
jobs=$(($(nproc) + 1))

stage() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  "$@"
  echo "== $name: done in $((SECONDS - start)) s"
}

# Checked builds optimise lightly and keep only line tables: enough for
# readable reports, at a fraction of the full debug information's build time.
checked_build() {
  local dir=$1
  shift
  CC=clang CXX=clang++ cmake -S "$root" -B "$root/$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" -DZOR_TOOLS=OFF "$@" >/dev/null
}

# The sanitizers' runtimes of this clang expect the address layout of kernels
# with less randomisation than some now use; without it they may fail to start.
fixed_layout() {
  setarch "$(uname -m)" -R "$@"
}

plain() {
  "$root/scripts/build.sh" --all
  (cd "$root/build" && ctest --output-on-failure --timeout 300 -j "$jobs" "$@")
}

package() {
  "$root/scripts/package.sh"
  "$root/scripts/check_package.sh"
}

address() {
  checked_build build-asan -DZOR_SANITIZE=address,undefined -DZOR_FUZZ=ON \
    -DZOR_FUZZ_SECONDS="${ZOR_FUZZ_SECONDS:-20}"
  cmake --build "$root/build-asan" --parallel "$(nproc)"
  # Allocation stacks by frame pointers: the few frames above an allocation
  # tell the toolkit's known leaks (see the suppression file); whole stacks
  # would make every allocation many times slower.
  (cd "$root/build-asan" &&
    ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1 \
    LSAN_OPTIONS="suppressions=$supp/lsan.supp" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    fixed_layout ctest --output-on-failure --timeout 900 -j "$jobs" -LE fuzz "$@")
}

fuzz() {
  (cd "$root/build-asan" &&
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    fixed_layout ctest --output-on-failure --timeout 300 -j "$(nproc)" -L fuzz)
}

# The tests labelled "thread" in tests/CMakeLists.txt: those whose code runs
# on more than one thread.
thread() {
  checked_build build-tsan -DZOR_SANITIZE=thread
  local thread_tests
  mapfile -t thread_tests < <(cd "$root/build-tsan" && ctest -N -L thread | sed -n 's/^ *Test *#[0-9]*: //p')
  cmake --build "$root/build-tsan" --parallel "$(nproc)" --target "${thread_tests[@]}"
  (cd "$root/build-tsan" &&
    TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$supp/tsan.supp" \
    fixed_layout ctest --output-on-failure --timeout 300 -j "$jobs" -L thread)
}

# The plain tests with every core kept busy by another program as well, as
# on a shared machine: no test may depend on how fast
# the machine is or how long a message stays on screen.
under_load() {
  "$root/scripts/build.sh" --all
  local busy=() core
  for ((core = 0; core < $(nproc); ++core)); do
    (while :; do :; done) &
    busy+=($!)
  done
  # shellcheck disable=SC2064
  trap "kill ${busy[*]} 2>/dev/null" EXIT
  (cd "$root/build" && ctest --output-on-failure --timeout 600 -j "$jobs" "$@")
  kill "${busy[@]}" 2>/dev/null
  trap - EXIT
}

quick=false
loaded=false
while [[ "${1:-}" == --quick || "${1:-}" == --under-load ]]; do
  [[ "$1" == --quick ]] && quick=true
  [[ "$1" == --under-load ]] && loaded=true
  shift
done

"$root/scripts/setup.sh" --tests
if $loaded; then
  stage "plain tests beside busy loops on every core" under_load "$@"
else
  stage "plain build and tests" plain "$@"
fi
$quick && exit 0
stage "Debian package" package
stage "AddressSanitizer and UndefinedBehaviorSanitizer" address "$@"
stage "fuzzing" fuzz
stage "ThreadSanitizer" thread
