#!/usr/bin/env bash
# The play window for real: SDL's X11 driver on an Xvfb screen, keys typed with xdotool,
# screenshots compared with the frames "--game" writes for the same keys, F11 fullscreen scaled
# and centred; then the first level: started from the menu, walked, struck, jumped, rewound with
# Backspace held, quick-saved and quick-loaded (F5, F9), paused, left
# for the main menu through the pause menu, with the progress in the save directory; closing the
# window ends the program with status 0; the session, recorded with "--record", replays headless
# ("--replay") to the same end with the same trace. F8's capture of the level's start is watched in
# the window (--replay with --play-window): at 4x, paused, stepped, to the end of the headless
# replay's trace, then taken over; what the window recorded meanwhile replays to its end.
# Arguments: the game executable, the source directory, the build directory.
# Exit status 77 (skipped) when a tool is missing, or, after every other check passed, when the
# first level cannot be loaded from the packs.
set -euo pipefail
# The levels' random draws are seeded alike in the window and in "--game".
export STORMREND_SEED=${STORMREND_SEED:-4242}
# SDL starts the system D-Bus library, which leaks a small block at exit; with leak checking on
# (sanitizer builds) that would turn the game's exit status 0 into a leak report.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
exe=$1
build=$3
source "$(dirname "$0")/lib/window_session.bash"

for tool in Xvfb xdotool import convert compare identify xwininfo python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "window_xvfb: $tool is not installed" >&2
    exit 77
  fi
done

work=$(mktemp -d)
# The player's settings file and pictures folder stay inside the run.
export XDG_CONFIG_HOME=$work/config XDG_PICTURES_DIR=$work/pictures
mkdir -p "$XDG_PICTURES_DIR"  # F8's capture goes there
game_pid=""
cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "window_xvfb: FAIL: $*" >&2
  [[ -f $work/game.err ]] && sed 's/^/  game: /' "$work/game.err" >&2
  exit 1
}

# The demo packs, written by the build's own make-demo-packs.
packs=$work/packs
[[ -x $build/make-demo-packs ]] || fail "no $build/make-demo-packs to write the demo packs"
"$build/make-demo-packs" "$packs" >/dev/null
echo "window_xvfb: on the demo packs"
[[ -f $packs/RP1 ]] || fail "no packs were written"

# With hd/ sheets the frames are 960x1280: scale 4 shows them one to one (the bilinear filter at
# the frame's own size changes nothing). Otherwise scale 3 enlarges 240x320 frames by nearest.
if compgen -G "$packs/hd/*.png" >/dev/null; then
  hd=1 scale=4 frame_w=960 frame_h=1280 game_hd=(--hd)
else
  hd=0 scale=3 frame_w=240 frame_h=320 game_hd=()
fi
win_w=$((240 * scale)) win_h=$((320 * scale))
screen_w=1920 screen_h=1440

xvfb_start "$work" "${screen_w}x${screen_h}" || fail "no X server"

# The trace puts the shell's states, the menus' readiness, the level's steps and its events on
# standard error.
trace_file=$work/game.err
# The session is recorded as it is played, and replayed headless after the window closes.
STORMREND_TRACE=1 SDL_VIDEODRIVER=x11 "$exe" "$packs" --play-window "$scale" "$work/saves" --record "$work/session.rec" \
  2>"$work/game.err" &
game_pid=$!
wid=$(game_window "$game_pid" 60) ||
  fail "no window titled 'Stormrend: Oathfall (PC port)' (the game is $(kill -0 "$game_pid" 2>/dev/null && echo running || echo gone))"
if ((hd)); then
  grep -qx "HD art enabled: rendering at 960x1280 from hd/ sheets" "$work/game.err" || fail "no HD line"
fi
xdotool windowfocus --sync "$wid"

geometry() {  # x y width height of the window
  xwininfo -id "$wid" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}
read -r wx wy ww wh < <(geometry)
[[ "$ww x $wh" == "$win_w x $win_h" ]] || fail "window is ${ww}x${wh}, not ${win_w}x${win_h}"

wait_for_width() {  # $1: the width to wait for (20 s at most); prints the last geometry
  local g
  for _ in $(seq 200); do
    g=$(geometry)
    [[ $(cut -d' ' -f3 <<<"$g") == "$1" ]] && break
    sleep 0.1
  done
  echo "$g"
}
shot() {  # $1: output, $2: the part of the screen (ImageMagick geometry)
  import -window root -crop "$2" +repage "$1"
}
# Differing pixels between two images of the same size (with an optional fuzz).
differing() {
  compare -metric AE ${3:+-fuzz "$3"} "$1" "$2" null: 2>&1 >/dev/null | awk '{print int($1)}' || true
}
expected_window() {  # $1: --game keys, $2: output; what the window should show for them
  # A fresh save directory each time, given before "--hd" (which is otherwise taken for it).
  rm -rf "$work/exp-saves"
  "$exe" "$packs" --game "$work/exp" "$1" "$work/exp-saves" "${game_hd[@]}" >/dev/null 2>"$work/exp.err" ||
    fail "--game $1 failed"
  if ((hd)); then
    convert "$work/exp-after.png" -alpha off "$2"
  else
    convert "$work/exp-after.png" -alpha off -sample 300% "$2"
  fi
}
check_window() {  # $1: name, $2: --game keys; waits up to 20 s for the window to show it
  expected_window "$2" "$work/$1-expected.png"
  local n="" deadline=$((SECONDS + 20))
  while ((SECONDS < deadline)); do
    shot "$work/$1-window.png" "${win_w}x${win_h}+${wx}+${wy}"
    n=$(differing "$work/$1-window.png" "$work/$1-expected.png")
    [[ $n == 0 ]] && break
    sleep 0.2
  done
  [[ $n == 0 ]] || fail "$1: $n window pixels differ from the --game frame for '$2'"
  echo "window_xvfb: $1 matches --game '$2'"
}

# The language list, one step down.
xdotool key Down
check_window language "down"

# Enter picks the language, Space answers the sound prompt (select outside play); the answer
# takes 39 ticks and the menu keys wait 30 more, then Right moves the menu cursor.
xdotool key Return
check_window prompt "down,select"
at=$(mark)
xdotool key space
check_window menu-shown "down,select,select"
# The menu shows before its counters are back at 0, and keys wait for them: the trace tells.
wait_trace "$at" 30 -x 'menu: takes keys' || fail "the main menu never took keys"
# F8 keeps the session so far beside the screenshots; it is watched once the window is closed.
xdotool key F8
wait_until 10 compgen -G "$work/pictures/*.rec" || fail "F8 wrote no recording into $work/pictures"
xdotool key Right
check_window menu "down,select,select,right"

# F11: borderless fullscreen over the whole screen, the frame filtered to the height and centred.
xdotool key F11
read -r fx fy fw fh < <(wait_for_width "$screen_w")
[[ "$fx $fy $fw $fh" == "0 0 $screen_w $screen_h" ]] || fail "fullscreen window at $fx,$fy ${fw}x${fh}"
target_h=$screen_h
target_w=$(python3 -c "print(int(round($screen_h / $frame_h * $frame_w)))")
x0=$(((screen_w - target_w) / 2))
rm -rf "$work/exp-saves"
"$exe" "$packs" --game "$work/exp" "down,select,select,right" "$work/exp-saves" "${game_hd[@]}" >/dev/null 2>&1
# Our filter is bilinear on pixel centres with 8-bit weights; ImageMagick's triangle filter
# enlarging is the same up to rounding.
convert "$work/exp-after.png" -alpha off -filter Triangle -resize "${target_w}x${target_h}!" "$work/full-expected.png"
n="" deadline=$((SECONDS + 20))
while ((SECONDS < deadline)); do
  shot "$work/full.png" "${screen_w}x${screen_h}+0+0"
  convert "$work/full.png" -crop "${target_w}x${target_h}+${x0}+0" +repage "$work/full-frame.png"
  n=$(differing "$work/full-frame.png" "$work/full-expected.png" 2%)
  [[ $n == 0 ]] && break
  sleep 0.2
done
[[ $n == 0 ]] || fail "fullscreen: $n pixels differ from the bilinear enlargement by more than 2%"
# Paint the frame's place black: what is left, the bars, must be black already.
max=$(convert "$work/full.png" -fill black -draw "rectangle $x0,0 $((x0 + target_w - 1)),$((screen_h - 1))" \
  -format '%[max]' info:)
[[ $max == 0 ]] || fail "the bars beside the frame are not black (max $max)"
# And it is not the nearest-neighbour picture: the filter really ran.
convert "$work/exp-after.png" -alpha off -sample "${target_w}x${target_h}!" "$work/full-nearest.png"
n=$(differing "$work/full-frame.png" "$work/full-nearest.png")
[[ $n != 0 ]] || fail "fullscreen frame is not filtered"
echo "window_xvfb: fullscreen ${target_w}x${target_h} at x $x0 with black bars"

# F11 again: back to the window.
xdotool key F11
read -r gx gy gw gh < <(wait_for_width "$win_w")
[[ "$gw x $gh" == "$win_w x $win_h" ]] || fail "after leaving fullscreen the window is ${gw}x${gh}"
check_window windowed-again "down,select,select,right"

# ---- The first level, started from the menu's first item.
menu_keys="down,select,select,right"
start_keys="$menu_keys,left,select"
# check_text NAME KEYS_WITH KEYS_WITHOUT: the window shows the text that the --game frame for
# KEYS_WITH draws over the one for KEYS_WITHOUT, pixel for pixel, whatever the level beneath
# it shows by now.
check_text() {
  expected_window "$2" "$work/$1-with.png"
  expected_window "$3" "$work/$1-without.png"
  compare "$work/$1-with.png" "$work/$1-without.png" -compose Src -highlight-color White -lowlight-color Black \
    "$work/$1-mask.png" 2>/dev/null || true
  local lit
  lit=$(convert "$work/$1-mask.png" -format '%[fx:int(mean*w*h+0.5)]' info:)
  ((lit > 0)) || fail "$1: the --game frames for '$2' and '$3' are the same"
  convert "$work/$1-with.png" "$work/$1-mask.png" -compose multiply -composite "$work/$1-expected.png"
  local n="" deadline=$((SECONDS + 20))
  while ((SECONDS < deadline)); do
    shot "$work/$1-window.png" "${win_w}x${win_h}+${wx}+${wy}"
    convert "$work/$1-window.png" "$work/$1-mask.png" -compose multiply -composite "$work/$1-masked.png"
    n=$(differing "$work/$1-masked.png" "$work/$1-expected.png")
    [[ $n == 0 ]] && break
    sleep 0.2
  done
  [[ $n == 0 ]] || fail "$1: $n of the $lit text pixels of --game '$2' differ in the window"
  echo "window_xvfb: $1 shows the text of --game '$2'"
}
level_skipped=""
expected_window "$start_keys" "$work/level-start-expected.png"
if grep -q "failed to load" "$work/exp.err"; then
  # The level is not in these packs: the window shows the placeholder, and exit leaves it.
  level_skipped=$(grep "failed to load" "$work/exp.err" | head -1)
  at=$(mark)
  xdotool key Left Return
  check_window placeholder "$start_keys"
  wait_trace "$at" 5 -Fx "$level_skipped" || fail "the window did not report: $level_skipped"
  xdotool key Escape
  check_window menu-after-placeholder "$start_keys,exit"
else
  # A level that opens with its intro holds still, so the window shows exactly the --game frame.
  expected_window "$start_keys,right" "$work/level-held.png"
  intro=0
  [[ $(differing "$work/level-start-expected.png" "$work/level-held.png") == 0 ]] && intro=1
  at=$(mark)
  xdotool key Left Return
  wait_trace "$at" 10 -E '^state: Playing$' || fail "the level did not start"
  if ((intro)); then
    check_window level-intro "$start_keys"
    at=$(mark)
    xdotool key Return
    wait_trace "$at" 5 -E '^level: intro dismissed' || fail "Enter did not dismiss the intro"
    level_keys="$start_keys,select"
  else
    echo "window_xvfb: the first level has no intro; its moving start is not compared"
    level_keys=$start_keys
  fi
  wait_steps "$at" 10 1 || fail "the level does not step"
  shot "$work/level-running.png" "${win_w}x${win_h}+${wx}+${wy}"

  # Walk right, strike, turn and jump, each move once the trace shows the last one ended.
  moves_failed=$(level_moves) || fail "$moves_failed"
  read -r walk_from walk_to < <(since "$at" | grep '^step: ' | sed -n 's/.* x=\(-\?[0-9]*\) .*/\1/p' | awk 'NR == 1 {a = $1} $1 > b {b = $1} END {print a, b}')
  ((walk_to > walk_from)) || fail "holding Right did not move the player (x $walk_from -> $walk_to)"
  echo "window_xvfb: Right held: the player walked from x $walk_from to $walk_to; Space attacked, Up jumped"
  # Backspace held takes the walk back; F5, a walk, F9 and the picture is the one after F5.
  window_shot() { shot "$work/$1.png" "${win_w}x${win_h}+${wx}+${wy}"; echo "$work/$1.png"; }
  rewound=$(level_rewind_and_quick_load window_shot) || fail "$rewound"
  sed 's/^/window_xvfb: /' <<<"$rewound"
  shot "$work/level-moved.png" "${win_w}x${win_h}+${wx}+${wy}"
  [[ $(differing "$work/level-moved.png" "$work/level-running.png") != 0 ]] || fail "the view did not change while the player moved"

  # Escape opens the pause menu over the level; Up browses to "Main menu", Enter asks, Enter goes.
  at=$(mark)
  xdotool key Escape
  wait_trace "$at" 10 -x 'pause: Exit' || fail "Escape did not open the pause menu on \"Exit\""
  check_text pause-exit "$level_keys,exit" "$level_keys"
  at=$(mark)
  xdotool key Up
  wait_trace "$at" 10 -x 'pause: Main menu' || fail "Up did not browse the pause menu to \"Main menu\""
  check_text pause-main-menu "$level_keys,exit,up" "$level_keys"
  at=$(mark)
  xdotool key Return
  wait_trace "$at" 10 -x 'pause: Return to main menu?' || fail "Enter on \"Main menu\" did not ask first"
  check_text pause-confirm "$level_keys,exit,up,select" "$level_keys"
  at=$(mark)
  xdotool key Return
  wait_trace "$at" 5 -E '^state: MainMenu$' || fail "the pause menu did not lead to the main menu"
  check_window menu-after-level "$level_keys,exit,up,select,select"
  # Every level step kept health and magic within their bounds.
  awk '/^step: /{split($0,f," "); for(i in f){split(f[i],kv,"="); if(kv[1]=="health"||kv[1]=="magic"){split(kv[2],v,"/"); if(v[1]<0||v[1]>v[2]) bad=$0}}} END{if(bad){print bad; exit 1}}' \
    "$work/game.err" >/dev/null || fail "health or magic left its bounds"

  # The save directory holds the progress the level had when it was left.
  orbs=$(step_field orbs "$(last_step)")
  python3 - "$work/saves/2/1" "$orbs" <<'PY' || fail "the save is not the level's progress"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert len(data) == 76, f"{len(data)} bytes"
v = struct.unpack(">18i", data[:72])
assert data[72:] == bytes(4), "padding"
assert v[2] >= 3 and v[3] >= 2, f"combo lengths {v[2]}, {v[3]}"
assert v[15] == int(sys.argv[2]), f"orbs {v[15]}, the level had {sys.argv[2]}"
assert 0 <= v[13] <= 10, f"level field {v[13]}"
print(f"window_xvfb: saved progress: orbs {v[15]}, level field {v[13]}, upgrades {v[6]}/{v[7]}")
PY
fi

# Closing the window (the window manager's delete request) ends the program with status 0.
close_game "the game"
# The sound prompt's end saved progress into the save directory.
[[ -f $work/saves/2/1 ]] || fail "no save written"
echo "window_xvfb: closed with status 0"

# The recording replays headless to the same end, step for step; the seed in the environment is
# another one, and the recording's own seeds win.
ticks=$(tr -d '\r' <"$work/game.err" | sed -n "s|^recorded \([0-9]*\) ticks into $work/session.rec\$|\1|p")
[[ -n $ticks ]] || fail "the window did not report its recording"
replay_status=0
STORMREND_SEED=1 "$exe" "$packs" --replay "$work/session.rec" "$work/replay" >"$work/replay.out" 2>"$work/replay.err" ||
  replay_status=$?
[[ $replay_status == 0 && $(tail -1 "$work/replay.out") == "replay matches: $ticks ticks" ]] ||
  fail "--replay ended with status $replay_status, saying: $(tail -1 "$work/replay.out") $(cat "$work/replay.err")"
diff <(trace_of "$work/game.err") <(trace_of "$work/replay.out") >"$work/trace.diff" ||
  fail "the replay's trace differs from the window's: $(head -20 "$work/trace.diff")"
echo "window_xvfb: the recording of $ticks ticks replays headless: $(tail -1 "$work/replay.out"), the same trace"

# ---- F8's capture (the menus up to the main menu) watched in the window: F plays it at 4x, P
# pauses it, Period steps it twice, P plays it on to its end with the headless replay's trace;
# then Right takes over and moves the menu's cursor, as --game shows it.
watch_from=$SECONDS
capture=$(compgen -G "$work/pictures/*.rec" | head -1)
"$exe" "$packs" --replay "$capture" "$work/capture" >"$work/capture.out" 2>"$work/capture.err" ||
  fail "the capture does not replay headless: $(tail -1 "$work/capture.out") $(cat "$work/capture.err")"
captured=$(sed -n 's/^replay matches: \([0-9]*\) ticks$/\1/p' "$work/capture.out")
wait_until 20 window_gone "$wid" || fail "the closed window stays"
trace_file=$work/watch.err
STORMREND_TRACE=1 SDL_VIDEODRIVER=x11 "$exe" "$packs" --play-window "$scale" --replay "$capture" \
  --record "$work/watched.rec" 2>"$work/watch.err" &
game_pid=$!
wid=$(game_window "$game_pid" 60) || fail "no window to watch the capture in"
press_key "$wid" f
wait_trace 0 10 -x 'replay: 4x' || fail "F did not play the capture at 4x"
wait_trace 0 20 -x 'state: AudioPrompt' || fail "the watched capture does not reach the sound prompt"
press_key "$wid" p
wait_trace 0 10 '^replay: paused at tick ' || fail "P did not pause the watched capture"
paused=$(trace_lines | sed -n 's/^replay: paused at tick //p' | head -1)
press_key "$wid" period
press_key "$wid" period
wait_trace 0 10 -x "replay: stepped to tick $((paused + 2))" || fail "Period did not step twice from tick $paused"
press_key "$wid" p
wait_trace 0 20 -x "replay matches: $captured ticks" || fail "the watched capture did not match to its end"
diff <(trace_of "$work/capture.out") <(trace_of "$work/watch.err") >"$work/watch.diff" ||
  fail "the watched trace differs from the headless replay's: $(head -20 "$work/watch.diff")"
press_key "$wid" Right
wait_trace 0 10 -x "replay: taken over at tick $captured; playing on" || fail "Right did not take over"
read -r wx wy ww wh < <(geometry)
check_window watch-taken-over "down,select,select,right"
close_game "the watching game"
# What the window recorded meanwhile is the capture's session and the Right played after it.
watched=$(tr -d '\r' <"$work/watch.err" | sed -n "s|^recorded \([0-9]*\) ticks into $work/watched.rec\$|\1|p")
[[ -n $watched ]] && ((watched >= captured)) || fail "the watching window recorded ${watched:-no} ticks"
(($(grep -c '^key right$' "$work/watched.rec") == $(grep -c '^key right$' "$capture") + 1)) ||
  fail "the recording made while watching does not hold the Right that took over"
"$exe" "$packs" --replay "$work/watched.rec" "$work/watched" >"$work/watched.out" 2>&1 &&
  [[ $(tail -1 "$work/watched.out") == "replay matches: $watched ticks" ]] ||
  fail "what the watching window recorded does not replay: $(tail -1 "$work/watched.out")"
echo "window_xvfb: F8's capture of $captured ticks watched at 4x, paused at tick $paused, stepped, matched;" \
  "Right took over; the $watched ticks recorded meanwhile replay ($((SECONDS - watch_from)) s)"
if [[ -n $level_skipped ]]; then
  echo "window_xvfb: SKIPPED the level walk: the first level cannot be loaded from these packs ($level_skipped)" >&2
  exit 77
fi
