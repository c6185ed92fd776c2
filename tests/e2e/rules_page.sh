#!/usr/bin/env bash
# The real game under a virtual display, driven only through xdotool: skip
# the intro and the title, open the rules page, scroll it, return to the
# menu, and quit through the window. Screenshots stay in WORK_DIR.
# Usage: rules_page.sh GAME_BINARY DATA_DIR WORK_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
export here
. "$here/screen_checks.sh"
prepare_work "$1" "$2" "$3" '*SCREEN_X 1024' '*SCREEN_Y 768'

xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c '
  . "$here/screen_checks.sh"
  sleep 0.5
  SDL_AUDIODRIVER=dummy "$0" --stats > game.out 2> game.err &
  pid=$!
  reach_menu
  shot 1-menu
  xdotool mousemove 511 359 click 1   # the rules button
  sleep 1.5
  shot 2-rules
  above "$(grey_share 2-rules 520x20+180+92)" 0.05 || fail "no rules text on the first line"
  above 0.02 "$(grey_share 2-rules 520x22+180+56)" || fail "text above the first line of the page"
  for _ in $(seq 10); do xdotool key Down; done
  xdotool click 5                       # the wheel scrolls too
  sleep 1
  shot 3-scrolled
  above "$(grey_share 3-scrolled 520x22+180+56)" 0.05 || fail "the page did not scroll up"
  xdotool key Escape
  sleep 1
  menu_shown 4-back || fail "Escape did not return to the menu"
  kill -TERM $pid
  wait $pid || fail "the game ended with status $?"
' "$game" || { cat game.err log.txt 2>/dev/null; exit 1; }

grep -Eq '^frames [0-9]+, mean frame ms [0-9.]+, p99 frame ms [0-9.]+, game cpu ms [0-9.]+, driver cpu ms [0-9.]+, first menu frame ms [0-9]+$' game.out ||
  fail "no stats line: $(cat game.out)"
grep -Eq '^(Full screen|No full screen)' log.txt || fail "the log does not say how the game runs: $(cat log.txt)"
echo "PASS"
