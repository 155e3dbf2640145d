#!/usr/bin/env bash
# Builds the Debian package, checks that it depends on the package of every shared library the
# program links, unpacks it into an empty root and plays the unpacked program.
#   package.sh BUILD_DIR
set -euo pipefail
build="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
debs=("$work"/fireline_*.deb)
deb="${debs[0]}"
[ -f "$deb" ] || fail "cpack made no fireline_*.deb"

depends="$(dpkg-deb -f "$deb" Depends)"
declared() { [[ ", $depends," == *", $1"[\ ,]* ]]; }
declared fonts-dejavu-core || fail "Depends lacks fonts-dejavu-core: $depends"
# Each library the program links directly, by the file the loader picks for it.
needed="$(objdump -p "$build/fireline" | awk '$1 == "NEEDED" {print $2}')"
while read -r name _ path _; do
  grep -qxF "$name" <<<"$needed" || continue
  owner="$(dpkg -S "$path" 2>/dev/null || dpkg -S "/usr$path" 2>/dev/null)" || fail "no package owns $path"
  package="${owner%%:*}"
  declared "$package" || fail "$name comes from $package, which Depends lacks: $depends"
done < <(ldd "$build/fireline")

# lintian's errors and warnings fail; its notes on style do not.
lintian --fail-on error,warning "$deb" >"$work/lintian.out" 2>&1 ||
  { cat "$work/lintian.out" >&2; fail "lintian"; }
dpkg-deb -c "$deb" | grep -q "docs/screenshots" && fail "the README's pictures are in the package"

dpkg-deb -x "$deb" "$work/root"
version="$(dpkg-deb -f "$deb" Version)"
grep -q "<release version=\"$version\"" "$work/root/usr/share/metainfo/"*.metainfo.xml ||
  fail "the AppStream metadata has no release $version"
zcat "$work/root/usr/share/doc/fireline/changelog.gz" | head -1 | grep -q "^fireline ($version)" ||
  fail "the changelog's newest entry is not $version"
"$here/play_installed.sh" "$work/root/usr"
echo "Depends: $depends"
