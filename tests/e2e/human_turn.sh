#!/usr/bin/env bash
# A human turn in the real game under a virtual display, driven only
# through xdotool: a game of a human against a computer with a free first
# column; throw with one click (the faces are read as soon as the dice
# rest), hold a die by clicking it on the table, throw the others again
# with the throw button (they fall at once), hold another, throw the third
# time, fill a cell: six clicks at most. Then see the turn pass to the
# computer and come back. Screenshots stay in WORK_DIR.
# Usage: human_turn.sh GAME_BINARY DATA_DIR WORK_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
export here
. "$here/screen_checks.sh"
prepare_work "$1" "$2" "$3" '*SCREEN_X 1024' '*SCREEN_Y 768' '*MUSIC 0' '*SOUND 0'

xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c '
  . "$here/screen_checks.sh"
  sleep 0.5
  SDL_AUDIODRIVER=dummy "$0" > game.out 2> game.err &
  pid=$!
  reach_menu
  start_players_menu
  for _ in 1 2 3 4; do click 141 559; done   # column 1: dry, announced, down, up, free
  shot 1-players
  click 790 684                               # start: player 1 is human
  sleep 2
  xdotool mousemove 600 400                   # the dice shake in the hand
  sleep 1
  shot 2-hand
  # The dice in the hand float above the tray, seen from the side: the
  # sky shows at the top of the screen.
  above 0 "$(warmth 2-hand 1024x60+0+0)" || fail "no orbit view with the sky"

  # A turn of three throws with two holds and a fill takes at most six
  # clicks: turn_click counts them.
  clicks=0
  turn_click() { clicks=$((clicks + 1)); click "$1" "$2"; }
  # Waits for the thrown dice to rest, away from the table.
  rest() { sleep 6; xdotool mousemove 1000 100; sleep 1.5; }
  # hold_one NAME: holds a die on the felt by a click on it (the smallest
  # white patch: one die, not two side by side).
  hold_one() {
    read -r x y _ < <(dice_on_felt "$1" | sort -k3 -n | head -1)
    turn_click "$x" "$y"
    xdotool mousemove 1000 100
    sleep 1
  }
  # throw_again NAME: the throw button of the turn panel, pressed at the left
  # end of its label (the label is part of the button); the dice fall at
  # once, followed in the side view with the sky.
  throw_again() {
    turn_click 120 736
    sleep 0.3
    shot "$1"
    above 0 "$(warmth "$1" 1024x60+0+0)" || fail "the throw button missed ($1)"
  }

  # throw: one click releases them; they are read once they rest
  turn_click 600 400
  rest
  shot 3-thrown
  [ "$(dice_count 3-thrown)" -eq 5 ] || fail "five dice expected on the felt: $(dice_on_felt 3-thrown)"
  above 0.5 "$(lightness 3-thrown 50x50+924+693)" || fail "the held row is not empty before a die is held"
  # The faces of the throw show large in a row above the held row.
  above "$(lightness 3-thrown 290x50+684+633)" 0.6 || fail "no thrown row"

  hold_one 3-thrown
  shot 4-held
  [ "$(dice_count 4-held)" -eq 4 ] || fail "the clicked die did not leave the felt"
  above "$(lightness 4-held 50x50+924+693)" 0.6 || fail "the held die is not in the held row"

  throw_again 5-falling
  rest
  shot 5-thrown-again
  [ "$(dice_count 5-thrown-again)" -eq 4 ] || fail "four dice expected after the second throw"
  # Held before this throw, the die is locked: still in the row, shaded.
  locked=$(lightness 5-thrown-again 50x50+924+693)
  above "$locked" 0.35 || fail "the held die left the held row"
  above "$(lightness 4-held 50x50+924+693)" "$locked" || fail "the locked die is not shaded"

  hold_one 5-thrown-again
  throw_again 6-falling
  rest
  shot 6-thrown-third
  [ "$(dice_count 6-thrown-third)" -eq 3 ] || fail "three dice expected after the third throw"

  # fill the first free cell of column 1 ("1") through the notice of the
  # last throw, then hand over
  turn_click 98 88
  shot 7-filled
  [ "$clicks" -le 6 ] || fail "the turn took $clicks clicks"
  # The computer shows its throw in the side view, then plays in the top
  # view; the next turn of the human starts with the dice in the hand, seen
  # from the side with the sky.
  click 600 400
  sleep 1.5                                   # its dice fly in the side view, then land
  shot 8-computer
  above "$(warmth 8-computer 1024x60+0+0)" 0 || fail "the turn did not pass to the computer"
  back=0
  for i in $(seq 30); do
    sleep 1
    shot 9-next-turn
    above 0 "$(warmth 9-next-turn 1024x60+0+0)" && { back=1; break; }
  done
  [ $back -eq 1 ] || fail "the turn never came back from the computer"
  kill -TERM $pid
  wait $pid || fail "the game ended with status $?"
' "$game" || { cat game.err log.txt 2>/dev/null; exit 1; }
echo "PASS"
