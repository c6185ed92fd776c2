#!/usr/bin/env bash
# The throw button is hit on every press at the smallest and the largest
# screen: at 800 x 600 and at 1280 x 1024, side by side under two virtual
# displays, a human's first throw with a click, then "Throw again" pressed
# twice on its label; each press throws at once, which the side view with
# the sky shows. Screenshots stay in WORK_DIR/WIDTHxHEIGHT.
# Usage: throw_button_sizes.sh GAME_BINARY DATA_DIR WORK_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
game=$(realpath "$1") data=$(realpath "$2") root=$(realpath -m "$3")
export here game
[ -f "$data/menu.lub" ] || { echo "SKIP: no menu script in $data"; exit 77; }
rm -rf "$root" && mkdir -p "$root"

# presses WIDTH HEIGHT: one human game of one free column at that size.
presses() {
  local folder="$root/$1x$2"
  mkdir -p "$folder" && cp -r "$data" "$folder/data"
  printf '%s\n' "*SCREEN_X $1" "*SCREEN_Y $2" '*MUSIC 0' '*SOUND 0' '*NBPLAYER 1' \
    '*NBCOLUMN 1' '*IDCOL1 4' '*CTRL_1 0' > "$folder/data/config.ini"
  cd "$folder"
  work="$folder" W=$1 H=$2 xvfb-run -a -s "-screen 0 ${1}x${2}x24 -noreset" bash -c '
    . "$here/screen_checks.sh"
    # The dice thrown: the side view shows the sky along the top.
    thrown() { shot "$1" && above 0 "$(warmth "$1" "${W}x$(( H / 15 ))+0+0")"; }
    rest() { sleep 6; xdotool mousemove 5 5; sleep 1.5; }
    start_game_at_size "$0"
    sleep 1.5
    press 600 400                  # the first throw
    rest
    thrown 1-read && fail "the first throw was not read at ${W}x${H}"
    for n in 2 3; do
      xdotool mousemove $(at 120 736) click 1   # "Throw again", at its label
      sleep 0.3
      thrown "$n-pressed" || fail "press $n of the throw button missed at ${W}x${H}"
      rest
    done
    kill -TERM $pid
    wait $pid || fail "the game ended with status $?"
  ' "$game" > "$folder/run.out" 2>&1 || { cat "$folder/run.out" "$folder/game.err"; return 1; }
}

status=0
presses 800 600 &
small=$!
presses 1280 1024 &
large=$!
wait $small || status=1
wait $large || status=1
[ $status -eq 0 ] && echo PASS
exit $status
