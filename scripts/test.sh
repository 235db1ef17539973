#!/bin/sh
# Installs what is missing, builds and runs every test, and checks the
# install and the Debian package of that build; then builds and
# runs them once more under AddressSanitizer (leak detection on) and
# UndefinedBehaviorSanitizer (the tests that repeat for every language run here
# in German and the custom language only: the languages differ in texts, which
# the first pass checks; the tests that kill the program at each point of its
# work run in the first pass only: each kills and restarts the whole program
# dozens of times, an eighth of this pass's time on two cores, and what they
# check, the files a killed run leaves, no sanitizer sees),
# unless VANTRELO_SKIP_SANITIZERS=1; then fuzzes
# the readers of outside input for a short time (scripts/fuzz.sh).
# VANTRELO_JOBS sets the number of parallel jobs (default: every core).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# Unformatted code fails before anything is built.
sh "$root/scripts/check-format.sh"
# So does an include that reaches a layer above its own.
sh "$root/scripts/check-layers.sh"
export QT_QPA_PLATFORM=offscreen
# The tests make their working folders, databases and servers' files below
# TMPDIR and wait for every write to reach the disk; on a RAM-backed file
# system they wait for nothing (test_core ran in 65 s there, 149 s on disk).
# Nothing they check depends on the disk beneath (a full disk is a small
# tmpfs of their own). The servers' accounts must reach their folders in it.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  TMPDIR=$(mktemp -d /dev/shm/vantrelo-test.XXXXXX)
  chmod 755 "$TMPDIR"
  export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
fi
jobs=${VANTRELO_JOBS:-$(nproc)}
# No debug information in this pass, which saves compile time; a failure is
# looked into in the sanitizer pass, which keeps line tables. Both passes are
# built with clang: with its precompiled GoogleTest, Qt Test and widget
# headers a test file compiles in less than half of GCC's time (20.6 s
# against 9.4 s at -O2), and the test files are more than half of the build.
export CC=clang CXX=clang++
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DBUILD_TESTING=ON -DVANTRELO_BENCHMARKS=ON
cmake --build "$root/build" -j"$jobs"
ctest --test-dir "$root/build" --output-on-failure -j"$jobs" --timeout 300
sh "$root/scripts/bench-smoke.sh" "$root/build"
# The install, its validators and the Debian package (build/vantrelo_*.deb) with lintian.
sh "$root/scripts/check-package.sh" "$root/build"
if [ "${VANTRELO_SKIP_SANITIZERS:-0}" != 1 ]; then
  # -O1, as the sanitizers advise, so the tests run faster than at -O0; line
  # tables are all a report needs.
  cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DVANTRELO_SANITIZE=ON -DBUILD_TESTING=ON -DVANTRELO_BENCHMARKS=OFF
  cmake --build "$root/build-asan" -j"$jobs"
  # Only leaks of Qt's own are suppressed (scripts/lsan-suppressions.txt).
  ASAN_OPTIONS=detect_leaks=1 \
    LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0" \
    UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs" --timeout 600 \
      -E '^(AllLanguages/[^ ]*/(English|Spanish|Italian|Catalan)( |$)|KillTest\.)'
fi
# The readers of outside input under libFuzzer, a short fixed time each.
sh "$root/scripts/fuzz.sh"
