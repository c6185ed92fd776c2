#!/usr/bin/env bash
# The real game asks for 1280 x 1024 on a 1100 x 800 virtual screen: full
# screen cannot be had, so it runs in the largest of its sizes that fits,
# 1024 x 768, centred on the screen, with its title and icon.
# Usage: window_fits.sh GAME_BINARY DATA_DIR WORK_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen_checks.sh"
prepare_work "$1" "$2" "$3" '*SCREEN_X 1280' '*SCREEN_Y 1024'

xvfb-run -a -s "-screen 0 1100x800x24 -noreset" bash -c '
  SDL_AUDIODRIVER=dummy "$0" > game.out 2>&1 &
  pid=$!
  for _ in $(seq 20); do
    xwininfo -root -tree | grep -q "\"Dezzaro\"" && break
    sleep 0.5
  done
  xwininfo -root -tree | grep "\"Dezzaro\"" > window.txt
  xprop -name Dezzaro WM_NAME WM_HINTS > properties.txt
  kill -TERM $pid
  wait $pid
' "$game" || { cat game.out log.txt; fail "the game ended with status $?"; }

grep -q ' 1024x768+38+16 ' window.txt || fail "the window is not 1024 x 768 in the middle: $(cat window.txt)"
grep -qx 'WM_NAME(STRING) = "Dezzaro"' properties.txt || fail "no title: $(cat properties.txt)"
grep -q 'bitmap id # to use for icon' properties.txt || fail "no icon: $(cat properties.txt)"
grep -q 'running in a window of 1024x768' log.txt || fail "the log does not say: $(cat log.txt)"
echo "PASS"
