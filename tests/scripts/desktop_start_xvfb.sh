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

source "$src/tests/scripts/lib/window_session.bash"

work=$(mktemp -d)
game_pid=""
cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
  xvfb_stop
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
trace_file=$work/err

xvfb_start "$work" 1280x1024 || fail "no X server"

# box_id: the id of SDL's message box, titled in UTF-8, which xdotool's name search does not read.
box_id() { xwininfo -root -tree | grep -F ' "Stormrend: Oathfall": ' | awk '{print $1; exit}'; }
has_box() { [[ -n $(box_id) ]]; }
# wait_for_box SECONDS: the box's id, once it is there, while the game runs.
wait_for_box() {
  wait_until "$1" box_or_end || return 1
  local id
  id=$(box_id)
  [[ -n $id ]] && echo "$id"
}
box_or_end() { has_box || ended "$game_pid"; }
# wait_for_end SECONDS: once the game has ended, its exit status in $status.
wait_for_end() {
  wait_until "$1" ended "$game_pid" || return 1
  status=0
  wait "$game_pid" || status=$?
  game_pid=""
}
# differing A B: how many pixels of two pictures differ ("size" when their sizes do).
differing() {
  if [[ $(identify -format '%wx%h' "$1") != $(identify -format '%wx%h' "$2") ]]; then echo size; return; fi
  compare -metric AE "$1" "$2" null: 2>&1 | awk '{print int($1)}' || true
}
start_game() { (cd "$work" && exec "$bin/stormrend-oathfall-pc" 2>"$work/err") & game_pid=$!; }
# box_shot ID NAME: the message box's pixels, once it shows them.
box_shot() {
  local x y w h
  read -r x y w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
  wait_until 10 box_drawn "$x" "$y" "$w" "$h" "$work/$2.png" || fail "the box drew nothing"
}
box_drawn() {
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "${3}x${4}+${1}+${2}" +repage "$5"
  (($(convert "$5" -unique-colors txt:- | grep -c '#') > 2))
}

# ---- no packs anywhere: the box, dismissed
start_game
id=$(wait_for_box 60) || fail "no message box appeared"
grep -qx "  $bin/packs" "$work/err" && grep -qx "  $packs" "$work/err" ||
  fail "standard error does not name both folders"
box_shot "$id" box-en
answer_box "$id" Escape || fail "the box did not take Escape"
wait_for_end 30 || fail "the game did not end when the box was dismissed"
[[ $status == 2 ]] || fail "dismissing the box ended the game with status $status, expected 2"
[[ ! -e $packs ]] || fail "packs were written although the box was dismissed"
ok "no packs: the message box appeared; dismissed, the game ended with status 2 and wrote nothing"

# ---- again, accepted: the demo packs are written and the game opens on them
start_game
id=$(wait_for_box 60) || fail "no message box appeared the second time"
box_shot "$id" box-en-again
answer_box "$id" Return || fail "the box did not take Return"
game=$(find_window "Stormrend: Oathfall (PC port)" 180 "$game_pid") || fail "the game window did not open after the demo packs were offered"
[[ -f $packs/RP1 ]] || fail "no demo packs in $packs"
grep -qx "packs: $packs" "$work/err" || fail "the game did not open the packs it wrote"
ok "accepted: the demo packs were written into the user data folder and the game opened on them"
# The third language of the list is German: choosing it keeps it for the program's own messages.
wait_trace 0 60 '^state: LanguageSelect' || fail "the language list did not show"
press_key "$game" Down
press_key "$game" Down
press_key "$game" Return
wait_trace 0 30 '^state: AudioPrompt' || fail "the language list was not left"
wait_until 10 grep -qx 'language = [a-z][a-z]' "$settings" || fail "the chosen language is not in the settings file"
chosen=$(sed -n 's/^language = //p' "$settings")
[[ $chosen == de ]] || fail "the settings file keeps \"$chosen\", not the German chosen"
python3 "$src/tests/scripts/wm_close.py" "$((game))"
wait_for_end 30 || fail "the game window did not close"
[[ $status == 0 ]] || fail "closing the game window ended it with status $status"
ok "German chosen and kept in the settings file; closed with status 0"

# ---- the packs gone: the box now speaks German
rm -rf "$packs"
start_game
id=$(wait_for_box 60) || fail "no message box appeared the third time"
box_shot "$id" box-de
answer_box "$id" Escape || fail "the box did not take Escape"
wait_for_end 30 || fail "the game did not end when the German box was dismissed"
[[ $status == 2 ]] || fail "status $status after the German box"
same_en=$(differing "$work/box-en.png" "$work/box-en-again.png")
diff_de=$(differing "$work/box-en.png" "$work/box-de.png")
[[ $same_en == 0 ]] || fail "the English box differed between two starts ($same_en pixels)"
[[ $diff_de != 0 ]] || fail "the box after choosing German shows the English text"
[[ $diff_de == size ]] && diff_de="a box of another size" || diff_de="$diff_de pixels differ"
ok "with German chosen, the box shows other words than the English one ($diff_de)"
