#!/bin/sh
# Remakes the pictures in docs/ from the real program on a virtual screen.
# First started fresh in an empty folder: the first-run wizard's offer
# declined, then with the menu open (overview.png, menu.png). Then over a
# club's logbook (two sites, three pilots, three models, two lines of
# today) in a window of 480 x 1000: the signature page with a signature
# drawn, which is then stored with the pilot, the entry page of a check-in
# carrying it, the site page, and the timer tab with a timed entry running
# (signature.png, entry.png, site.png, timer.png).
# Last, at 200 % on the same screen of 1280 x 1024: the wizard of a first
# start on its pilot step, then over the club's logbook the overview and
# the entry page of a check-in (scale2-wizard.png, scale2-overview.png,
# scale2-entry.png).
# The clicks go to fixed places of that window; look at every picture
# before committing it.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)

# The running program's window; waits until it is there.
find_window() {
  wid=""
  for _ in $(seq 50); do
    wid=$(xdotool search --name '^Vantrelo$' 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
    sleep 0.2
  done
  [ -n "$wid" ] || { kill "$pid"; echo "no window" >&2; exit 1; }
}
click() {
  xdotool mousemove --window "$wid" "$1" "$2" click 1
  sleep 1
}

# A club's master data and two lines of today in the logbook that the
# first start made.
seed() {
  today=$(date +%Y-%m-%d)
  berg="Modellflugplatz Berg, Am Flugfeld 3, 83700, Rottach"
  sqlite3 Vantrelo.db <<SQL
insert into tbOrte (Bezeichnung, Strasse, Plz, Ort, Latitude, Longitude) values
  ('Modellflugplatz Berg', 'Am Flugfeld 3', '83700', 'Rottach', 47.6861, 11.7711),
  ('Segelfluggelände Tal', '', '83703', 'Gmund', null, null);
insert into tbSteuerer (Name, VorName, hatSchulungsnachweis) values
  ('Meier', 'Anna', 1), ('Huber', 'Bernd', 0), ('Özdemir', 'Can', 1);
insert into tbFlugmodelle (Bezeichnung, ModellTypCodes, MotorTypCodes, GewichtsKlasse, Frequenz, Kanal,
  Registriernummer) values
  ('Piper J-3 Cub', '0', '1', 3, 0, '7', 'D-MXYZ'), ('Ka 8', '1', '0', 2, 0, '', ''), ('Blade 230', '2', '1', 1, 0, '', '');
insert into tbVantrelo (SteuererID, ModellID, OrtID, PilotenName, Start, Ende, Modellbezeichnung, ModellTypCodes,
  MotorTypCodes, Gewichtsklassen, Aufstiegsort, FrequenzCodes, Kanal, Notizen, istFlugleiter, hatSchulungsnachweis)
values
  (2, -1, 1, 'Huber, Bernd', '$today 08:45:00.000', '1899-12-30 00:00:00.000', 'Flugleiter', '', '', '', '$berg',
   '', '', '', 1, 0),
  (3, 2, 1, 'Özdemir, Can', '$today 09:10:00.000', '$today 10:05:00.000', 'Ka 8', '1', '0', '2', '$berg', '0', '',
   '', 0, 1);
SQL
  printf 'LastOrt=1\r\nLastPilot=1\r\nLastModell=1\r\nShowTimerMode=1\r\n' >>Vantrelo.ini
}

if [ "${1:-}" = "--scaled-session" ]; then
  # Runs inside the virtual screen like --session, at twice the size.
  export QT_SCALE_FACTOR=2
  "$2" &
  pid=$!
  sleep 3
  # Yes to the wizard, and on to its pilot step.
  xdotool key Return
  sleep 2
  wid=$(xdotool search --onlyvisible --name 'Einrichtungsassistent' | head -1)
  click 832 943
  import -window "$wid" "$3/scale2-wizard.png"
  kill "$pid"
  wait "$pid" || true

  seed
  "$2" &
  pid=$!
  sleep 3
  wid=$(xdotool search --onlyvisible --name '^Vantrelo$' | head -1)
  import -window "$wid" "$3/scale2-overview.png"
  # "Anmelden".
  click 251 947
  import -window "$wid" "$3/scale2-entry.png"
  kill "$pid"
  exit 0
fi

if [ "${1:-}" = "--session" ]; then
  # Runs inside the virtual screen: $2 the program, $3 the docs folder.
  "$2" &
  pid=$!
  find_window
  sleep 2
  xdotool key Escape
  sleep 1
  import -window "$wid" "$3/overview.png"
  # The menu button stands at the left of the tool bar.
  xdotool mousemove --window "$wid" 16 20 click 1
  sleep 1
  import -window "$wid" "$3/menu.png"
  kill "$pid"
  wait "$pid" || true

  seed
  "$2" &
  pid=$!
  find_window
  xdotool windowsize "$wid" 480 1000
  sleep 2
  # The menu's "Piloten", "Unterschrift >", and a signature drawn.
  click 17 19
  click 157 126
  click 55 979
  xdotool mousemove --window "$wid" 60 175 mousedown 1
  for x in $(seq 60 5 420); do
    y=$(awk -v x="$x" 'BEGIN { printf "%d", 175 + 28 * sin(x / 16.0) * (1 - (x - 60) / 500.0) }')
    xdotool mousemove --window "$wid" "$x" "$y"
  done
  xdotool mouseup 1
  sleep 1
  import -window "$wid" "$3/signature.png"
  # "zurück" to the pilot page, "Speichern" and its notice closed.
  click 240 970
  click 430 979
  xdotool key Return
  sleep 1
  # Back, and "Anmelden" on the overview: the entry page of a check-in,
  # with the signature just stored.
  click 45 19
  click 125 961
  import -window "$wid" "$3/entry.png"
  # Back, then the menu's "Fluggelände".
  click 45 19
  click 17 19
  click 157 84
  import -window "$wid" "$3/site.png"
  # Back, the "Timer" tab, "Start", and a few seconds of running time.
  click 45 19
  click 207 918
  click 125 964
  sleep 3
  import -window "$wid" "$3/timer.png"
  kill "$pid"
  exit 0
fi
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DVANTRELO_BENCHMARKS=OFF
cmake --build "$root/build" -j"${VANTRELO_JOBS:-$(nproc)}" --target vantrelo
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
xvfb-run -a -s "-screen 0 1280x1024x24" sh "$root/scripts/screenshots.sh" --session "$root/build/vantrelo" "$root/docs"
scaled=$(mktemp -d)
trap 'rm -rf "$work" "$scaled"' EXIT
cd "$scaled"
xvfb-run -a -s "-screen 0 1280x1024x24" sh "$root/scripts/screenshots.sh" --scaled-session "$root/build/vantrelo" "$root/docs"
