# Shared by the e2e scripts: their work folder, reading screenshots and
# waiting for the game. Sourced; the screenshot helpers expect $work (the
# folder that keeps the screenshots).

fail() { echo "FAIL: $*"; exit 1; }

# prepare_work GAME DATA WORK LINE...: sets $game and $work, gives WORK a
# fresh copy of DATA whose config.ini holds the LINEs, and enters WORK;
# exits 77 (skipped) when DATA has no menu script.
prepare_work() {
  game=$(realpath "$1") work=$(realpath -m "$3")
  rm -rf "$work" && mkdir -p "$work"
  cp -r "$2" "$work/data"
  printf '%s\n' "${@:4}" > "$work/data/config.ini"
  [ -f "$work/data/menu.lub" ] || { echo "SKIP: no menu script in $2"; exit 77; }
  export work
  cd "$work"
}

# shot NAME: the whole display, kept as NAME.png.
shot() { import -window root "$work/$1.png"; }

# warmth NAME GEOMETRY: mean red less mean blue; the orange game name is
# warm, the sky, the rules text and the white flashes of the intro are not.
warmth() { convert "$work/$1.png" -crop "$2" +repage -format '%[fx:mean.r-mean.b]' info:; }

# grey_share NAME GEOMETRY: the share of dull grey pixels (the rules text)
# in a region; the sky behind is saturated blue, its stars bright.
grey_share() {
  convert "$work/$1.png" -crop "$2" +repage \
    -fx '(saturation<0.25 && lightness<0.45)?1:0' -format '%[fx:mean]' info:
}

above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# The orange game name over the main menu at 1024 x 768.
menu_shown() { shot "$1" && above "$(warmth "$1" 260x50+380+95)" 0.05; }

# await_top_view [COMMAND...]: runs the command (a key that reads the dice,
# say) and looks again until the top view shows, which has no sky over the
# table once the dice are read; fails after 40 looks.
await_top_view() {
  for _ in $(seq 40); do
    [ $# -gt 0 ] && "$@"
    sleep 0.3
    shot probe
    above "$(warmth probe 1024x60+0+0)" 0 && return 0
  done
  fail "the dice were never read"
}

# Skips the intro and the title with clicks and a key until the main menu
# shows, then lets its entrance finish so that clicks land on still
# buttons; fails after 60 s.
reach_menu() {
  for _ in $(seq 120); do
    menu_shown probe && sleep 1.5 && return 0
    xdotool mousemove 20 20 click 1 key space
    sleep 0.5
  done
  fail "the main menu never showed"
}

# lightness NAME GEOMETRY: the mean lightness of a region.
lightness() { convert "$work/$1.png" -crop "$2" +repage -colorspace HSL -channel B -separate -format '%[fx:mean]' info:; }

# dice_on_felt NAME: "x y area" of each white patch seen on the felt of the
# top view, one per line (the tray lies left of the screen's middle); a
# die's top shows about 450 pixels, two dice side by side make one patch.
dice_on_felt() {
  convert "$work/$1.png" -crop 440x460+200+150 +repage -fx 'min(r,min(g,b))>0.75?1:0' \
    -define connected-components:verbose=true -define connected-components:area-threshold=40 \
    -connected-components 8 null: |
    awk '/srgb\(255,255,255\)|gray\(255\)/ && $4 > 200 { split($3, c, ","); printf "%d %d %d\n", c[1] + 200, c[2] + 150, $4 }'
}

# dice_count NAME: the dice on the felt, counted by their white area.
dice_count() {
  dice_on_felt "$1" | awk '{ area += $3 } END { printf "%d\n", area / 450 + 0.5 }'
}

# click X Y: a press at a point of the 1024 x 768 screen.
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.7; }

# start_players_menu: from the main menu into the players menu.
start_players_menu() { click 511 259; sleep 1; }

# at X Y: a point of the 1024 x 768 menu layout on a screen W x H; the
# layout keeps its proportions, centred.
at() { echo "$(( $1 * W / 1024 )) $(( H / 2 + ($2 - 384) * W / 1024 ))"; }

# orange_in X Y: the share of bright orange pixels (titles) in the probe
# shot, in a 200 x 40 box of the layout centred there.
orange_in() {
  local x y
  read -r x y <<< "$(at $(( $1 - 100 )) $(( $2 - 20 )))"
  convert "$work/probe.png" -crop "$(( 200 * W / 1024 ))x$(( 40 * W / 1024 ))+$x+$y" +repage \
    -fx "(r>0.9 && g>0.55 && b<0.45)?1:0" -format "%[fx:mean]" info:
}

# press X Y: a click at a point of the 1024 x 768 menu layout.
press() { xdotool mousemove $(at "$1" "$2") click 1; sleep 0.8; }

# start_game_at_size GAME: starts GAME (its pid in $pid), skips the intro and
# the title until the main menu's title shows, then presses Play and Start.
start_game_at_size() {
  SDL_AUDIODRIVER=dummy "$1" > game.out 2> game.err &
  pid=$!
  for _ in $(seq 120); do
    shot probe && above "$(orange_in 511 119)" 0.05 && break
    xdotool mousemove 5 5 click 1 key space
    sleep 0.5
  done
  sleep 1.5
  press 511 259                  # play
  sleep 1
  press 790 684                  # start
}
