#!/usr/bin/env bash
# The playtest plays level 1 of each mode through for a few seeds, and the same seed plays the
# same line. How many it wins is reported, never asserted.
# Usage: playtest_level1.sh FIRELINE_PROGRAM
set -euo pipefail
run() { "$1" playtest --level 1 --seeds 1-3 --jobs 4 2>/dev/null; }
first="$(run "$1")"
again="$(run "$1")"
echo "$first"
lines="$(grep -c '^M[0-9] L' <<<"$first" || true)"
if [ "$lines" -ne 12 ]; then
  echo "expected 12 run lines (2 modes, 2 skills, 3 seeds), got $lines"; exit 1
fi
if grep -q ' | error | ' <<<"$first"; then
  echo "a run could not be played"; exit 1
fi
if [ "$first" != "$again" ]; then
  echo "the same seeds gave other lines:"; diff <(echo "$first") <(echo "$again") || true; exit 1
fi
