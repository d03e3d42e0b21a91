#!/usr/bin/env bash
# The start without arguments on an Xvfb screen, as a player double-clicking the game would meet
# it: with no packs anywhere SDL's message box names the folders and offers the demo packs;
# dismissing it ends the program with status 2 and writes nothing; accepting it writes the demo
# packs into the user data folder and opens the game on them. The language chosen there is kept,
# and the next box speaks it.
# Arguments: the game executable, the source directory, the build directory.
# Exit status 77 (skipped) when a tool is missing.
set -euo pipefail
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
exe=$1 src=$2 build=$3

for tool in Xvfb xdotool xwininfo import convert compare identify python3; do
  command -v "$tool" >/dev/null || { echo "desktop_start_xvfb: $tool is not installed" >&2; exit 77; }
done
[[ -x $build/make-demo-packs ]] || { echo "desktop_start_xvfb: make-demo-packs is not built" >&2; exit 77; }

work=$(mktemp -d)
xvfb_pid="" game_pid=""
cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "desktop_start_xvfb: FAIL: $*" >&2
  [[ -f $work/err ]] && sed 's/^/  game: /' "$work/err" >&2
  exit 1
}
ok() { echo "desktop_start_xvfb: $*"; }

# The game and its demo pack writer in a folder of their own, as an install or an unzipped
# download has them.
bin=$work/bin
mkdir -p "$bin"
cp "$exe" "$bin/stormrend-oathfall-pc"
cp "$build/make-demo-packs" "$bin/make-demo-packs"
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_PICTURES_DIR=$work/pictures
export SDL_VIDEODRIVER=x11 STORMREND_MIDI=none STORMREND_TRACE=1
packs=$XDG_DATA_HOME/stormrend-oathfall-pc/packs
settings=$XDG_CONFIG_HOME/stormrend-oathfall-pc/settings.ini

# A free display, chosen by the server itself; -noreset keeps it up between clients.
exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 5>&-
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
[[ -s $work/display ]] || fail "Xvfb did not start"
export DISPLAY=:$(head -1 "$work/display")
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done

# window_id TITLE: the id of the top-level window with exactly this title (SDL's box titles itself
# in UTF-8, which xdotool's name search does not read).
window_id() {
  xwininfo -root -tree | grep -F " \"$1\": " | awk '{print $1; exit}'
}
# wait_for_window TITLE SECONDS: the id once the window is there, while the game runs.
wait_for_window() {
  local id
  for _ in $(seq $(($2 * 10))); do
    id=$(window_id "$1")
    [[ -n $id ]] && { echo "$id"; return 0; }
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# wait_for_end SECONDS: once the game has ended, its exit status in $status.
wait_for_end() {
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game_pid" 2>/dev/null && return 1
  status=0
  wait "$game_pid" || status=$?
  game_pid=""
}
# differing A B: how many pixels of two pictures differ ("size" when their sizes do).
differing() {
  if [[ $(identify -format '%wx%h' "$1") != $(identify -format '%wx%h' "$2") ]]; then echo size; return; fi
  compare -metric AE "$1" "$2" null: 2>&1 | awk '{print int($1)}' || true
}
wait_for_line() {  # REGEX SECONDS: in the game's standard error
  for _ in $(seq $(($2 * 10))); do grep -Eq "$1" "$work/err" && return 0; sleep 0.1; done
  return 1
}
start_game() { (cd "$work" && exec "$bin/stormrend-oathfall-pc" 2>"$work/err") & game_pid=$!; }
# box_shot NAME: the message box's pixels, once it shows them.
box_shot() {
  local id=$1 x y w h
  read -r x y w h < <(xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
  for _ in $(seq 50); do
    import -window root "$work/screen.png"
    convert "$work/screen.png" -crop "${w}x${h}+${x}+${y}" +repage "$work/$2.png"
    (($(convert "$work/$2.png" -unique-colors txt:- | grep -c '#') > 2)) && return 0
    sleep 0.1
  done
  fail "the box drew nothing"
}
press() { xdotool windowfocus --sync "$1" 2>/dev/null || true; xdotool key "$2"; }

box="Stormrend: Oathfall"
# ---- no packs anywhere: the box, dismissed
start_game
id=$(wait_for_window "$box" 60) || fail "no message box appeared"
grep -qx "  $bin/packs" "$work/err" && grep -qx "  $packs" "$work/err" ||
  fail "standard error does not name both folders"
box_shot "$id" box-en
press "$id" Escape
wait_for_end 30 || fail "the game did not end when the box was dismissed"
[[ $status == 2 ]] || fail "dismissing the box ended the game with status $status, expected 2"
[[ ! -e $packs ]] || fail "packs were written although the box was dismissed"
ok "no packs: the message box appeared; dismissed, the game ended with status 2 and wrote nothing"

# ---- again, accepted: the demo packs are written and the game opens on them
start_game
id=$(wait_for_window "$box" 60) || fail "no message box appeared the second time"
box_shot "$id" box-en-again
press "$id" Return
game=$(wait_for_window "Stormrend: Oathfall (PC port)" 180) || fail "the game window did not open after the demo packs were offered"
[[ -f $packs/RP1 ]] || fail "no demo packs in $packs"
grep -qx "packs: $packs" "$work/err" || fail "the game did not open the packs it wrote"
ok "accepted: the demo packs were written into the user data folder and the game opened on them"
# The third language of the list is German: choosing it keeps it for the program's own messages.
wait_for_line '^state: LanguageSelect' 60 || fail "the language list did not show"
press "$game" Down
press "$game" Down
press "$game" Return
wait_for_line '^state: AudioPrompt' 30 || fail "the language list was not left"
for _ in $(seq 50); do grep -qx 'language = de' "$settings" 2>/dev/null && break; sleep 0.1; done
grep -qx 'language = de' "$settings" || fail "the chosen language is not in the settings file"
python3 "$src/tests/scripts/wm_close.py" "$((game))"
wait_for_end 30 || fail "the game window did not close"
[[ $status == 0 ]] || fail "closing the game window ended it with status $status"
ok "German chosen and kept in the settings file; closed with status 0"

# ---- the packs gone: the box now speaks German
rm -rf "$packs"
start_game
id=$(wait_for_window "$box" 60) || fail "no message box appeared the third time"
box_shot "$id" box-de
press "$id" Escape
wait_for_end 30 || fail "the game did not end when the German box was dismissed"
[[ $status == 2 ]] || fail "status $status after the German box"
same_en=$(differing "$work/box-en.png" "$work/box-en-again.png")
diff_de=$(differing "$work/box-en.png" "$work/box-de.png")
[[ $same_en == 0 ]] || fail "the English box differed between two starts ($same_en pixels)"
[[ $diff_de != 0 ]] || fail "the box after choosing German shows the English text"
[[ $diff_de == size ]] && diff_de="a box of another size" || diff_de="$diff_de pixels differ"
ok "with German chosen, the box shows other words than the English one ($diff_de)"
