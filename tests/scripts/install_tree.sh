#!/usr/bin/env bash
# "cmake --install" into a fresh prefix: the executables, the desktop entry and icon land where
# desktops look for them, the entry starts the game without arguments, and the installed game so
# started looks for its packs in the user data folder and names the demo pack writer beside it.
# Arguments: the game executable, the source directory, the build directory.
set -euo pipefail
build=$3
prefix=$(mktemp -d)
data=$(mktemp -d)
trap 'rm -rf "$prefix" "$data"' EXIT
fail() { echo "install_tree: FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || { cat "$prefix.log" >&2; rm -f "$prefix.log"; fail "cmake --install failed"; }
rm -f "$prefix.log"
[[ -x $prefix/bin/stormrend-oathfall-pc ]] || fail "bin/stormrend-oathfall-pc is missing or not executable"
desktop=$prefix/share/applications/stormrend-oathfall-pc.desktop
icon=$prefix/share/icons/hicolor/64x64/apps/stormrend-oathfall-pc.png
[[ -f $desktop ]] || fail "no desktop entry"
[[ -f $icon ]] || fail "no icon"
grep -qx 'Exec=stormrend-oathfall-pc' "$desktop" || fail "the entry does not start the game without arguments"
grep -qx 'Icon=stormrend-oathfall-pc' "$desktop" || fail "the entry does not name the icon"
grep -qx 'Type=Application' "$desktop" || fail "the entry is not an application"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop" || fail "the entry does not validate"; fi
[[ $(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "the icon is not a PNG"
"$prefix/bin/stormrend-oathfall-pc" --version | grep -q '^stormrend-oathfall-pc ' || fail "the installed game does not run"

# Started as the entry starts it, with no display: no message box can be shown, so nothing is
# written unasked and the game ends with status 2, having said where the packs go.
start() {
  (unset DISPLAY WAYLAND_DISPLAY; cd "$data" && XDG_DATA_HOME=$data XDG_CONFIG_HOME=$data/config SDL_VIDEODRIVER=x11 \
    STORMREND_MIDI=none ASAN_OPTIONS=detect_leaks=0 timeout 60 "$prefix/bin/stormrend-oathfall-pc" >/dev/null 2>"$data/err")
}
packs=$data/stormrend-oathfall-pc/packs
status=0; start || status=$?
[[ $status == 2 ]] || { cat "$data/err" >&2; fail "no packs: exit status $status, expected 2"; }
grep -qx "  $packs" "$data/err" || { cat "$data/err" >&2; fail "the user data folder's packs/ is not named"; }
[[ ! -e $packs ]] || fail "packs were written unasked"
if [[ -x $prefix/bin/make-demo-packs ]]; then
  grep -qx "or write the demo packs: $prefix/bin/make-demo-packs $packs" "$data/err" ||
    { cat "$data/err" >&2; fail "the demo pack writer beside the game is not offered"; }
  # With the demo packs written there, the same start opens them (as far as the window system).
  "$prefix/bin/make-demo-packs" "$packs"
  status=0; start || status=$?
  grep -qx "packs: $packs" "$data/err" && grep -q '^event loop failed' "$data/err" ||
    { cat "$data/err" >&2; fail "the start without arguments did not open the user data folder's packs (status $status)"; }
fi
echo "install_tree: executable, demo pack writer, desktop entry and icon installed; the entry's start finds the user data folder's packs"
