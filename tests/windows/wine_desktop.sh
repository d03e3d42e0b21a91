#!/usr/bin/env bash
# The Windows build started as a desktop program, under wine:
#  1. without a display: the start without arguments looks for packs beside the executable, then
#     in %APPDATA%\stormrend-oathfall-pc\packs, keeps saves and settings beside the executable in
#     portable mode, and names the folders when it finds nothing;
#  2. from a console: the GUI-subsystem executable, started as the command prompt starts such a
#     program (no console or streams of its own), prints "--levels" into that console as the
#     Linux build prints it, and ends with the same exit statuses;
#  3. on Xvfb: with no packs the system's message box offers the demo packs; "No" ends the game
#     with status 2, "Yes" writes them beside the executable (portable mode, in a folder whose
#     name has a space) and opens the game, which saves there; without portable.txt the game
#     opens straight on the packs beside it.
# usage: wine_desktop.sh GAME_EXE DEMO_EXE LAUNCH_EXE PACK_DIR WORK_DIR LINUX_GAME_EXE
#        (WINE, WINESERVER and WINEPREFIX set by the caller; PACK_DIR the packs "--levels" reads)
# Exit status 77 when a tool is missing.
set -uo pipefail
game_exe=$(realpath "$1") demo_exe=$(realpath "$2") launch_exe=$(realpath "$3") level_packs=$(realpath "$4")
work=$(realpath "$5") linux_exe=$(realpath "$6")
wine=${WINE:-wine}
wineserver=${WINESERVER:-wineserver}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/lib/window_session.bash"

for tool in Xvfb xdotool xwininfo script; do
  command -v "$tool" >/dev/null || { echo "   $tool is missing"; exit 77; }
done

dir="$work/desktop"
rm -rf "$dir"
mkdir -p "$dir"
failures=0
fail() { echo "   FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "   ok: $*"; }
lines() { tr -d '\r' <"$1"; }
winpath() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }

# The prefix's %APPDATA%, as Windows and as Linux spell it.
appdata_win=$(cd "$dir" && unset DISPLAY && "$wine" cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
appdata=$(cd "$dir" && unset DISPLAY && "$wine" winepath -u "$appdata_win" 2>/dev/null | tr -d '\r')
appdata=${appdata%/}
[[ -d $appdata ]] || { fail "cannot find the prefix's %APPDATA% ($appdata_win)"; exit 1; }
user_data="$appdata/stormrend-oathfall-pc"

# install NAME: a fresh folder NAME/bin holding the game and the demo pack writer; prints bin.
install() {
  local bin="$dir/$1/bin"
  mkdir -p "$bin"
  cp "$game_exe" "$bin/stormrend-oathfall-pc.exe"
  cp "$demo_exe" "$bin/make-demo-packs.exe"
  printf '%s' "$bin"
}
broken_packs() { mkdir -p "$1"; printf 'not a pack' >"$1/RP1"; }

# ---- 1. where the packs are looked for (boot fails on these packs, after saying which it took)
# start_headless BIN: runs the game without arguments and without a display.
start_headless() {
  status=0
  (cd "$(dirname "$1")" && unset DISPLAY && timeout 120 "$wine" "$1/stormrend-oathfall-pc.exe" >"$1/../out" 2>"$1/../err") ||
    status=$?
}
rm -rf "$user_data/packs"
bin=$(install both)
broken_packs "$bin/packs"
broken_packs "$user_data/packs"
start_headless "$bin"
if [[ $status == 1 ]] && lines "$bin/../err" | grep -qxF "packs: $(winpath "$bin")\\packs"; then
  ok "packs beside the executable come first"
else
  fail "packs beside the executable were not taken first (status $status): $(lines "$bin/../err" | head -3)"
fi
bin=$(install appdata)
start_headless "$bin"
if [[ $status == 1 ]] && lines "$bin/../err" | grep -qxF "packs: $appdata_win\\stormrend-oathfall-pc\\packs" &&
   lines "$bin/../err" | grep -qxF "saves: $appdata_win\\stormrend-oathfall-pc"; then
  ok "then the packs in %APPDATA%, with the saves there"
else
  fail "the packs in %APPDATA% were not taken (status $status): $(lines "$bin/../err" | head -3)"
fi
rm -rf "$user_data/packs"
bin=$(install none)
start_headless "$bin"
err=$(lines "$bin/../err")
if [[ $status == 2 ]] && grep -qxF "  $(winpath "$bin")\\packs" <<<"$err" &&
   grep -qxF "  $appdata_win\\stormrend-oathfall-pc\\packs" <<<"$err" &&
   grep -qxF "or write the demo packs: $(winpath "$bin")\\make-demo-packs.exe $appdata_win\\stormrend-oathfall-pc\\packs" <<<"$err"; then
  ok "no packs: both folders and the demo pack writer named, status 2"
else
  fail "no packs: status $status, $err"
fi
bin=$(install portable)
touch "$bin/portable.txt"
broken_packs "$bin/packs"
start_headless "$bin"
if [[ $status == 1 ]] && lines "$bin/../err" | grep -qxF "saves: $(winpath "$bin")\\saves" && [[ -f $bin/settings.ini ]]; then
  ok "portable: saves and settings beside the executable"
else
  fail "portable: status $status, settings.ini $( [[ -f $bin/settings.ini ]] && echo written || echo missing): $(lines "$bin/../err" | head -3)"
fi

# ---- 2. from a console
# console NAME ARGS...: runs the game through the launcher on a terminal of its own; what the
# terminal showed goes to NAME.console (wine's console escapes and carriage returns taken out).
console() {
  local name=$1 command; shift
  # A console wide enough that no line of the output wraps.
  command="stty cols 400 rows 50; exec $(printf '%q ' "$wine" "$launch_exe" "$game_exe" "$@")"
  status=0
  (cd "$dir/console" && unset DISPLAY && timeout 300 script -qec "$command" /dev/null >"$name.raw") || status=$?
  sed -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' -e 's/\x1b\][^\x07]*\x07//g' -e 's/\r//g' "$dir/console/$name.raw" >"$dir/console/$name.console"
}
mkdir -p "$dir/console/out" "$dir/console-linux/out"
cp -r "$level_packs" "$dir/console/packs"
cp -r "$level_packs" "$dir/console-linux/packs"
console levels packs --levels out/level-all
linux_status=0
(cd "$dir/console-linux" && "$linux_exe" packs --levels out/level-all >levels.out 2>&1) || linux_status=$?
if [[ $status == "$linux_status" ]] && [[ -s $dir/console-linux/levels.out ]] &&
   diff -u "$dir/console-linux/levels.out" "$dir/console/levels.console" >"$dir/console/levels.diff"; then
  ok "--levels started from a console printed there what the Linux build prints ($(wc -l <"$dir/console/levels.console") lines), status $status"
else
  fail "--levels from a console: status $status (Linux $linux_status); $(head -20 "$dir/console/levels.diff" 2>/dev/null)"
fi
console nowhere no-such-directory
if [[ $status == 2 ]] && grep -q 'zip file' "$dir/console/nowhere.console"; then
  ok "a missing pack directory from a console: the note printed there, status 2"
else
  fail "a missing pack directory from a console: status $status, $(head -3 "$dir/console/nowhere.console")"
fi

# ---- 3. on a screen
"$wineserver" -k >/dev/null 2>&1 || true
"$wineserver" -w >/dev/null 2>&1 || true
app_pid=
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null
  xvfb_stop
  wait 2>/dev/null
}
trap cleanup EXIT
xvfb_start "$dir" 1280x1024 || { echo "   no X server"; exit 1; }

wait_for_window() { find_window "$1" "$2" "$app_pid"; }
wait_for_end() {  # SECONDS; the exit status in $status
  if ! wait_until "$1" ended "$app_pid"; then
    kill "$app_pid" 2>/dev/null; wait "$app_pid" 2>/dev/null; app_pid=; status=timeout; return 1
  fi
  status=0
  wait "$app_pid" || status=$?
  app_pid=
}
has_line() { lines "$1" | grep -Eq "$2"; }
wait_for_line() { wait_until "$3" has_line "$1" "$2"; }  # FILE REGEX SECONDS
start_shown() {  # BIN
  (cd "$(dirname "$1")" && STORMREND_MIDI=none STORMREND_TRACE=1 exec "$wine" "$1/stormrend-oathfall-pc.exe" \
    >"$1/../out" 2>"$1/../err") &
  app_pid=$!
}
box="Stormrend: Oathfall" title="Stormrend: Oathfall (PC port)"

bin=$(install "my games")
touch "$bin/portable.txt"
start_shown "$bin"
if id=$(wait_for_window "$box" 120); then
  answer_box "$id" n
  wait_for_end 60 || true
  if [[ $status == 2 && ! -e $bin/packs ]]; then ok "no packs: the message box appeared; No ended the game with status 2"; else fail "after No: status $status"; fi
else
  fail "no packs: no message box appeared: $(lines "$bin/../err" | head -3)"
  wait_for_end 1 || true
fi

start_shown "$bin"
if id=$(wait_for_window "$box" 120); then
  answer_box "$id" Return
  if game=$(wait_for_window "$title" 240); then
    [[ -f $bin/packs/RP1 ]] && ok "Yes wrote the demo packs beside the executable (a folder with a space in its name)" ||
      fail "the game opened without demo packs beside it"
    # The language list, the sound prompt's answer, and the main menu: the progress is saved.
    wait_for_line "$bin/../err" '^state: LanguageSelect' 60 && press_key "$game" Return
    wait_for_line "$bin/../err" '^state: AudioPrompt' 30 && press_key "$game" space
    wait_for_line "$bin/../err" '^state: MainMenu' 30 && wait_until 10 test -f "$bin/saves/2/1"
    press_key "$game" alt+F4
    wait_for_end 60 || true
    [[ $status == 0 ]] && ok "the game opened on them and closed with status 0" || fail "the game ended with status $status"
    if [[ -f $bin/saves/2/1 ]] && lines "$bin/settings.ini" | grep -qx 'language = en'; then
      ok "portable: the save and the chosen language beside the executable"
    else
      fail "portable: no save in $bin/saves or no language in its settings.ini: $(ls "$bin" "$bin/saves" 2>&1 | tr '\n' ' ')"
    fi
  else
    fail "Yes did not open the game: $(lines "$bin/../err" | tail -3)"
    wait_for_end 1 || true
  fi
else
  fail "no message box appeared the second time"
  wait_for_end 1 || true
fi

rm -f "$bin/portable.txt"
rm -rf "$user_data/packs"
start_shown "$bin"
if game=$(wait_for_window "$title" 120); then
  lines "$bin/../err" | grep -qxF "packs: $(winpath "$bin")\\packs" &&
    ok "without portable.txt the game opened on the packs beside the executable" ||
    fail "the game opened on other packs: $(lines "$bin/../err" | grep '^packs: ')"
  press_key "$game" alt+F4
  wait_for_end 60 || true
  [[ $status == 0 ]] || fail "closed with status $status"
else
  fail "the game did not open on the packs beside the executable: $(lines "$bin/../err" | head -3)"
  wait_for_end 1 || true
fi

((failures == 0)) || { echo "   $failures desktop check(s) failed; runs in $dir"; exit 1; }
exit 0
