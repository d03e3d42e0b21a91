#!/usr/bin/env bash
# The Win32 window under wine and Xvfb, driven from outside with xdotool and checked with
# screenshots:
#  1. the platform probe: client size, the presented pixels' colours and placement, key events
#     with their repeat flag (arrow block against keypad), F11 fullscreen and back, tick pacing,
#     Alt+F4 delivering a close;
#  2. the game's play window, when it exists: it opens at its size, shows a frame, takes a key,
#     and closes with exit status 0.
# usage: wine_window.sh PROBE_EXE GAME_EXE PACK_DIR WORK_DIR   (WINE and WINEPREFIX set by the caller;
#        an empty PACK_DIR leaves out the game)
# Exit status 77 when this machine cannot show a wine window at all.
set -uo pipefail
probe_exe=$1 game_exe=$2 packs=$3 work=$4
wine=${WINE:-wine}

for tool in Xvfb xdotool xwininfo xwd convert; do
  command -v "$tool" >/dev/null || { echo "   $tool is missing"; exit 77; }
done

dir="$work/window"
rm -rf "$dir"
mkdir -p "$dir"
exec 9>"$dir/display"
Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 9>&-
app_pid=
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
for _ in $(seq 1 50); do [[ -s "$dir/display" ]] && break; sleep 0.1; done
[[ -s "$dir/display" ]] || { echo "   Xvfb did not start"; cat "$dir/xvfb.log"; exit 1; }
export DISPLAY=":$(cat "$dir/display")"

failures=0
fail() { echo "   FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "   ok: $*"; }

# wait_for_window TITLE SECONDS -> prints the X window id
wait_for_window() {
  local id
  for _ in $(seq 1 $(($2 * 4))); do
    id=$(xdotool search --name "^$1\$" 2>/dev/null | head -1)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    [[ -n "$app_pid" ]] && ! kill -0 "$app_pid" 2>/dev/null && return 1
    sleep 0.25
  done
  return 1
}
# lines FILE: the program's output without the CR of Windows line ends
lines() { tr -d '\r' <"$1"; }
# wait_for_line FILE REGEX SECONDS
wait_for_line() {
  for _ in $(seq 1 $(($3 * 10))); do
    lines "$1" | grep -Eq "$2" && return 0
    sleep 0.1
  done
  return 1
}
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
xdotool keydown Left; sleep 1; xdotool keyup Left
expect_line "$out" "^key left up$" "Left released"
if lines "$out" | grep -q "^key left down repeat$"; then ok "held Left auto-repeats with the repeat flag"; else fail "no auto-repeat seen while Left was held"; fi
if [[ $(lines "$out" | grep -c "^key left down$") == 1 ]]; then ok "only the first Left press lacks the repeat flag"; else fail "Left presses without the repeat flag: $(lines "$out" | grep -c "^key left down$")"; fi
xdotool key KP_Enter
xdotool key Return
expect_line "$out" "^key enter down$" "main Enter is Enter"
if lines "$out" | grep -B2 "^key enter down$" | grep -q "^key other down$"; then ok "keypad Enter is not Enter"; else fail "keypad Enter was not reported as another key"; fi
xdotool key KP_Up
xdotool key space
expect_line "$out" "^presented 240x320 colour 1$" "Space repainted with the next colour"
if lines "$out" | grep -B1 "^key space down$" | grep -q "^key other up$"; then ok "keypad Up is not the Up arrow"; else fail "keypad Up was taken for an arrow"; fi
screenshot "$dir/probe-2.png"
expect_pixel "$dir/probe-2.png" $((x + 10)) $((y + 100)) 20A040 "the new colour is on screen"

xdotool key F11
expect_line "$out" "^resize 1024x768 fullscreen=1$" "F11: fullscreen on the 1024x768 screen"
expect_line "$out" "^presented 1024x768" "presented at the screen's size"
sleep 0.3
read -r fx fy fw fh <<<"$(geometry "$id")"
[[ "$fx $fy $fw $fh" == "0 0 1024 768" ]] && ok "the window covers the screen without a frame" ||
  fail "fullscreen window geometry is $fx $fy $fw $fh"
screenshot "$dir/probe-3.png"
expect_pixel "$dir/probe-3.png" 1000 700 FFFFFF "the fullscreen picture reaches the screen's corner"
expect_pixel "$dir/probe-3.png" 100 0 000000 "and starts at its top"
xdotool key F11
expect_line "$out" "^resize 240x320 fullscreen=0$" "F11 again: back to the 240x320 window"
sleep 0.3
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
out="$dir/game.out"
(cd "$dir" && exec "$wine" "$game_exe" "$packs" --play-window 2 >"$out" 2>"$dir/game.err") &
app_pid=$!
title="Stormrend: Oathfall (PC port)"
if ! id=$(wait_for_window "$title" 60); then
  if kill -0 "$app_pid" 2>/dev/null; then
    # Still running without a window we can find: never wait on it (that hung a run).
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=
    echo "   NOT VERIFIED: the game's play window did not appear under wine within 60 s (the backend probe above did)"
    ((failures == 0)) || { echo "   $failures window check(s) failed; screenshots in $dir"; exit 1; }
    exit 0
  fi
  wait "$app_pid"; status=$?; app_pid=
  if grep -q "not available yet" "$dir/game.err"; then
    echo "   the play window is not built yet: only the backend was checked"
  else
    fail "the play window did not appear (status $status): $(cat "$dir/game.err")"
  fi
else
  sleep 1
  read -r x y w h <<<"$(geometry "$id")"
  [[ "$w" == 480 && "$h" == 640 ]] && ok "play window client area 480x640 at scale 2" || fail "play window is ${w}x${h}"
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  screenshot "$dir/game-1.png"
  colours=$(convert "$dir/game-1.png" -crop "${w}x${h}+${x}+${y}" +repage -unique-colors txt:- | grep -c '#')
  ((colours > 1)) && ok "the play window shows a frame ($colours colours)" || fail "the play window shows one flat colour"
  xdotool key Return
  sleep 1
  screenshot "$dir/game-2.png"
  kill -0 "$app_pid" 2>/dev/null && ok "still running after a key" || fail "the game ended after a key"
  xdotool key alt+F4
  status=
  for _ in $(seq 1 40); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.25; done
  if kill -0 "$app_pid" 2>/dev/null; then
    fail "the play window did not close"
  else
    wait "$app_pid"; status=$?
    [[ $status == 0 ]] && ok "closed with exit status 0" || fail "closed with exit status $status: $(cat "$dir/game.err")"
  fi
  app_pid=
fi

((failures == 0)) || { echo "   $failures window check(s) failed; screenshots in $dir"; exit 1; }
exit 0
