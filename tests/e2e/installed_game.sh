#!/usr/bin/env bash
# Installs the game into a scratch prefix and plays the installed binary
# under a virtual display, with HOME and the XDG folders in scratch folders:
# from an empty working directory the first start copies the shipped
# settings into the XDG config folder; switching the music off in the
# options and quitting keeps it there, the log goes to the XDG state folder
# and nothing is written under the prefix. A working directory holding its
# own data/config.ini then uses and keeps that file, with the data still
# read from the prefix.
# Usage: installed_game.sh BUILD_DIR WORK_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "$1") work=$(realpath -m "$2")
export here work
. "$here/screen_checks.sh"
rm -rf "$work" && mkdir -p "$work/empty" "$work/own/data" "$work/home"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > "$work/install.out" 2>&1 ||
  { cat "$work/install.out"; fail "cmake --install failed"; }
[ -f "$prefix/share/dezzaro/menu.lub" ] || { echo "SKIP: no menu script installed"; exit 77; }
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
config=$XDG_CONFIG_HOME/dezzaro/config.ini
touch "$work/before-runs"
sleep 1

# The shipped settings ask for a 1024 x 768 window; on the 800 x 600 virtual
# screen the game fits a window of 800 x 600.
cd "$work/empty"
xvfb-run -a -s "-screen 0 800x600x24 -noreset" bash -c '
  . "$here/screen_checks.sh"
  # click X Y: a point of the 1024 x 768 menu layout, on the 800 x 600 screen.
  click() { xdotool mousemove "$(( $1 * 800 / 1024 ))" "$(( $2 * 600 / 768 ))" click 1; sleep 0.7; }
  SDL_AUDIODRIVER=dummy "$0" > "$work/game.out" 2>&1 &
  pid=$!
  for _ in $(seq 120); do
    shot menu && above "$(warmth menu 203x39+297+74)" 0.05 && break
    xdotool mousemove 15 15 click 1 key space
    sleep 0.5
  done
  above "$(warmth menu 203x39+297+74)" 0.05 || fail "the main menu never showed"
  sleep 1.5
  click 511 409                    # options
  sleep 1
  click 511 345                    # music off
  click 511 584                    # back
  sleep 1.5
  click 511 509                    # quit
  click 416 419                    # yes
  for _ in $(seq 20); do kill -0 $pid 2>/dev/null || break; sleep 0.5; done
  kill -0 $pid 2>/dev/null && { kill $pid; fail "the game did not end after the quit question"; }
  wait $pid || fail "the game ended with status $?"
' "$prefix/bin/dezzaro" || { cat "$work/game.out" "$XDG_STATE_HOME/dezzaro/log.txt" 2>/dev/null; exit 1; }

[ -f "$config" ] || fail "no config.ini under the XDG config folder"
grep -qxF '*MUSIC 0' "$config" || fail "the music setting was not kept: $(tr '\n' ' ' < "$config")"
[ "$(wc -l < "$config")" -eq 21 ] || fail "config.ini does not hold 21 lines"
log=$XDG_STATE_HOME/dezzaro/log.txt
grep -q "^First start: .*/prefix/share/dezzaro/config.ini copied to $config" "$log" ||
  fail "the log does not tell the first start: $(cat "$log")"
grep -qF "Folders: data $prefix/share/dezzaro/, settings $XDG_CONFIG_HOME/dezzaro/, log $log" "$log" ||
  fail "the log does not name the folders: $(cat "$log")"
grep -q "^expert player:" "$log" && fail "the installed expert tables did not load: $(cat "$log")"
written=$(find "$prefix" "$work/empty" -newer "$work/before-runs")
[ -z "$written" ] || fail "written under the prefix or the working directory: $written"

# A working directory with its own settings: they are used and written back
# (clamped), the log stays beside them, and the XDG settings are untouched.
cd "$work/own"
printf '*NBPLAYER 9\n*SCREEN_X 800\n*SCREEN_Y 600\n*MUSIC 1\n' > data/config.ini
touch "$work/before-own"
xvfb-run -a -s "-screen 0 800x600x24 -noreset" bash -c '
  SDL_AUDIODRIVER=dummy "$0" > game.out 2>&1 &
  pid=$!
  sleep 3
  kill -0 $pid || exit 3
  kill -TERM $pid
  wait $pid
' "$prefix/bin/dezzaro" || { cat game.out log.txt; fail "the second run failed"; }
grep -qxF '*NBPLAYER 6' data/config.ini || fail "data/config.ini not used: $(tr '\n' ' ' < data/config.ini)"
[ "$(wc -l < data/config.ini)" -eq 21 ] || fail "data/config.ini not written back"
grep -qF "Folders: data $prefix/share/dezzaro/, settings data/, log log.txt" log.txt ||
  fail "the log beside the settings does not name the folders: $(cat log.txt 2>/dev/null)"
[ -z "$(find "$XDG_CONFIG_HOME" "$prefix" -newer "$work/before-own")" ] ||
  fail "the run with its own settings wrote elsewhere"
echo "PASS"
