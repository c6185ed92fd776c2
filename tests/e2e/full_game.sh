#!/usr/bin/env bash
# A whole game of two computer players in the real game under a virtual
# display, driven only through xdotool: from the players menu (one column,
# both seats computer) to the results screen, nothing shortened; then back
# to the main menu. Screenshots stay in WORK_DIR, one a minute of play.
# Usage: full_game.sh GAME_BINARY DATA_DIR WORK_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
export here
. "$here/screen_checks.sh"
prepare_work "$1" "$2" "$3" '*SCREEN_X 1024' '*SCREEN_Y 768' '*MUSIC 0' '*SOUND 0'

xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c '
  . "$here/screen_checks.sh"
  # The results title is bright orange; the wood of the table is darker.
  results_shown() {
    shot "$1" &&
      above "$(convert "$work/$1.png" -crop 200x50+410+130 +repage \
        -fx "(r>0.9 && g>0.6 && b<0.45)?1:0" -format "%[fx:mean]" info:)" 0.1
  }
  # The share of white text where the two best totals show on the Scores page.
  totals_shown() {
    click 511 309
    sleep 1.5
    shot "$1"
    above "$(convert "$work/$1.png" -crop 60x44+562+138 +repage \
      -fx "min(r,min(g,b))>0.7?1:0" -format "%[fx:mean]" info:)" 0.02
  }
  sleep 0.5
  SDL_AUDIODRIVER=dummy "$0" > game.out 2> game.err &
  pid=$!
  reach_menu
  totals_shown 0-no-scores && fail "the Scores page shows totals before any game"
  click 511 684                               # back to the main menu
  sleep 1.5
  start_players_menu
  for _ in 1 2 3 4; do click 771 104; done   # columns: 2, 3, 4, 5, 1
  click 435 175                               # player 1: computer
  shot 1-players
  click 790 684                               # start
  xdotool mousemove 1000 750
  started=$(date +%s) minute=0
  until results_shown 3-results; do
    kill -0 $pid 2>/dev/null || fail "the game stopped during play"
    elapsed=$(( $(date +%s) - started ))
    [ $elapsed -gt 840 ] && fail "no results after $elapsed s of play"
    [ $(( elapsed / 60 )) -gt $minute ] && { minute=$(( elapsed / 60 )); shot 2-play-$minute; }
    sleep 3
  done
  echo "results after $(( $(date +%s) - started )) s of play"
  click 782 616                               # back to the main menu
  sleep 1.5
  menu_shown 4-menu || fail "the results did not lead back to the main menu"
  kill -TERM $pid
  wait $pid || fail "the game ended with status $?"
  [ "$(grep -c "	p2c" data/scores.txt)" -eq 2 ] || fail "the two totals are not in data/scores.txt"

  SDL_AUDIODRIVER=dummy "$0" > game.out 2> game.err &
  pid=$!
  reach_menu
  totals_shown 5-scores || fail "the Scores page does not show the finished game"
  kill -TERM $pid
  wait $pid || fail "the game ended with status $?"
' "$game" || { cat game.err log.txt 2>/dev/null; exit 1; }
echo "PASS"
