#!/usr/bin/env bash
# The Win32 window under wine and Xvfb, driven from outside with xdotool and checked with
# screenshots:
#  1. the platform probe: client size, the presented pixels' colours and placement, key events
#     with their repeat flag (arrow block against keypad), F11 fullscreen and back, tick pacing,
#     Alt+F4 delivering a close;
#  2. the game's play window: it opens at its size, shows a frame, takes keys through the menus
#     into the first level (F12 and F8 on the main menu: a screenshot and a capture of the
#     session so far), walks, strikes, jumps, rewinds (Backspace held), quick-saves and
#     quick-loads (F5, F9), leaves the level through the pause menu, saves
#     its progress, closes with exit status 0, and shows what the Linux build's window shows
#     wherever the walk stands still;
#  3. each window's walk, recorded with "--record", replays headless under both builds to its
#     end with the window's trace and the same last frame; the Windows one plays to that end once
#     more when watched in the Win32 window at 4x (--replay with --play-window).
# usage: wine_window.sh PROBE_EXE GAME_EXE PACK_DIR WORK_DIR [LINUX_GAME_EXE]
#        (WINE and WINEPREFIX set by the caller; an empty PACK_DIR leaves out the game; with the
#        Linux build given, its window is opened on the same display and must show the same pixels)
# Exit status 77 when this machine cannot show a wine window at all.
set -uo pipefail
probe_exe=$1 game_exe=$2 packs=$3 work=$4 linux_exe=${5:-}
wine=${WINE:-wine}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/lib/window_session.bash"

for tool in Xvfb xdotool xwininfo xwd convert; do
  command -v "$tool" >/dev/null || { echo "   $tool is missing"; exit 77; }
done

dir="$work/window"
rm -rf "$dir"
mkdir -p "$dir"
app_pid=
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null
  xvfb_stop
  wait 2>/dev/null
}
trap cleanup EXIT
xvfb_start "$dir" 1024x768 || { echo "   no X server"; exit 1; }

failures=0
fail() { echo "   FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "   ok: $*"; }

# wait_for_window TITLE SECONDS -> prints the X window id of the program started as $app_pid
wait_for_window() { find_window "$1" "$2" "$app_pid"; }
# lines FILE: the program's output without the CR of Windows line ends
lines() { tr -d '\r' <"$1"; }
has_line() { lines "$1" | grep -Eq "$2"; }
# wait_for_line FILE REGEX SECONDS
wait_for_line() { wait_until "$3" has_line "$1" "$2"; }
geometry() {  # id -> "X Y W H"
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}
screenshot() { xwd -root -silent | convert xwd:- "$1"; }
pixel() {  # png x y -> RRGGBB
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}' | tr -d '#'
}
expect_pixel() {  # png x y RRGGBB what
  local got
  got=$(pixel "$1" "$2" "$3")
  if [[ "$got" == "$4" ]]; then ok "$5 ($got)"; else fail "$5: pixel ($2,$3) is $got, expected $4"; fi
}
expect_line() {  # file regex what
  if wait_for_line "$1" "$2" 5; then ok "$3"; else fail "$3: no line matching '$2'"; fi
}

# ---- 1. the platform probe
out="$dir/probe.out"
"$wine" "$probe_exe" 240 320 >"$out" 2>"$dir/probe.err" &
app_pid=$!
if ! id=$(wait_for_window "win32 probe" 60); then
  if lines "$out" | grep -q "create window failed"; then
    echo "   wine cannot open a window here: $(cat "$out")"
    exit 77
  fi
  echo "   FAIL: the probe's window did not appear"; cat "$out" "$dir/probe.err"; exit 1
fi
wait_for_line "$out" "^presented" 10
read -r x y w h <<<"$(geometry "$id")"
[[ "$w" == 240 && "$h" == 320 ]] && ok "client area 240x320 on screen" || fail "client area on screen is ${w}x${h}"
expect_line "$out" "^client 240x320$" "GetClientRect reports 240x320"

xdotool windowfocus --sync "$id" 2>/dev/null || true
screenshot "$dir/probe-1.png"
expect_pixel "$dir/probe-1.png" $((x + 10)) $((y + 100)) C03020 "left half shows 0x00C03020 as red 192, green 48, blue 32"
expect_pixel "$dir/probe-1.png" $((x + 200)) $((y + 100)) FFFFFF "right half is white"
expect_pixel "$dir/probe-1.png" $((x + 10)) "$y" 000000 "the buffer's first row lands on the client area's first row"
expect_pixel "$dir/probe-1.png" $((x + 10)) $((y + 1)) C03020 "and the second row below it"

xdotool key Up
expect_line "$out" "^key up down$" "Up arrow arrives as up, pressed"
xdotool keydown Left
wait_for_line "$out" "^key left down repeat$" 10
xdotool keyup Left
expect_line "$out" "^key left up$" "Left released"
if lines "$out" | grep -q "^key left down repeat$"; then ok "held Left auto-repeats with the repeat flag"; else fail "no auto-repeat seen while Left was held"; fi
if [[ $(lines "$out" | grep -c "^key left down$") == 1 ]]; then ok "only the first Left press lacks the repeat flag"; else fail "Left presses without the repeat flag: $(lines "$out" | grep -c "^key left down$")"; fi
xdotool key KP_Enter
xdotool key Return
expect_line "$out" "^key enter down$" "main Enter is Enter"
if lines "$out" | grep -B2 "^key enter down$" | grep -q "^key keypad-enter down$"; then ok "keypad Enter is not Enter"; else fail "keypad Enter was not reported as the keypad's Enter"; fi
xdotool key KP_Up
xdotool key space
expect_line "$out" "^presented 240x320 colour 1$" "Space repainted with the next colour"
if lines "$out" | grep -B1 "^key space down$" | grep -q "^key other up$"; then ok "keypad Up is not the Up arrow"; else fail "keypad Up was taken for an arrow"; fi
screenshot "$dir/probe-2.png"
expect_pixel "$dir/probe-2.png" $((x + 10)) $((y + 100)) 20A040 "the new colour is on screen"

xdotool key F11
expect_line "$out" "^resize 1024x768 fullscreen=1$" "F11: fullscreen on the 1024x768 screen"
expect_line "$out" "^presented 1024x768" "presented at the screen's size"
geometry_is() { [[ "$(geometry "$1")" == "$2" ]]; }
wait_until 10 geometry_is "$id" "0 0 1024 768"
read -r fx fy fw fh <<<"$(geometry "$id")"
[[ "$fx $fy $fw $fh" == "0 0 1024 768" ]] && ok "the window covers the screen without a frame" ||
  fail "fullscreen window geometry is $fx $fy $fw $fh"
screenshot "$dir/probe-3.png"
expect_pixel "$dir/probe-3.png" 1000 700 FFFFFF "the fullscreen picture reaches the screen's corner"
expect_pixel "$dir/probe-3.png" 100 0 000000 "and starts at its top"
xdotool key F11
expect_line "$out" "^resize 240x320 fullscreen=0$" "F11 again: back to the 240x320 window"
size_is() { [[ "$(geometry "$1" | cut -d' ' -f3-)" == "$2" ]]; }
wait_until 10 size_is "$id" "240 320"
read -r bx by bw bh <<<"$(geometry "$id")"
[[ "$bw $bh" == "240 320" ]] && ok "window size restored" || fail "window after fullscreen is ${bw}x${bh}"

xdotool key alt+F4
if wait_for_line "$out" "^loop ended$" 10; then ok "Alt+F4 closed the window and ended the loop"; else fail "Alt+F4 did not end the loop"; fi
lines "$out" | grep -q "^close$" && ok "the close arrived as a close event" || fail "no close event"
if read -r _ ticks _ ms _ < <(lines "$out" | grep "^ticks "); then
  due=$((ms / 40))
  # At most one tick per deadline, never a burst; a busy machine may run fewer.
  if ((ticks <= due + 1 && ticks * 4 >= due)); then ok "$ticks ticks in $ms ms"; else fail "$ticks ticks in $ms ms (about $due due)"; fi
else
  fail "no tick count"
fi
wait "$app_pid"; status=$?; app_pid=
[[ $status == 0 ]] && ok "probe exit status 0" || fail "probe exit status $status"

# ---- 2. the game's play window
if [[ -z "$packs" ]]; then
  echo "   no demo packs: the play window was not opened"
  ((failures == 0)) || { echo "   $failures window check(s) failed; screenshots in $dir"; exit 1; }
  exit 0
fi
title="Stormrend: Oathfall (PC port)"
# client ID NAME [PREVIOUS]: the window's client area as $dir/NAME.png, once two shots in a row
# agree (and, with PREVIOUS, once it no longer shows $dir/PREVIOUS.png: the key that changes
# the screen may have reached the game before its next picture). A window that never settles is
# a failure.
client() {
  local x y w h n
  read -r x y w h <<<"$(geometry "$1")"
  client_shot() {
    screenshot "$dir/screen.png"
    convert "$dir/screen.png" -crop "${w}x${h}+${x}+${y}" +repage -alpha off "$1"
  }
  if [[ -n ${3:-} ]]; then
    local deadline=$((SECONDS + 30))
    while true; do
      client_shot "$dir/$2.png"
      n=$(compare -metric AE "$dir/$2.png" "$dir/$3.png" null: 2>&1 | awk '{print int($1)}')
      [[ $n != 0 ]] && break
      ((SECONDS < deadline)) || { fail "$2: the window still shows $3"; return 1; }
      sleep 0.1
    done
  else
    client_shot "$dir/$2.png"
  fi
  local deadline=$((SECONDS + 30))
  while ((SECONDS < deadline)); do
    sleep 0.25
    client_shot "$dir/$2.next.png"
    n=$(compare -metric AE "$dir/$2.png" "$dir/$2.next.png" null: 2>&1 | awk '{print int($1)}')
    mv "$dir/$2.next.png" "$dir/$2.png"
    [[ $n == 0 ]] && return 0
  done
  fail "$2: the window's picture did not settle"
  return 1
}
# shot_path SIDE PATH: a path the game printed, as this shell reaches it.
shot_path() {
  local side=$1 path=$2
  if [[ $side == windows && $path =~ ^[A-Za-z]: ]]; then
    "$wine" winepath -u "$path" 2>/dev/null | tr -d '\r'
  elif [[ -n $path && ${path:0:1} != / ]]; then
    # Without a pictures folder the shots go below the save folder, which is given relative to $dir.
    echo "$dir/${path//\\//}"
  else
    echo "$path"
  fi
}
shots_written() { [[ $(lines "$1" | grep -c '^screenshot: ') == 2 ]]; }
# screenshot_key SIDE: F12 over the still main menu writes the frame and the picture as shown,
# prints both paths, and the picture is the client area's pixels ($dir/SIDE-menu.png).
screenshot_key() {
  local side=$1 shots frame scaled n
  xdotool key F12
  wait_until 20 shots_written "$dir/$side.out"
  shots=$(lines "$dir/$side.out" | sed -n 's/^screenshot: //p')
  frame=$(shot_path "$side" "$(grep -v -- '-scaled\.png$' <<<"$shots" | head -1)")
  scaled=$(shot_path "$side" "$(grep -- '-scaled\.png$' <<<"$shots" | head -1)")
  if [[ -z $frame || ! -f $frame || ! -f $scaled ]]; then
    fail "$side: F12 wrote no screenshot pair ($(lines "$dir/$side.out" | head -3))"
    return
  fi
  convert "$scaled" -alpha off "$dir/$side-shot.png"
  n=$(compare -metric AE "$dir/$side-shot.png" "$dir/$side-menu.png" null: 2>&1 | awk '{print int($1)}')
  [[ $n == 0 ]] && ok "$side: F12 wrote $(basename "$frame") and the picture as shown" ||
    fail "$side: $n pixels of the F12 picture differ from the window"
}
# capture_key SIDE: F8 writes the session so far (the menus) as a recording beside the
# screenshots, and prints its path; it replays headless under the Linux build, and matches.
captured() { lines "$1" | grep -q '^capture: '; }
capture_key() {
  local side=$1 capture status=0
  xdotool key F8
  wait_until 20 captured "$dir/$side.out"
  capture=$(shot_path "$side" "$(lines "$dir/$side.out" | sed -n 's/^capture: //p' | head -1)")
  if [[ -z $capture || ! -f $capture ]]; then
    fail "$side: F8 wrote no recording ($(lines "$dir/$side.err" | grep '^capture' | head -2))"
  elif [[ -n "$linux_exe" ]]; then
    "$linux_exe" "$packs" --replay "$capture" "$dir/capture-$side" >"$dir/capture-$side.out" 2>&1 || status=$?
    [[ $status == 0 && $(tail -1 "$dir/capture-$side.out") == "replay matches: "* ]] &&
      ok "$side: F8 wrote $(basename "$capture"), which replays: $(tail -1 "$dir/capture-$side.out")" ||
      fail "$side: F8's recording does not replay (status $status): $(tail -1 "$dir/capture-$side.out")"
  else
    ok "$side: F8 wrote $(basename "$capture")"
  fi
}
# play SIDE COMMAND...: opens the play window at scale 2 and walks it as a player would: the
# language list, the sound prompt, the main menu, the first level with its intro, a walk to the
# right, a strike and a jump, the pause menu browsed to "Main menu" and confirmed, the main menu
# again; keeps the screens where the walk stands still as $dir/SIDE-NAME.png and closes the
# window. The trace (standard error) tells what the level did.
play() {
  local side=$1 id status; shift
  (cd "$dir" && STORMREND_TRACE=1 exec "$@" "$packs" --play-window 2 "saves-$side" ${record_to:+--record "$record_to"} \
    >"$dir/$side.out" 2>"$dir/$side.err") &
  app_pid=$!
  if ! id=$(wait_for_window "$title" 120); then
    if kill -0 "$app_pid" 2>/dev/null; then
      kill "$app_pid" 2>/dev/null || true
      wait "$app_pid" 2>/dev/null || true
      fail "$side: the play window did not appear within 120 s: $(lines "$dir/$side.err" | head -5)"
    else
      wait "$app_pid"; status=$?
      fail "$side: the play window did not appear (status $status): $(lines "$dir/$side.err" | head -5)"
    fi
    app_pid=
    return
  fi
  read -r _ _ w h <<<"$(geometry "$id")"
  [[ "$w" == 480 && "$h" == 640 ]] && ok "$side: play window client area 480x640 at scale 2" || fail "$side: play window is ${w}x${h}"
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  # Every key waits for the trace to show the last one taken.
  trace_file="$dir/$side.err"
  local at
  wait_trace 0 60 -x 'state: LanguageSelect' || fail "$side: the game did not reach the language list"
  client "$id" "$side-1"
  colours=$(convert "$dir/$side-1.png" -unique-colors txt:- | grep -c '#')
  ((colours > 1)) && ok "$side: the play window shows a frame ($colours colours)" || fail "$side: the play window shows one flat colour"
  at=$(mark)
  xdotool key Return
  wait_trace "$at" 30 -x 'state: AudioPrompt' || fail "$side: Enter did not choose the language"
  client "$id" "$side-2" "$side-1"
  kill -0 "$app_pid" 2>/dev/null && ok "$side: still running after Enter" || fail "$side: the game ended after Enter"
  at=$(mark)
  xdotool key space
  wait_trace "$at" 30 -x 'menu: takes keys' || fail "$side: the main menu never took keys"
  client "$id" "$side-menu" "$side-2"
  screenshot_key "$side"
  capture_key "$side"
  at=$(mark)
  xdotool key Return
  wait_trace "$at" 30 -x 'state: Playing' || fail "$side: the first level did not start"
  client "$id" "$side-level" "$side-menu"
  if lines "$dir/$side.err" | grep -q "failed to load"; then
    ok "$side: the first level cannot be loaded from these packs; the level walk is left out"
  else
    at=$(mark)
    xdotool key Return
    wait_trace "$at" 30 -E '^level: intro dismissed' || fail "$side: Enter did not dismiss the intro"
    local moves_failed
    moves_failed=$(level_moves) || fail "$side: $moves_failed"
    # Backspace held takes a walk back; F5, a walk, F9 and the picture is the one after F5.
    window_shot() { client "$id" "$side-$1" >&2; echo "$dir/$side-$1.png"; }
    local rewound
    if rewound=$(level_rewind_and_quick_load window_shot); then
      while read -r line; do ok "$side: $line"; done <<<"$rewound"
    else
      fail "$side: $rewound"
    fi
    at=$(mark)
    xdotool key Escape
    wait_trace "$at" 30 -x 'pause: Exit' || fail "$side: Escape did not open the pause menu on \"Exit\""
    # The level stands still under the pause menu, and it is drawn once the next tick has run.
    wait_steps "$at" 30 2 || fail "$side: the game stopped ticking"
    client "$id" "$side-pause"
    at=$(mark)
    xdotool key Up
    wait_trace "$at" 30 -x 'pause: Main menu' || fail "$side: Up did not browse the pause menu to \"Main menu\""
    client "$id" "$side-pause-up" "$side-pause"
    at=$(mark)
    xdotool key Return
    wait_trace "$at" 30 -x 'pause: Return to main menu?' || fail "$side: Enter on \"Main menu\" did not ask first"
    client "$id" "$side-pause-confirm" "$side-pause-up"
    at=$(mark)
    xdotool key Return
    wait_trace "$at" 30 -x 'state: MainMenu' || fail "$side: the pause menu did not lead to the main menu"
    client "$id" "$side-menu-after" "$side-pause-confirm"
    local trace="$dir/$side.trace"
    lines "$dir/$side.err" >"$trace"
    local x0 x1
    x0=$(grep -m1 '^step: ' "$trace" | sed -n 's/.* x=\(-\?[0-9]*\) .*/\1/p')
    x1=$(grep '^step: ' "$trace" | sed -n 's/.* x=\(-\?[0-9]*\) .*/\1/p' | sort -n | tail -1)
    [[ -n $x0 && -n $x1 ]] && ((x1 > x0)) && ok "$side: Right held walked the player from x $x0 to $x1" ||
      fail "$side: holding Right did not move the player (x ${x0:-none} -> ${x1:-none})"
    grep -q '^level: player attacks' "$trace" && ok "$side: Space attacked" || fail "$side: Space did not attack"
    grep -q '^level: player jumps' "$trace" && ok "$side: Up jumped" || fail "$side: Up did not jump"
    # Over the pause menu Up browses it: only its item line changes, and Enter asks first.
    if compare -metric AE "$dir/$side-pause.png" "$dir/$side-pause-up.png" null: >/dev/null 2>&1; then
      fail "$side: Up did not browse the pause menu"
    else
      ok "$side: Up browsed the pause menu"
    fi
    if compare -metric AE "$dir/$side-pause-up.png" "$dir/$side-pause-confirm.png" null: >/dev/null 2>&1; then
      fail "$side: Enter on \"Main menu\" did not ask first"
    else
      ok "$side: Enter on \"Main menu\" asked first"
    fi
    [[ $(grep '^state: ' "$trace" | tail -1) == "state: MainMenu" ]] && ok "$side: back on the main menu" ||
      fail "$side: the walk did not end on the main menu ($(grep '^state: ' "$trace" | tail -1))"
    if python3 - "$dir/saves-$side/2/1" <<'PY'; then ok "$side: the save holds a valid progress record"; else fail "$side: no valid save"; fi
import struct, sys
data = open(sys.argv[1], "rb").read()
v = struct.unpack(">18i", data[:72])
sys.exit(0 if len(data) == 76 and v[2] >= 3 and v[3] >= 2 and 0 <= v[13] <= 10 else 1)
PY
  fi
  # Wine turns Alt+F4 into a close itself; on Linux that is the window manager's work, and
  # there is none here, so its delete request is sent instead.
  if [[ $side == windows ]]; then xdotool key alt+F4; else python3 "$here/../scripts/wm_close.py" "$id"; fi
  wait_until 20 ended "$app_pid"
  if kill -0 "$app_pid" 2>/dev/null; then
    fail "$side: the play window did not close"
    kill "$app_pid" 2>/dev/null || true
  else
    wait "$app_pid"; status=$?
    [[ $status == 0 ]] && ok "$side: closed with exit status 0" || fail "$side: closed with exit status $status: $(lines "$dir/$side.err" | grep -v '^step: ' | head -5)"
    wait_until 20 window_gone "$id" || fail "$side: the window stayed after the program ended"
  fi
  app_pid=
}
# same NAME: the two sides showed the same pixels
same() {
  local n
  n=$(compare -metric AE "$dir/linux-$1.png" "$dir/windows-$1.png" "$dir/diff-$1.png" 2>&1 | awk '{print int($1)}')
  [[ $n == 0 ]] && ok "$2: the same pixels on both" || fail "$2: $n pixels differ between the Linux and Windows windows"
}

record_to=windows.rec play windows "$wine" "$game_exe"
# The play window wrote the commented settings file into the roaming application data.
settings=$(ls "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/stormrend-oathfall-pc/settings.ini 2>/dev/null | head -1)
if [[ -n $settings ]] && tr -d '\r' <"$settings" | grep -qx 'attack = Space'; then
  ok "windows: the default settings file is in %APPDATA%"
else
  fail "windows: no settings file in %APPDATA%\\stormrend-oathfall-pc"
fi
mkdir -p "$dir/linux-pictures"
if [[ -n "$linux_exe" ]]; then
  XDG_CONFIG_HOME="$dir/linux-config" XDG_PICTURES_DIR="$dir/linux-pictures" STORMREND_MIDI=none SDL_VIDEODRIVER=x11 \
    record_to=linux.rec play linux "$linux_exe"
  if [[ -f "$dir/linux-1.png" && -f "$dir/windows-1.png" ]]; then
    same 1 "first screen"
    same 2 "screen after Enter"
    if compare -metric AE "$dir/windows-1.png" "$dir/windows-2.png" null: >/dev/null 2>&1; then
      fail "Enter did not change the screen"
    else
      ok "Enter changed the screen"
    fi
    same menu "main menu"
    # The level's intro holds it still; without one the level moves and is not compared.
    if grep -q '^level: intro dismissed' "$dir/linux.trace" 2>/dev/null; then same level "the first level's intro"; fi
    [[ -f "$dir/linux-menu-after.png" ]] && same menu-after "main menu after the pause menu"
  fi
fi

# ---- 3. each window's recording replayed headless by both builds; the Windows one then watched
# replays FROM: FROM.rec, recorded by that side's window, replays under each build to the
# window's trace and the same last frame. Its seeds win over the environment's.
replays() {
  local from=$1 by status n
  n=$(lines "$dir/$from.err" | sed -n "s|^recorded \([0-9]*\) ticks into $from\.rec\$|\1|p")
  if [[ -z $n || ! -f "$dir/$from.rec" ]]; then
    fail "$from: the window did not report its recording ($(lines "$dir/$from.err" | grep -v '^step: ' | tail -2))"
    return 1
  fi
  local sides=(windows)
  [[ -n "$linux_exe" ]] && sides+=(linux)
  for by in "${sides[@]}"; do
    local out="$dir/replay-$from-by-$by" command=("$wine" "$game_exe")
    [[ $by == linux ]] && command=("$linux_exe")
    status=0
    (cd "$dir" && STORMREND_SEED=1 "${command[@]}" "$packs" --replay "$from.rec" "replay-$from-by-$by" \
      >"$out.out" 2>"$out.err") || status=$?
    if [[ $status == 0 && $(lines "$out.out" | tail -1) == "replay matches: $n ticks" ]]; then
      ok "the $from window's recording of $n ticks replays headless under $by and matches"
    else
      fail "the $from window's recording under $by: status $status: $(lines "$out.out" | tail -1) $(lines "$out.err" | head -3)"
    fi
    diff <(trace_of "$dir/$from.err") <(trace_of "$out.out") >"$out.diff" ||
      fail "the $from window's recording under $by: the trace differs from the window's: $(head -5 "$out.diff")"
  done
  if [[ -n "$linux_exe" ]]; then
    cmp -s "$dir/replay-$from-by-linux.png" "$dir/replay-$from-by-windows.png" &&
      ok "the $from window's recording: the same trace ($(trace_of "$dir/$from.err" | wc -l) lines) and last frame under both" ||
      fail "the $from window's recording: the two builds' last frames differ"
  fi
  recorded=$n
}
[[ -n "$linux_exe" && -f "$dir/linux.err" ]] && replays linux
if replays windows; then
  # Watched in the Win32 window: F plays it at 4x to the headless replay's end, and a close then
  # ends the program as usual.
  watch_from=$SECONDS
  (cd "$dir" && STORMREND_TRACE=1 exec "$wine" "$game_exe" "$packs" --play-window 2 saves-watch --replay windows.rec \
    >"$dir/watch.out" 2>"$dir/watch.err") &
  app_pid=$!
  if ! id=$(wait_for_window "$title" 120); then
    fail "watch: the window did not appear: $(lines "$dir/watch.err" | head -3)"
  else
    xdotool windowfocus --sync "$id" 2>/dev/null || true
    trace_file="$dir/watch.err"
    wait_trace 0 60 -x 'state: LanguageSelect' || fail "watch: the recording did not start"
    xdotool key f
    wait_trace 0 10 -x 'replay: 4x' || fail "watch: F did not play the recording at 4x"
    if wait_trace 0 $((recorded / 25 + 60)) -x "replay matches: $recorded ticks"; then
      ok "watch: the recording played to its end in the window and matched ($((SECONDS - watch_from)) s)"
    else
      fail "watch: the watched recording did not match to its end: $(lines "$dir/watch.err" | grep '^replay' | tail -2)"
    fi
    diff <(trace_of "$dir/replay-windows-by-windows.out") <(trace_of "$dir/watch.err") >"$dir/watch.diff" &&
      ok "watch: the watched trace is the headless replay's" ||
      fail "watch: the watched trace differs from the headless replay's: $(head -5 "$dir/watch.diff")"
    xdotool key alt+F4
    wait_until 20 ended "$app_pid"
  fi
  if kill -0 "$app_pid" 2>/dev/null; then
    fail "watch: the window did not close"
    kill "$app_pid" 2>/dev/null || true
  else
    status=0; wait "$app_pid" || status=$?
    [[ $status == 0 ]] && ok "watch: closed with exit status 0" || fail "watch: closed with exit status $status"
  fi
  app_pid=
fi

((failures == 0)) || { echo "   $failures window check(s) failed; screenshots in $dir"; exit 1; }
exit 0
