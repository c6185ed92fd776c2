#!/usr/bin/env bash
# A game kept through a crash and through a quit, in the real game under a
# virtual display driven by xdotool: two human players on two dry columns
# play three turns and a fill by mouse, then the game is killed (SIGKILL).
# Started again, the main menu offers Continue, which puts the same game
# back: the record is written again line for line and the sheet looks as it
# did. Then the game is left from the pause menu and quit from the main
# menu, and a third start continues it once more. Screenshots stay in
# WORK_DIR.
# Usage: kept_game.sh GAME_BINARY DATA_DIR WORK_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
export here
. "$here/screen_checks.sh"
prepare_work "$1" "$2" "$3" '*SCREEN_X 1024' '*SCREEN_Y 768' '*MUSIC 0' '*SOUND 0' \
  '*NBPLAYER 2' '*NBCOLUMN 2' '*CTRL_1 0' '*CTRL_2 0'

# The sheet of the player to move, left of the table; the dice lie inside
# the felt and never reach it.
sheet_of() { convert "$work/$1.png" -crop 165x560+0+10 +repage "$work/$1-sheet.png"; }
same_sheet() {
  sheet_of "$1"
  sheet_of "$2"
  differ=$(compare -metric AE -fuzz 8% "$work/$1-sheet.png" "$work/$2-sheet.png" null: 2>&1)
  [ "${differ%% *}" -lt 200 ] || fail "the sheet after $2 differs from $1 in $differ pixels"
}

xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c '
  . "$here/screen_checks.sh"
  throw_and_read() {
    click 500 400
    await_top_view
  }
  sleep 0.5
  SDL_AUDIODRIVER=dummy "$0" > game.out 2> game.err &
  pid=$!
  reach_menu
  click 511 259                    # play: the players menu
  sleep 1
  click 790 684                    # start
  sleep 1.5
  for row in 89 89 116; do         # a cell of column 1 for each turn
    throw_and_read
    click 98 $row
    click 500 400                  # the turn passes
    sleep 1
  done
  throw_and_read
  click 98 143
  xdotool mousemove 600 740        # the pointer off the sheet
  sleep 1
  shot 1-before-kill
  cp data/game.rec before.rec
  kill -KILL $pid
  wait $pid 2>/dev/null
  true
' "$game" || { cat game.err log.txt 2>/dev/null; exit 1; }
[ -s before.rec ] || fail "no record was written as the game was played"
grep -qx 'fill 0 2' before.rec || fail "the last fill is not in the record: $(tail -3 before.rec)"

# continue_kept NAME: a new run continues the kept game; its record and its
# sheet must be the ones before.
continue_kept() {
  xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c '
    . "$here/screen_checks.sh"
    sleep 0.5
    SDL_AUDIODRIVER=dummy "$0" > game.out 2> game.err &
    pid=$!
    reach_menu
    shot "$1-menu"
    click 511 234                  # continue, above play
    sleep 1.5
    shot "$1"
    above "$(warmth "$1" 1024x60+0+0)" 0 || fail "$1: the top view of the game was not shown"
    cp data/game.rec "$1.rec"
    xdotool key Escape             # the pause menu
    sleep 1
    click 511 444                  # leave the game
    click 416 419                  # leave
    sleep 1.5
    menu_shown "$1-left" || fail "$1: the main menu did not come back"
    click 511 534                  # quit, the last of seven entries
    click 416 419                  # yes
    for _ in $(seq 40); do kill -0 $pid 2>/dev/null || break; sleep 0.5; done
    kill -0 $pid 2>/dev/null && fail "$1: the game did not end after the quit question"
    wait $pid || fail "$1: the game ended with status $?"
  ' "$game" "$1" || { cat game.err log.txt 2>/dev/null; exit 1; }
  cmp -s before.rec "$1.rec" || fail "$1: the record differs: $(diff before.rec "$1.rec" | head -5)"
  cmp -s before.rec data/game.rec || fail "$1: leaving the game changed its record"
  same_sheet 1-before-kill "$1"
}
continue_kept 2-after-kill
continue_kept 3-after-quit
echo "PASS: the game was continued after a kill and after a quit"
