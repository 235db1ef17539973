#!/bin/sh
# A quick run of the logbook benchmarks on small logbooks (1,000 and 10,000
# lines, one iteration each): a check that they still build and run, not a
# measurement. The figures in the README come from the full run (see there).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
bench="${1:-$root/build}/bench/vantrelo_bench"
if [ ! -x "$bench" ]; then
  echo "bench-smoke: $bench was not built (VANTRELO_BENCHMARKS=OFF), nothing to run"
  exit 0
fi
VANTRELO_BENCH_LINES=1000,10000 VANTRELO_BENCH_MONTH_LINES=1000 VANTRELO_BENCH_PILOTS=200 VANTRELO_BENCH_QUICK=1 \
  QT_QPA_PLATFORM=offscreen "$bench" --benchmark_filter='^Logbook/'
