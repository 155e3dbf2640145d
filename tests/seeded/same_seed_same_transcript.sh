#!/usr/bin/env bash
# A run of the firefight is the same for the same seed, and the seed does change it.
# Usage: same_seed_same_transcript.sh FIRELINE_PROGRAM
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
run() { "$1" script "$here/firefight.script" --temp-data-dir --scenes "$here/../scenes" --seed "$2"; }
first="$(run "$1" 1)"
again="$(run "$1" 1)"
other="$(run "$1" 2)"
if [ "$first" != "$again" ]; then
  echo "seed 1 gave two transcripts:"; diff <(echo "$first") <(echo "$again") || true; exit 1
fi
if [ "$first" = "$other" ]; then
  echo "seeds 1 and 2 gave the same transcript: the seed is not used"; exit 1
fi
echo "$first"
