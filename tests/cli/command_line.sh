#!/usr/bin/env bash
# The program's command line as a player meets it: each mistake exits 2 with a message on stderr
# that names the word it did not understand, and nothing on stdout; --version and --help answer
# on stdout; --seed is taken by the commands that play the game and refused by the others.
#   command_line.sh PROGRAM
set -uo pipefail
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# arguments | exit status | what stderr says (an extended regular expression)
while IFS='|' read -r args status says; do
  args="${args% }" status="${status// /}" says="${says# }"
  # shellcheck disable=SC2086
  "$program" --data-dir "$work/data" $args >"$work/out" 2>"$work/err"
  got=$?
  [ "$got" = "$status" ] || fail "fireline $args: exit $got, not $status ($(cat "$work/err"))"
  grep -Eq -- "$says" "$work/err" || fail "fireline $args: stderr does not say /$says/: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "fireline $args: wrote to stdout: $(cat "$work/out")"
  [ "$(wc -c <"$work/err")" -lt 400 ] || fail "fireline $args: a message of $(wc -c <"$work/err") bytes"
done <<'CASES'
bogus                          | 2 | unknown command "bogus" \(the commands: play, demo
                               | 2 | give a command: play, demo
--frobnicate                   | 2 | unknown option "--frobnicate"
play --frob                    | 2 | unknown option "--frob" for `fireline play`
play extra                     | 2 | unexpected argument "extra" for `fireline play`
play --level -3                | 2 | --level: expected a whole number from 1, not "-3"
play --level abc               | 2 | --level: expected a whole number from 1, not "abc"
screenshot a b.png --frames 0  | 2 | --frames: expected a whole number from 1, not "0"
timedemo a --seconds 1e400     | 2 | --seconds: expected a number of seconds above 0, not "1e400"
demo --seed x                  | 2 | --seed: expected a whole number from 0, not "x"
prefs --seed 3                 | 2 | fireline prefs: --seed is for the commands that play the game \(demo, play
validate --seed 3              | 2 | fireline validate: --seed is for the commands that play the game
script no_such.script          | 2 | fireline script: no_such.script: cannot be read
CASES

version="$("$program" --version)" || fail "--version exited $?"
[[ "$version" =~ ^fireline\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version said \"$version\""
"$program" --help | grep -q -- "--seed" || fail "--help does not list --seed"

# A level of one's own: made in the levels folder by name, found again with or without .json,
# checked by path; the editor writes nowhere else.
levels="$work/data/levels"
"$program" --data-dir "$work/data" edit my_level --resave >"$work/out" 2>"$work/err" || fail "edit my_level: $(cat "$work/err")"
grep -q "made the new level $levels/my_level.json" "$work/out" || fail "edit my_level said: $(cat "$work/out")"
"$program" --data-dir "$work/data" edit my_level.json --resave >"$work/out" 2>&1 || fail "edit my_level.json: $(cat "$work/out")"
grep -q "^saved $levels/my_level.json$" "$work/out" || fail "edit my_level.json said: $(cat "$work/out")"
[ ! -e "$levels/my_level.json.json" ] || fail "my_level.json became my_level.json.json"
"$program" validate "$levels/my_level.json" | grep -q "^ok  $levels/my_level.json$" || fail "validate the level's path"
echo '{"objects": [{"name": "x", "components": [{"type": "NoSuchThing"}]}]}' >"$work/broken.json"
"$program" validate "$work/broken.json" 2>"$work/err" >/dev/null && fail "validate passed a broken level"
grep -q "$work/broken.json" "$work/err" || fail "validate did not name the broken file: $(cat "$work/err")"
cp "$levels/my_level.json" "$work/outside.json"
"$program" --data-dir "$work/data" edit "$work/outside.json" --resave >/dev/null 2>"$work/err" && fail "edit wrote outside its folders"
grep -q "is outside the scenes folder" "$work/err" || fail "edit outside its folders said: $(cat "$work/err")"

# The same seed plays the same, wherever it is given.
printf 'start main_menu\nframes 2\n' >"$work/two_frames.script"
"$program" --seed 7 script "$work/two_frames.script" --temp-data-dir >"$work/a" || fail "--seed before the command"
"$program" script "$work/two_frames.script" --temp-data-dir --seed 7 >"$work/b" || fail "--seed after the command"
cmp -s "$work/a" "$work/b" || fail "the seed's place changed the transcript"
exit "$failed"
