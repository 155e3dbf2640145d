#!/usr/bin/env bash
# Installs the build into a fresh prefix, plays the installed program, and checks that the desktop
# entry, AppStream metadata and icons pass their validators.
#   installed_game.sh BUILD_DIR
set -euo pipefail
build="$1"
here="$(cd "$(dirname "$0")" && pwd)"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
"$here/play_installed.sh" "$prefix"

desktop="$prefix/share/applications/fireline.desktop"
desktop-file-validate "$desktop" || fail "desktop entry"
appstreamcli validate-tree --no-net "$prefix" || fail "AppStream metadata"
# Without --no-net too: an address in the metadata that cannot be reached is a warning, and a
# warning fails.
appstreamcli validate --pedantic "$prefix"/share/metainfo/*.metainfo.xml || fail "AppStream metadata (pedantic)"
complaints="$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/fireline.6.gz" 2>&1 >/dev/null)"
[ -z "$complaints" ] || fail "the manual page: $complaints"

icon="$(sed -n 's/^Icon=//p' "$desktop")"
[ -f "$prefix/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "no 48x48 icon named $icon"
for file in "$prefix"/share/icons/hicolor/*/apps/"$icon".png; do
  size="$(basename "$(dirname "$(dirname "$file")")")"
  read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$file")
  actual="$((w0 << 24 | w1 << 16 | w2 << 8 | w3))x$((h0 << 24 | h1 << 16 | h2 << 8 | h3))"
  [ "$actual" = "$size" ] || fail "$file is $actual"
done
