#!/usr/bin/env bash
# Plays an installed program as a player would: from another folder, with none of the game's
# variables set. Checks that it reads the data installed beside it, saves to the XDG data folder
# and leaves the installed tree as it was.
#   play_installed.sh PREFIX    (the program is PREFIX/games/fireline)
set -euo pipefail
prefix="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

data="$prefix/share/fireline"
# A scene only the installed copy has: `validate` lists it only when the installed data is read.
cp "$data/scenes/main_menu.json" "$data/scenes/installed_copy.json"
snapshot() { (cd "$prefix" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
before="$(snapshot)"

mkdir "$work/home" "$work/elsewhere"
cd "$work/elsewhere"
player=(env -u FIRELINE_HOME -u FIRELINE_DATA_DIR HOME="$work/home" XDG_DATA_HOME="$work/home/xdg" "$prefix/games/fireline")

"${player[@]}" validate >"$work/validate.out" || fail "installed validate failed"
grep -qx "ok  installed_copy" "$work/validate.out" || fail "validate did not read $data/scenes"
"${player[@]}" demo >"$work/demo.out" || { tail -20 "$work/demo.out"; fail "installed demo failed"; }

printf 'start main_menu\nframes 2\nset-pref InstallCheck int 7\n' >"$work/save.script"
"${player[@]}" script "$work/save.script" >/dev/null || fail "script with a save failed"
[ -f "$work/home/xdg/fireline/prefs.sqlite3" ] || fail "no store in \$XDG_DATA_HOME/fireline"
"${player[@]}" prefs | grep -q "^InstallCheck" || fail "the saved key is not read back from the XDG store"
# With nowhere to save, a clear refusal, and nothing written in the folder it was started from.
if env -u HOME -u XDG_DATA_HOME -u FIRELINE_HOME -u FIRELINE_DATA_DIR "$prefix/games/fireline" prefs >"$work/nohome.out" 2>&1; then
  fail "the game ran with neither HOME nor XDG_DATA_HOME set"
fi
grep -q "neither HOME nor XDG_DATA_HOME is set" "$work/nohome.out" || fail "no clear refusal: $(cat "$work/nohome.out")"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "files left in the folder the game was started from: $(ls -A "$work/elsewhere")"
[ "$(snapshot)" = "$before" ] || fail "running the game changed files under $prefix"
rm "$data/scenes/installed_copy.json"
