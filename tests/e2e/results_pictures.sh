#!/usr/bin/env bash
# The results screen of a whole game in English and in French, at 800 x 600
# and at 1280 x 1024: four games of one computer player on one free column,
# played side by side in the real game under four virtual displays, each
# driven through xdotool from the main menu to the results. The pictures
# stay in WORK_DIR as results-LANGUAGE-WIDTHxHEIGHT.png. A game takes a
# minute and a half, so the test runs only when DEZZARO_E2E_PICTURES is set.
# Usage: results_pictures.sh GAME_BINARY DATA_DIR WORK_DIR
set -u
[ -n "${DEZZARO_E2E_PICTURES:-}" ] || { echo "SKIP: set DEZZARO_E2E_PICTURES to take them"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
game=$(realpath "$1") data=$(realpath "$2") work=$(realpath -m "$3")
export here game
[ -f "$data/menu.lub" ] || { echo "SKIP: no menu script in $data"; exit 77; }
rm -rf "$work" && mkdir -p "$work"

# play LANGUAGE WIDTH HEIGHT: one game in its own folder, its picture kept.
play() {
  local folder="$work/$1-$2x$3"
  mkdir -p "$folder" && cp -r "$data" "$folder/data"
  [ "$1" = en ] || cp "$data/menu.$1.txt" "$folder/data/menu.txt"
  printf '%s\n' "*SCREEN_X $2" "*SCREEN_Y $3" '*MUSIC 0' '*SOUND 0' '*NBPLAYER 1' \
    '*NBCOLUMN 1' '*IDCOL1 4' '*CTRL_1 1' > "$folder/data/config.ini"
  cd "$folder"
  local picture="$work/results-$1-$2x$3.png"
  work="$folder" W=$2 H=$3 picture="$picture" xvfb-run -a -s "-screen 0 ${2}x${3}x24 -noreset" bash -c '
    . "$here/screen_checks.sh"
    start_game_at_size "$0"
    xdotool mousemove 5 5
    xdotool mousemove 5 5
    for _ in $(seq 150); do
      kill -0 $pid 2>/dev/null || fail "the game stopped during play"
      shot probe && above "$(orange_in 511 154)" 0.05 && break
      sleep 2
    done
    above "$(orange_in 511 154)" 0.05 || fail "no results at ${W}x${H}"
    sleep 1.5
    import -window root "$picture"
    kill -TERM $pid
    wait $pid || fail "the game ended with status $?"
  ' "$game" > "$folder/run.out" 2>&1 || { cat "$folder/run.out" "$folder/game.err"; return 1; }
}

status=0
pids=()
for run in "en 800 600" "fr 800 600" "en 1280 1024" "fr 1280 1024"; do
  play $run &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
[ $status -eq 0 ] && echo "PASS: $(cd "$work" && ls results-*.png | tr '\n' ' ')"
exit $status
