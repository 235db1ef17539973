#!/bin/sh
# Builds the fuzz targets of fuzz/ with clang (libFuzzer, ASan, UBSan) in
# build-fuzz/ and runs each on its seed corpus for a short fixed time;
# fails on the first finding (crash, sanitizer report, leak, timeout).
# VANTRELO_FUZZ_SECONDS sets the time per target (default 20); a finding's
# input is kept in build-fuzz/findings/. New inputs that reach new code go
# to build-fuzz/corpus/, never into the committed corpus.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${VANTRELO_FUZZ_SECONDS:-20}
build="$root/build-fuzz"
# -O1 with line tables: builds in half the time of -O2 and still names
# file and line in every report.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" \
  -DVANTRELO_FUZZ=ON -DVANTRELO_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
mkdir -p "$build/findings"
for target in "$build"/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name=$(basename "$target")
  mkdir -p "$build/corpus/$name"
  echo "fuzzing $name for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  QT_QPA_PLATFORM=offscreen \
    "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/findings/$name-" "$build/corpus/$name" "$root/fuzz/corpus/$name" \
      >"$build/$name.log" 2>&1 || { tail -n 60 "$build/$name.log"; echo "fuzz finding in $name" >&2; exit 1; }
  grep -E '^stat::number_of_executed_units' "$build/$name.log" || true
done
