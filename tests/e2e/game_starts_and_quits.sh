#!/usr/bin/env bash
# Plays the real binary under a virtual display: it must start, draw, keep
# running until asked to quit, then end normally and write its settings back.
# With no data/config.ini it starts from the built-in settings and keeps
# them and its log in the XDG folders (here scratch folders).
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
[ "$(wc -l < data/config.ini)" -eq 21 ] || fail "config.ini does not hold 21 lines"

rm data/config.ini log.txt
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash -c '
  "$0" > missing.out 2>&1 &
  pid=$!
  sleep 3
  kill -0 $pid || exit 3
  kill -TERM $pid
  wait $pid
' "$game"
status=$?
[ $status -eq 0 ] || { cat missing.out; fail "without config.ini the game ended with status $status"; }
[ "$(wc -l < config/dezzaro/config.ini)" -eq 21 ] || fail "no config.ini in the XDG folder"
grep -q 'starting from the built-in ones' state/dezzaro/log.txt ||
  fail "the log does not say where the settings came from: $(cat state/dezzaro/log.txt)"
[ ! -e data/config.ini ] && [ ! -e log.txt ] || fail "wrote into the working directory"
echo "PASS"
