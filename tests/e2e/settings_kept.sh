#!/usr/bin/env bash
# The real game under a virtual display, driven only through xdotool: at
# 1024 x 768, in the players menu take three columns, make player 1 a
# computer, the first column announced and the coefficients on; switch the
# resolution to 1280 x 1024, the music and the sound off in the options,
# leave them (a full screen larger than the virtual one cannot be had, so
# the game goes on in a window that fits the screen); quit through the quit
# question: the settings must be in config.ini and stay there through a
# second run. Screenshots stay in WORK_DIR.
# Usage: settings_kept.sh GAME_BINARY DATA_DIR WORK_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
export here
. "$here/screen_checks.sh"
prepare_work "$1" "$2" "$3" '*SCREEN_X 1024' '*SCREEN_Y 768' '*MUSIC 1' '*SOUND 1'

# click X Y: a press at a point of the 1024 x 768 menu layout, stretched to
# the display the game runs at ($width x $height).
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c '
  . "$here/screen_checks.sh"
  click() {
    xdotool mousemove "$(( $1 * width / 1024 ))" "$(( $2 * height / 768 ))" click 1
    sleep 0.7
  }
  sleep 0.5
  SDL_AUDIODRIVER=dummy "$0" > game.out 2> game.err &
  pid=$!
  width=1024 height=768
  reach_menu
  shot 1-menu
  click 511 259                    # play: the players menu
  sleep 1
  click 771 104                    # columns: 3
  click 435 175                    # player 1: computer
  click 141 559                    # column 1: announced
  click 231 684                    # coefficients on
  shot 2-players-changed
  click 511 684                    # back
  sleep 1.5
  click 511 409                    # options
  shot 3-options
  click 511 239                    # resolution: 1280 x 1024
  click 511 345                    # music off
  click 511 398                    # sound off
  shot 4-options-changed
  click 511 584                    # back: the display is set up again
  sleep 1.5
  menu_shown 5-menu-window || fail "the main menu is not drawn in the window"
  click 511 509                    # quit
  shot 6-quit-question
  click 416 419                    # yes
  for _ in $(seq 40); do kill -0 $pid 2>/dev/null || break; sleep 0.5; done
  kill -0 $pid 2>/dev/null && fail "the game did not end after the quit question"
  wait $pid || fail "the game ended with status $?"
' "$game" || { cat game.err log.txt data/config.ini 2>/dev/null; exit 1; }

check_settings() {
  for line in '*SCREEN_X 1280' '*SCREEN_Y 1024' '*MUSIC 0' '*SOUND 0' \
    '*NBCOLUMN 3' '*CTRL_1 1' '*IDCOL1 1' '*COEFF 1'; do
    grep -qxF "$line" data/config.ini || fail "$1: no '$line' in config.ini: $(tr '\n' ' ' < data/config.ini)"
  done
}
check_settings "after the first run"

# A second run reads them and writes them back unchanged.
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c '
  . "$here/screen_checks.sh"
  sleep 0.5
  SDL_AUDIODRIVER=dummy "$0" > game2.out 2>&1 &
  pid=$!
  for _ in $(seq 60); do
    menu_shown 7-second-run && break
    xdotool mousemove 10 10 click 1 key space
    sleep 0.5
  done
  kill -TERM $pid
  wait $pid || fail "the second run ended with status $?"
' "$game" || exit 1
check_settings "after the second run"
grep -q 'No full screen at 1280x1024.*window of 1024x768' log.txt ||
  fail "the second run did not say it runs in a window that fits: $(cat log.txt)"
echo "PASS"
