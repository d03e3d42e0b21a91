#!/usr/bin/env bash
# "cmake --install" into a fresh prefix: the executables, the desktop launcher, its entry and
# icon land where desktops look for them, and the installed game answers --version.
# Arguments: the game executable, the source directory, the build directory.
set -euo pipefail
build=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install_tree: FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || { cat "$prefix.log" >&2; rm -f "$prefix.log"; fail "cmake --install failed"; }
rm -f "$prefix.log"
for f in bin/stormrend-oathfall-pc bin/stormrend-oathfall-pc-play; do
  [[ -x $prefix/$f ]] || fail "$f is missing or not executable"
done
desktop=$prefix/share/applications/stormrend-oathfall-pc.desktop
icon=$prefix/share/icons/hicolor/64x64/apps/stormrend-oathfall-pc.png
[[ -f $desktop ]] || fail "no desktop entry"
[[ -f $icon ]] || fail "no icon"
grep -qx 'Exec=stormrend-oathfall-pc-play' "$desktop" || fail "the entry does not start the launcher"
grep -qx 'Icon=stormrend-oathfall-pc' "$desktop" || fail "the entry does not name the icon"
grep -qx 'Type=Application' "$desktop" || fail "the entry is not an application"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop" || fail "the entry does not validate"; fi
[[ $(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "the icon is not a PNG"
"$prefix/bin/stormrend-oathfall-pc" --version | grep -q '^stormrend-oathfall-pc ' || fail "the installed game does not run"
# The launcher writes the demo packs on its first run (when the writer is installed) and opens
# the window; without a display it gets as far as the window and stops there.
if [[ -x $prefix/bin/make-demo-packs ]]; then
  data=$(mktemp -d)
  status=0
  (unset DISPLAY WAYLAND_DISPLAY; XDG_DATA_HOME=$data XDG_CONFIG_HOME=$data/config SDL_VIDEODRIVER=x11 STORMREND_MIDI=none \
    timeout 60 "$prefix/bin/stormrend-oathfall-pc-play" >/dev/null 2>"$data/err") || status=$?
  [[ -f $data/stormrend-oathfall-pc/packs/RP1 ]] || { rm -rf "$data"; fail "the launcher wrote no demo packs"; }
  grep -q 'event loop failed' "$data/err" || { cat "$data/err" >&2; rm -rf "$data"; fail "the launcher did not reach the window (status $status)"; }
  rm -rf "$data"
fi
echo "install_tree: executables, launcher, desktop entry and icon installed into a fresh prefix"
