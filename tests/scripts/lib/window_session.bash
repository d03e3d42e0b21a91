# Sourced by the window scripts (tests/scripts/*.sh, tests/windows/wine_window.sh): one way to
# start an Xvfb screen, to find a window, and to wait for what the game says on its trace
# (STORMREND_TRACE=1) or shows, never for a fixed time alone. A busy machine only makes the waits
# longer; the deadlines are generous and end a wait that will never be met.
#
# The caller sets `trace_file` to the game's standard error before using the trace functions.

xvfb_pid=""

# xvfb_start DIR WIDTHxHEIGHT: a server of its own on a free display (chosen by the server), with
# its files in DIR; exports DISPLAY once the server takes clients. Fails when it does not start.
xvfb_start() {
  local dir=$1 size=$2 fd
  rm -f "$dir/display"
  exec {fd}>"$dir/display"
  # -noreset: without it the server resets whenever its last client leaves (xdotool, or the game
  # between two runs), and a client that connects during the reset is refused.
  Xvfb -displayfd "$fd" -screen 0 "${size}x24" -nolisten tcp -noreset >"$dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec {fd}>&-
  wait_until 30 test -s "$dir/display" || { echo "Xvfb did not start: $(cat "$dir/xvfb.log")" >&2; return 1; }
  export DISPLAY=":$(head -1 "$dir/display")"
  wait_until 30 xdotool getdisplaygeometry || { echo "Xvfb takes no clients on $DISPLAY" >&2; return 1; }
}

# ended PID: the process has ended.
ended() { ! kill -0 "$1" 2>/dev/null; }
# window_gone ID: the server no longer has the window. A program's windows go when the server
# has handled its closed connection, which on a busy machine may be well after the process has
# ended: a program started again meanwhile would have its search find the old window, gone by
# the time it is used. Wait for this after a program ends and before the next one looks.
window_gone() { ! xwininfo -id "$1" >/dev/null 2>&1; }
# close_game [NAME]: asks the window manager to close the game's window ($wid), waits for the game
# ($game_pid) to end with status 0 and for its window to go; NAME is the game as failures name it.
close_game() {
  local name=${1:-the game} status=0
  python3 "$(dirname "${BASH_SOURCE[0]}")/../wm_close.py" "$wid"
  wait_until 20 ended "$game_pid" || fail "$name did not end after the close request"
  wait "$game_pid" || status=$?
  game_pid=""
  [[ $status == 0 ]] || fail "$name ended with status $status after the close request"
  wait_until 20 window_gone "$wid" || fail "the window of $name stayed after it ended"
}
# press_key ID KEY: focuses the window (if it still can be) and presses the key.
press_key() { xdotool windowfocus --sync "$1" 2>/dev/null || true; xdotool key "$2"; }
# answer_box ID KEY: presses the key over a message box until the box is gone (a box that has just
# appeared may not take keys yet).
answer_box() {
  local tries
  for tries in 1 2 3 4 5; do
    press_key "$1" "$2"
    wait_until 5 window_gone "$1" && return 0
  done
  return 1
}

xvfb_stop() {
  [[ -n $xvfb_pid ]] || return 0
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}

# wait_until SECONDS COMMAND...: runs the command every 0.1 s until it succeeds (status 0) or the
# time is up (status 1). Its output is dropped.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  while true; do
    "$@" >/dev/null 2>&1 && return 0
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# find_window TITLE SECONDS [PID]: prints the id of the window titled exactly TITLE; fails when
# the time is up or the process PID has ended.
find_window() {
  local pattern id deadline=$((SECONDS + $2))
  pattern=$(printf '%s' "$1" | sed 's/[][\.*^$()+?{}|]/\\&/g')
  while true; do
    id=$(xdotool search --name "^$pattern\$" 2>/dev/null | head -1 || true)
    [[ -n $id ]] && { echo "$id"; return 0; }
    [[ -n ${3:-} ]] && ! kill -0 "$3" 2>/dev/null && return 1
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# game_window PID SECONDS: prints the id of the game's play window once its trace has begun. The
# first window SDL shows may be replaced by another of the same title while it sets up its
# renderer; the trace's first line comes with the first tick, after that. Needs `trace_file`.
game_window() {
  wait_trace 0 "$2" -E '^state: ' || return 1
  find_window "Stormrend: Oathfall (PC port)" "$2" "$1"
}

# ---- The game's trace

# The trace's lines so far (without the carriage returns of a Windows build).
trace_lines() { tr -d '\r' <"$trace_file"; }
# A mark: the number of lines written so far.
mark() { trace_lines | wc -l; }
# trace_of FILE: what a session did, as a window's trace (standard error) or a headless
# replay (standard output) prints it: the shell's states, the pause menu, level steps, rewinds
# and level events, so that a session and its replay can be compared line for line.
trace_of() { tr -d '\r' <"$1" | grep -E '^(state|pause|step|rewind|level): ' || true; }
# The lines written since a mark.
since() { trace_lines | tail -n +$(($1 + 1)); }
# wait_trace MARK SECONDS GREP-ARGS...: a line matching was written since the mark.
wait_trace() {
  local from=$1 seconds=$2
  shift 2
  wait_until "$seconds" trace_has "$from" "$@"
}
trace_has() {
  local from=$1
  shift
  since "$from" | grep -q "$@"
}
last_step() { trace_lines | grep '^step: ' | tail -1; }
step_field() { sed -n "s/.* $1=\([0-9/-]*\).*/\1/p" <<<"$2"; }
# steps_since MARK: "x y action" of each level step since the mark.
steps_since() { since "$1" | sed -n 's/^step: x=\(-\{0,1\}[0-9]*\) y=\(-\{0,1\}[0-9]*\) action=\([0-9]*\).*/\1 \2 \3/p'; }
# wait_step MARK SECONDS CONDITION: a step since the mark meets an awk condition over x, y and
# action, e.g. 'x >= 80' or 'action == 0'.
wait_step() { wait_until "$2" step_meets "$1" "$3"; }
step_meets() { steps_since "$1" | awk "{ x = \$1; y = \$2; action = \$3 } ($2) { found = 1; exit } END { exit !found }"; }
# wait_steps MARK SECONDS COUNT: at least COUNT level steps have run since the mark.
wait_steps() { wait_until "$2" steps_at_least "$1" "$3"; }
steps_at_least() { (($(steps_since "$1" | wc -l) >= $2)); }

# ---- Driving the first level

# level_moves: in a running level that takes moves (the intro dismissed), walks right, strikes,
# turns and jumps, each move started once the trace shows the last one ended. The walk is let go
# after 24 pixels and the jump leads back to the left, so the player stays far from the first
# script trigger however late a release arrives. On failure prints why and returns 1.
level_moves() {
  local at x0 x1
  wait_steps "$(mark)" 10 1 || { echo "the level does not step"; return 1; }
  x0=$(step_field x "$(last_step)")
  hold_until Right "x >= $x0 + 24" || { echo "holding Right did not walk the player from x $x0 and stop"; return 1; }
  x1=$(step_field x "$(last_step)")

  at=$(mark)
  xdotool key space
  wait_trace "$at" 10 -E '^level: player attacks' || { echo "Space did not attack"; return 1; }
  # The swing is over when the player stands again.
  wait_until 10 swing_over "$at" || { echo "the swing did not end"; return 1; }

  hold_until Left "x < $x1" || { echo "holding Left did not turn the player and stop"; return 1; }

  # Up jumps; a press that lands while the player cannot jump yet is tried again.
  local tries
  for tries in 1 2 3; do
    at=$(mark)
    xdotool key Up
    wait_trace "$at" 5 -E '^level: player jumps' && break
    ((tries < 3)) || { echo "Up did not jump"; return 1; }
  done
  wait_until 20 landed "$at" || { echo "the player did not land after the jump"; return 1; }
  return 0
}
# hold_until KEY CONDITION: holds the key down until a level step meets the condition (see
# wait_step), lets it go and waits for the player to stand.
hold_until() {
  local at
  at=$(mark)
  xdotool keydown "$1"
  if ! wait_step "$at" 20 "$2"; then
    xdotool keyup "$1"
    return 1
  fi
  xdotool keyup "$1"
  wait_step "$(mark)" 10 'action == 0'
}
# A step with action 0 after the attack line written since the mark.
swing_over() { since "$1" | sed -n '/^level: player attacks/,$p' | grep -q '^step: .* action=0 '; }
# A step with action 0 after the jump line written since the mark.
landed() { since "$1" | sed -n '/^level: player jumps/,$p' | grep -q '^step: .* action=0 '; }

# ---- Rewind and quick saves in a running level

# rewinds_since MARK: "x y action" of each rewound frame since the mark.
rewinds_since() { since "$1" | sed -n 's/^rewind: x=\(-\{0,1\}[0-9]*\) y=\(-\{0,1\}[0-9]*\) action=\([0-9]*\).*/\1 \2 \3/p'; }
rewind_meets() { rewinds_since "$1" | awk "{ x = \$1 } ($2) { found = 1; exit } END { exit !found }"; }
# level_rewind_and_quick_load SHOT: in a running level that takes moves, walks right and holds
# Backspace until the player is shown back where the walk began, lets it go and sees the level
# play on from there; then, with the pause menu open (the level holds still under it), F5 saves,
# the player walks on, and F9 (again under the pause menu) loads: the window's picture after the
# load must equal the one after the save. SHOT NAME writes the window's picture to a file and
# prints its path. Leaves the level running, the pause menu closed. On failure prints why and
# returns 1.
level_rewind_and_quick_load() {
  local shot=$1 at x0 x1 back saved loaded n
  wait_step "$(mark)" 10 'action == 0' || { echo "the player does not stand before the rewind"; return 1; }
  x0=$(step_field x "$(last_step)")
  hold_until Right "x >= $x0 + 32" || { echo "holding Right did not walk the player from x $x0"; return 1; }
  x1=$(step_field x "$(last_step)")
  at=$(mark)
  xdotool keydown BackSpace
  if ! wait_until 20 rewind_meets "$at" "x <= $x0 + 4"; then
    xdotool keyup BackSpace
    echo "holding Backspace did not take the player back from x $x1 to x $x0 (rewound to: $(rewinds_since "$at" | tail -1))"
    return 1
  fi
  xdotool keyup BackSpace
  trace_has "$at" -x 'notice: Rewind' || { echo "no Rewind notice while Backspace was held"; return 1; }
  # Each frame shown on the way back over the walk is further left (the key may be let go a
  # little later, when the frames reach the moves before the walk).
  rewinds_since "$at" | awk -v to="$x0" 'NR > 1 && $1 > last { bad = 1 } { last = $1 } $1 <= to + 4 { exit } END { exit bad }' ||
    { echo "the rewound frames did not only go back: $(rewinds_since "$at" | awk '{printf "%s ", $1}')"; return 1; }
  # Let go, the level plays on from the frame shown: its first step starts where the rewind ended.
  at=$(mark)
  wait_steps "$at" 10 2 || { echo "the level does not step after the rewind"; return 1; }
  back=$(rewinds_since 0 | tail -1 | cut -d' ' -f1)
  n=$(steps_since "$at" | head -1 | cut -d' ' -f1)
  ((n <= back + 8 && n < x1)) || { echo "after the rewind to x $back the level went on at x $n"; return 1; }
  echo "rewind: walked from x $x0 to $x1, Backspace took the player back to x $back"

  at=$(mark)
  xdotool key Escape
  wait_trace "$at" 10 -x 'pause: Exit' || { echo "Escape did not open the pause menu"; return 1; }
  at=$(mark)
  xdotool key F5
  wait_trace "$at" 10 -x 'notice: Quick save written' || { echo "F5 wrote no quick save: $(since "$at" | grep -v '^step: ' | head -3)"; return 1; }
  # The notice goes after two seconds; then the picture is the level under the pause menu alone.
  wait_trace "$at" 20 -x 'notice: none' || { echo "the quick save's notice stayed"; return 1; }
  wait_steps "$(mark)" 10 2 || { echo "the game stopped ticking"; return 1; }
  saved=$("$shot" quick-saved)
  at=$(mark)
  xdotool key Escape
  wait_trace "$at" 10 -x 'pause: closed' || { echo "Escape did not close the pause menu"; return 1; }
  x0=$(step_field x "$(last_step)")
  hold_until Right "x >= $x0 + 24" || { echo "holding Right did not walk the player after the quick save"; return 1; }
  at=$(mark)
  xdotool key Escape
  wait_trace "$at" 10 -x 'pause: Exit' || { echo "Escape did not open the pause menu again"; return 1; }
  at=$(mark)
  xdotool key F9
  wait_trace "$at" 20 -x 'notice: Quick save loaded' || { echo "F9 loaded no quick save: $(since "$at" | grep -v '^step: ' | head -3)"; return 1; }
  wait_trace "$at" 20 -x 'notice: none' || { echo "the quick load's notice stayed"; return 1; }
  wait_steps "$(mark)" 10 2 || { echo "the game stopped ticking"; return 1; }
  loaded=$("$shot" quick-loaded)
  n=$(compare -metric AE "$saved" "$loaded" null: 2>&1 >/dev/null | awk '{print int($1)}' || true)
  [[ $n == 0 ]] || { echo "after F9 $n pixels differ from the picture after F5 ($saved, $loaded)"; return 1; }
  at=$(mark)
  xdotool key Escape
  wait_trace "$at" 10 -x 'pause: closed' || { echo "Escape did not close the pause menu after the quick load"; return 1; }
  echo "quick save: F5 at x $x0, a walk on, F9, and the window shows the picture it showed after F5"
  return 0
}
