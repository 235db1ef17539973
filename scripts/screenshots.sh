#!/bin/sh
# Remakes docs/overview.png and docs/menu.png from the real program: started
# fresh in an empty folder on a virtual screen, the first-run wizard's offer
# declined, then with the menu open. Look at both before committing them.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--session" ]; then
  # Runs inside the virtual screen: $2 the program, $3 the docs folder.
  "$2" &
  pid=$!
  wid=""
  for _ in $(seq 50); do
    wid=$(xdotool search --name '^Vantrelo$' 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
    sleep 0.2
  done
  [ -n "$wid" ] || { kill "$pid"; echo "no window" >&2; exit 1; }
  sleep 2
  xdotool key Escape
  sleep 1
  import -window "$wid" "$3/overview.png"
  # The menu button stands at the left of the tool bar.
  xdotool mousemove --window "$wid" 16 20 click 1
  sleep 1
  import -window "$wid" "$3/menu.png"
  kill "$pid"
  exit 0
fi
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DVANTRELO_BENCHMARKS=OFF
cmake --build "$root/build" -j"${VANTRELO_JOBS:-$(nproc)}" --target vantrelo
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
xvfb-run -a -s "-screen 0 1280x1024x24" sh "$root/scripts/screenshots.sh" --session "$root/build/vantrelo" "$root/docs"
