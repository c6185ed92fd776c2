#!/usr/bin/env bash
# Plays the real binary under a virtual display: it must start, draw, keep
# running until asked to quit, then end normally and write its settings back.
# A missing config.ini must stop it with a message and a failure status.
# Usage: game_starts_and_quits.sh GAME_BINARY DATA_DIR WORK_DIR
set -u
game=$1 data=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
cp -r "$data" "$work/data"
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }

printf '*NBPLAYER 9\n*SCREEN_X 1024\n*SCREEN_Y 768\n' > data/config.ini
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash -c '
  "$0" > game.out 2>&1 &
  pid=$!
  sleep 3
  kill -0 $pid || exit 3
  import -window root screenshot.png
  kill -TERM $pid
  wait $pid
' "$game"
status=$?
[ $status -eq 0 ] || { cat game.out log.txt 2>/dev/null; fail "the game ended with status $status"; }
[ -s screenshot.png ] || fail "no screenshot"
grep -qx '\*NBPLAYER 6' data/config.ini || fail "settings not written back clamped: $(cat data/config.ini)"
grep -qx '\*SCREEN_X 1024' data/config.ini || fail "screen width lost"
[ "$(wc -l < data/config.ini)" -eq 18 ] || fail "config.ini does not hold 18 lines"

rm data/config.ini
xvfb-run -a "$game" > missing.out 2>&1
status=$?
[ $status -ne 0 ] || fail "a missing config.ini must end with a failure status"
grep -q 'config.ini->cannot be open' missing.out || fail "no message on standard error: $(cat missing.out)"
grep -qx 'Exception: config.ini->cannot be open' log.txt || fail "no log line: $(cat log.txt)"
echo "PASS"
