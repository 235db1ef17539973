#!/bin/sh
# Installs what is missing, builds and runs every test; then builds and
# runs them once more under AddressSanitizer and UndefinedBehaviorSanitizer.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# Unformatted code fails before anything is built.
sh "$root/scripts/check-format.sh"
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j"$jobs"
ctest --test-dir "$root/build" --output-on-failure -j"$jobs" --timeout 300
sh "$root/scripts/bench-smoke.sh" "$root/build"
if [ "${VANTRELO_SKIP_SANITIZERS:-0}" != 1 ]; then
  cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DVANTRELO_SANITIZE=ON -DVANTRELO_BENCHMARKS=OFF
  cmake --build "$root/build-asan" -j"$jobs"
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs" --timeout 600
fi
