#!/bin/sh
# Installs what is missing, builds and starts the program in its own
# working folder (the program keeps its files in the current directory).
# The program alone needs none of the test libraries.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# The compiler of scripts/test.sh, which builds in the same folder.
export CC=clang CXX=clang++
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DVANTRELO_BENCHMARKS=OFF
cmake --build "$root/build" -j"${VANTRELO_JOBS:-$(nproc)}" --target vantrelo
mkdir -p "$root/run"
cd "$root/run"
exec "$root/build/vantrelo" "$@"
