#!/usr/bin/env bash
# The play window's additions for real, on an Xvfb screen: a settings file that binds attack to X
# (written with comments on a fresh configuration folder), a virtual game controller driving the
# menus and a level (its left shoulder held rewinding it) and plugged out and in again, F12
# screenshots equal to the window's picture, F10 switching the filter (and remembered), a focus
# change opening the pause menu, M switching the music (and remembered).
# Arguments: the game executable, the source directory, the build directory.
# Exit status 77 (skipped) when a tool is missing or SDL cannot make a virtual controller.
set -euo pipefail
export STORMREND_SEED=${STORMREND_SEED:-4242}
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
exe=$1
build=$3
source "$(dirname "$0")/lib/window_session.bash"

for tool in Xvfb xdotool import convert compare xwininfo xmessage; do
  if ! command -v "$tool" >/dev/null; then
    echo "window_extras: $tool is not installed" >&2
    exit 77
  fi
done

work=$(mktemp -d)
game_pid="" other_pid=""
cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n $other_pid ]] && kill "$other_pid" 2>/dev/null || true
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "window_extras: FAIL: $*" >&2
  [[ -f $work/game.err ]] && sed 's/^/  game: /' "$work/game.err" >&2
  exit 1
}

# Standard frames (no hd/ sheets), so that scale 3 is a whole-factor enlargement.
packs=$work/packs
[[ -x $build/make-demo-packs ]] || fail "no $build/make-demo-packs to write the demo packs"
"$build/make-demo-packs" "$packs" >/dev/null
rm -rf "$packs/hd"
[[ -f $packs/RP1 ]] || fail "no packs were written"
win_w=720 win_h=960

xvfb_start "$work" 1280x1024 || fail "no X server"
trace_file=$work/game.err

export XDG_CONFIG_HOME=$work/config XDG_PICTURES_DIR=$work/pictures
mkdir -p "$XDG_PICTURES_DIR"
settings=$XDG_CONFIG_HOME/stormrend-oathfall-pc/settings.ini
pad=$work/pad
: >"$pad"

start_game() {  # $1: log name
  STORMREND_VIRTUAL_PAD=$pad STORMREND_TRACE=1 SDL_VIDEODRIVER=x11 \
    "$exe" "$packs" --play-window 3 "$work/saves" >"$work/$1.out" 2>"$work/game.err" &
  game_pid=$!
  wid=$(game_window "$game_pid" 60) || fail "no window (the game is $(ended "$game_pid" && echo gone || echo running))"
  xdotool windowfocus --sync "$wid"
  read -r wx wy _ _ < <(xwininfo -id "$wid" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y, 0, 0}')
}
shot() { import -window root -crop "${win_w}x${win_h}+${wx}+${wy}" +repage "$1"; }
other_window_shown() { [[ -n $(xdotool search --classname '^other$' 2>/dev/null) ]]; }
differing() { compare -metric AE ${3:+-fuzz "$3"} "$1" "$2" null: 2>&1 >/dev/null | awk '{print int($1)}' || true; }
expected_frame() {  # $1: --game keys, $2: output (the frame at its own size)
  rm -rf "$work/exp-saves"
  "$exe" "$packs" --game "$work/exp" "$1" "$work/exp-saves" >/dev/null 2>"$work/exp.err" || fail "--game $1 failed"
  convert "$work/exp-after.png" -alpha off "$2"
}
check_window() {  # $1: name, $2: --game keys; the window shows their frame at 3x within 20 s
  expected_frame "$2" "$work/$1-frame.png"
  convert "$work/$1-frame.png" -sample 300% "$work/$1-expected.png"
  local n="" deadline=$((SECONDS + 20))
  while ((SECONDS < deadline)); do
    shot "$work/$1-window.png"
    n=$(differing "$work/$1-window.png" "$work/$1-expected.png")
    [[ $n == 0 ]] && break
    sleep 0.2
  done
  [[ $n == 0 ]] || fail "$1: $n window pixels differ from the --game frame for '$2'"
  echo "window_extras: $1 matches --game '$2'"
}
# The game runs one pad command a pass of its event loop, so a press and its release are both
# seen however fast they are written.
pad() { echo "$*" >>"$pad"; }
tap() { pad press "$1"; pad release "$1"; }

# ---- First run: the commented default settings file appears; then attack is bound to X.
start_game first
[[ -f $settings ]] || fail "no settings file at $settings"
grep -q '^attack = Space$' "$settings" || fail "the default file does not bind attack to Space"
grep -q '^;' "$settings" || fail "the default file has no comments"
close_game
sed -i 's/^attack = Space$/attack = X/; s/^up = Up$/up = Up, Nonsense/' "$settings"
echo "window_extras: the default settings file was written; attack rebound to X"

# ---- The controller through the menus.
start_game second
grep -q 'up = Up, Nonsense' "$work/game.err" || fail "the broken line was not reported"
[[ $(grep -c 'Nonsense' "$work/game.err") == 1 ]] || fail "the broken line was reported more than once"
pad attach
tap down
check_window pad-language "down"
tap a
check_window pad-prompt "down,select"
at=$(mark)
tap a
check_window pad-menu-shown "down,select,select"
wait_trace "$at" 30 -x 'menu: takes keys' || fail "the main menu never took keys"
pad axis leftx 30000
pad axis leftx 0
check_window pad-menu "down,select,select,right"

# ---- F12: the frame at its own size and the picture as shown.
xdotool key F12
shots_written() { [[ $(grep -c '^screenshot: ' "$work/second.out") == 2 ]]; }
wait_until 20 shots_written || true
frame_png=$(sed -n 's/^screenshot: //p' "$work/second.out" | grep -v -- '-scaled\.png$' | head -1)
scaled_png=$(sed -n 's/^screenshot: //p' "$work/second.out" | grep -- '-scaled\.png$' | head -1)
[[ -f $frame_png && -f $scaled_png ]] || fail "F12 wrote no screenshot pair (stdout: $(cat "$work/second.out"))"
[[ $(dirname "$frame_png") == "$XDG_PICTURES_DIR" ]] || fail "the screenshot is not in the pictures folder: $frame_png"
[[ $(basename "$frame_png") =~ ^stormrend-oathfall-[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}(-[0-9]+)?\.png$ ]] ||
  fail "the screenshot is not named by date and time: $frame_png"
shot "$work/f12-window.png"
convert "$scaled_png" -alpha off "$work/f12-scaled.png"
n=$(differing "$work/f12-scaled.png" "$work/f12-window.png")
[[ $n == 0 ]] || fail "F12: $n pixels of the scaled shot differ from the window"
convert "$frame_png" -alpha off "$work/f12-frame.png"
n=$(differing "$work/f12-frame.png" "$work/pad-menu-frame.png")
[[ $n == 0 ]] || fail "F12: $n pixels of the frame shot differ from the --game frame"
echo "window_extras: F12 wrote $(basename "$frame_png") (240x320) and the 720x960 picture as shown"

# ---- F10: bilinear at the whole factor, then nearest (the same as auto here), remembered.
xdotool key F10
convert "$work/pad-menu-frame.png" -filter Triangle -resize "${win_w}x${win_h}!" "$work/f10-expected.png"
n="" deadline=$((SECONDS + 20))
while ((SECONDS < deadline)); do
  shot "$work/f10-window.png"
  n=$(differing "$work/f10-window.png" "$work/f10-expected.png" 2%)
  [[ $n == 0 ]] && break
  sleep 0.2
done
[[ $n == 0 ]] || fail "F10: $n pixels differ from the bilinear enlargement"
[[ $(differing "$work/f10-window.png" "$work/pad-menu-expected.png") != 0 ]] || fail "F10 did not change the picture"
grep -q '^filter = bilinear$' "$settings" || fail "the filter was not remembered"
xdotool key F10 F10
check_window filter-back "down,select,select,right"
grep -q '^filter = auto$' "$settings" || fail "the filter's last choice was not remembered"
echo "window_extras: F10 switched to bilinear and back, remembered in the settings file"

# ---- M: the music off and on, remembered beside the save.
settings_byte() { od -An -tu1 "$work/saves/-9/1" 2>/dev/null | tr -d ' '; }
xdotool key m
sound_saved() { [[ $(settings_byte) == "$1" ]]; }
wait_until 20 sound_saved 0 || true
[[ $(settings_byte) == 0 ]] || fail "M did not switch the music off in the settings ($(settings_byte))"
xdotool key m
wait_until 20 sound_saved 1 || true
[[ $(settings_byte) == 1 ]] || fail "M did not switch the music back on"
echo "window_extras: M switched the music off and on"

# ---- A level from the pad: d-pad left to the first item, A to start it.
at=$(mark)
tap left
tap a
wait_trace "$at" 10 -x 'state: Playing' || fail "the pad did not start the level"
if grep -q "failed to load" "$work/game.err"; then
  echo "window_extras: SKIPPED the level: $(grep 'failed to load' "$work/game.err" | head -1)" >&2
  close_game
  exit 77
fi
at=$(mark)
tap a   # dismisses the intro when there is one; otherwise a jump
wait_trace "$at" 10 -E '^level: (intro dismissed|player jumps)' || fail "the pad's A did nothing in the level"
wait_step "$at" 20 'action == 0' || fail "the player does not stand in the level"

# The rebound key attacks, Space no longer does: ten steps after Space, no swing; B attacks too.
at=$(mark)
xdotool key space
wait_steps "$at" 20 10 || fail "the level stopped stepping"
trace_has "$at" -E '^level: player attacks' && fail "Space still attacks after attack was bound to X"
xdotool key x
wait_trace "$at" 10 -E '^level: player attacks' || fail "X (bound to attack) did not attack"
wait_until 10 swing_over "$at" || fail "the swing did not end"
echo "window_extras: X attacks, Space does not"
at=$(mark)
tap b
wait_trace "$at" 10 -E '^level: player attacks' || fail "the pad's B did not attack"
wait_until 10 swing_over "$at" || fail "the swing did not end"
# The stick walks; it is let go after 24 pixels.
x0=$(step_field x "$(last_step)")
at=$(mark)
pad axis leftx 32000
wait_step "$at" 20 "x >= $x0 + 24" || fail "the stick did not walk the player from x $x0"
pad axis leftx 0
wait_step "$(mark)" 10 'action == 0' || fail "the player did not stop when the stick was let go"
x1=$(steps_since "$at" | awk '$1 > m {m = $1} END {print m}')
echo "window_extras: the pad's B attacked and its stick walked from x $x0 to $x1"
# The left shoulder held takes the walk back, as Backspace does.
at=$(mark)
pad press leftshoulder
if ! wait_until 20 rewind_meets "$at" "x < $x1 - 8"; then
  pad release leftshoulder
  fail "holding the pad's left shoulder did not take the player back from x $x1"
fi
pad release leftshoulder
wait_steps "$(mark)" 20 2 || fail "the level did not step after the rewind"
echo "window_extras: the pad's left shoulder held took the player back to x $(rewinds_since "$at" | tail -1 | cut -d' ' -f1)"

# ---- Plugged out and in again: the new pad works.
pad detach
pad attach

# ---- The focus goes to another window: the pause menu opens (its text shows).
xmessage -name other "another window" &
other_pid=$!
wait_until 20 other_window_shown || fail "no second window"
other=$(xdotool search --classname '^other$' | head -1)
shot "$work/before-focus.png"
at=$(mark)
xdotool windowfocus --sync "$other"
wait_trace "$at" 20 -x 'pause: Exit' || fail "losing the focus did not open the pause menu"
# The pause menu is drawn by the next redraw, which follows the next tick.
wait_steps "$(mark)" 20 2 || fail "the game stopped ticking"
shot "$work/paused-a.png"
wait_steps "$(mark)" 20 25 || fail "the game stopped ticking"
shot "$work/paused-b.png"
[[ $(differing "$work/paused-a.png" "$work/paused-b.png") == 0 ]] || fail "the level goes on after the focus went"
[[ $(differing "$work/paused-a.png" "$work/before-focus.png") != 0 ]] || fail "nothing changed when the focus went"
# Back to the game: the pad's Start closes the menu (it pauses the level otherwise), and the level moves on.
xdotool windowfocus --sync "$wid"
at=$(mark)
tap start
wait_trace "$at" 20 -x 'pause: closed' || fail "the pad's Start did not close the pause menu"
x0=$(step_field x "$(last_step)")
at=$(mark)
pad axis leftx 32000
wait_step "$at" 20 "x >= $x0 + 24" || fail "the stick did not walk the player after the pause menu closed"
pad axis leftx 0
wait_step "$(mark)" 10 'action == 0' || fail "the player did not stop when the stick was let go"
shot "$work/resumed.png"
[[ $(differing "$work/resumed.png" "$work/paused-b.png") != 0 ]] || fail "the pause menu did not close with Start"
echo "window_extras: losing the focus paused the level; the re-plugged pad's Start went on"
kill "$other_pid" 2>/dev/null || true
other_pid=""

close_game
echo "window_extras: closed with status 0"
