#!/usr/bin/env bash
# The game played from the keyboard alone, in the real game under a virtual
# display, driven only through xdotool keys: the intro skipped, the main
# menu to the players menu, the first column made free, the game started;
# then a whole human turn: throw, hold two dice by their numbers, throw
# again (no second key releases them), move the cursor to a cell and fill
# it, and the turn passes to the computer. On the way the H key asks for a
# hint, whose marks go when the cell is filled. Screenshots stay in WORK_DIR.
# Usage: keyboard_play.sh GAME_BINARY DATA_DIR WORK_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
export here
. "$here/screen_checks.sh"
prepare_work "$1" "$2" "$3" '*SCREEN_X 1024' '*SCREEN_Y 768' '*MUSIC 0' '*SOUND 0'

xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c '
  . "$here/screen_checks.sh"
  keys() { xdotool key --delay 120 "$@"; sleep 0.4; }
  # hint_marks NAME: the pixels in the vivid green and red of the marks of
  # a hint (frames of held dice, rings, a lit cell), which nothing else shows.
  hint_marks() {
    convert "$work/$1.png" -fx "(g>0.7 && r<0.55 && b<0.7) || (r>0.8 && g<0.45 && b<0.4) ? 1 : 0" \
      -format "%[fx:int(mean*w*h)]" info:
  }
  # Enter until the dice are read, which the top view (no sky) shows;
  # Enter does nothing while they roll.
  read_dice() {
    await_top_view eval "sleep 0.3; xdotool key Return"
  }
  sleep 0.5
  SDL_AUDIODRIVER=dummy "$0" > game.out 2> game.err &
  pid=$!
  xdotool mousemove 1000 20
  for i in $(seq 120); do
    menu_shown probe && break
    xdotool key space
    sleep 0.5
  done
  menu_shown probe || fail "the main menu never showed"
  sleep 1.5
  keys Tab Return                              # Play: the first button
  sleep 1
  keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab   # from the end: column 1
  keys Right Right Right Right                  # dry, announced, down, up, free
  keys Tab Tab Tab Tab Return                   # Start
  sleep 1
  shot 3-hand
  above 0 "$(warmth 3-hand 1024x60+0+0)" || fail "the game did not start"

  keys space                                    # the dice leave the hand
  read_dice
  shot 4-thrown
  [ "$(dice_count 4-thrown)" -eq 5 ] || fail "five dice expected on the felt: $(dice_on_felt 4-thrown)"
  keys 1 2
  shot 5-held
  [ "$(dice_count 5-held)" -eq 3 ] || fail "keys 1 and 2 did not hold two dice: $(dice_on_felt 5-held)"
  above "$(lightness 5-held 110x50+864+693)" 0.6 || fail "the held dice are not in the held row"
  keys h                                        # a hint: the held dice framed, or a cell lit
  shot 5-hint
  unmarked=$(hint_marks 5-held)
  [ "$(hint_marks 5-hint)" -gt $((unmarked + 500)) ] || fail "the hint marked no die and no cell"

  keys space                                    # throw again: they fall at once
  read_dice
  shot 6-thrown-again
  [ "$(dice_count 6-thrown-again)" -eq 3 ] || fail "three dice expected after the second throw"

  keys Down Return                              # the best cell, filled
  shot 7-filled
  [ "$(hint_marks 7-filled)" -lt $((unmarked + 300)) ] || fail "the hint outlived the fill"
  keys space                                    # the turn passes
  sleep 1
  shot 8-computer
  above "$(warmth 8-computer 1024x60+0+0)" 0 || fail "the turn did not pass to the computer"
  kill -TERM $pid
  wait $pid || fail "the game ended with status $?"
' "$game" || { cat game.err log.txt 2>/dev/null; exit 1; }
echo "PASS"
