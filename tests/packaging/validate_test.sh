#!/bin/sh
# Checks the package and its metadata with the validators the Linux distributions use: lintian on
# the .deb (no error or warning; in an optimised build no hardening or section notes either),
# appstreamcli on the AppStream metadata (pedantic, offline), desktop-file-validate on the menu
# entry and mandoc on the man page. Each one's output is printed, so a failure shows why.
# Usage: validate_test.sh BUILD_DIR SOURCE_DIR BUILD_TYPE
set -eu
build=$1
src=$2
build_type=$3
tmp=$(mktemp -d "${TMPDIR:-/tmp}/flipline-validate.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failed=""
fail() { echo "FAIL: $*" >&2; failed="$failed
  $*"; }

for tool in lintian appstreamcli desktop-file-validate mandoc dpkg-deb; do
  command -v "$tool" >/dev/null ||
    { echo "FAIL: no $tool here: scripts/install-deps test installs the validators" >&2; exit 1; }
done

(cd "$build" && cpack -G DEB -B "$tmp/deb" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log" >&2; exit 1; }
deb=$(ls "$tmp"/deb/flipline_*.deb)
mkdir "$tmp/root"
dpkg-deb -x "$deb" "$tmp/root"

# What the package holds is what is checked: the metadata and the man page as installed.
metainfo=$(ls "$tmp"/root/usr/share/metainfo/*.metainfo.xml)
desktop="$tmp/root/usr/share/applications/flipline.desktop"
manpage="$tmp/root/usr/share/man/man6/flipline.6.gz"

echo "== lintian $(basename "$deb")"
# --tag-display-limit 0: every instance shows. Exit status 0 with --fail-on: nothing at that level.
lintian --tag-display-limit 0 --display-info --fail-on error,warning "$deb" >"$tmp/lintian.txt" 2>&1 ||
  fail "lintian reports errors or warnings"
cat "$tmp/lintian.txt"
if [ "$build_type" = Release ]; then
  # The optimised build is the one shipped: its hardening and stripping must show.
  if grep -E '^[EWI]: flipline: (hardening-|binary-has-unneeded-section)' "$tmp/lintian.txt"; then
    fail "the optimised program lacks hardening or carries unneeded sections"
  fi
fi

echo "== appstreamcli validate --pedantic --no-net $(basename "$metainfo")"
# Any line at all (pedantic notes included) is a finding.
appstreamcli validate --pedantic --no-net --no-color "$metainfo" >"$tmp/appstream.txt" 2>&1 ||
  fail "appstreamcli finds errors"
cat "$tmp/appstream.txt"
grep -qE '^[EWIP]: ' "$tmp/appstream.txt" && fail "appstreamcli has findings"

echo "== desktop-file-validate flipline.desktop"
desktop-file-validate "$desktop" >"$tmp/desktop.txt" 2>&1 || fail "desktop-file-validate finds errors"
cat "$tmp/desktop.txt"
[ -s "$tmp/desktop.txt" ] && fail "desktop-file-validate has findings"

echo "== mandoc -T lint flipline.6"
gzip -dc "$manpage" >"$tmp/flipline.6"
# -W style: the lowest level, so every note mandoc has counts.
mandoc -T lint -W style "$tmp/flipline.6" >"$tmp/mandoc.txt" 2>&1 || fail "mandoc finds problems"
cat "$tmp/mandoc.txt"
[ -s "$tmp/mandoc.txt" ] && fail "mandoc has findings"

# The man page documents every option --help lists, and nothing else.
"$tmp/root/usr/games/flipline" --help | grep -oE '^ +(-h,)?--[a-z-]+' | sed 's/.*--/--/' | sort -u >"$tmp/help-options"
# An option's entry: the line after .TP names it.
awk '{ gsub(/\\-/, "-") } prev == ".TP" && /^\.B/ { n = split($0, w, /[ "]+/); for (i = 1; i <= n; i++) if (w[i] ~ /^--[a-z]/) print w[i] } { prev = $1 }' \
  "$tmp/flipline.6" | sort -u >"$tmp/man-options"
if ! diff -u "$tmp/help-options" "$tmp/man-options" >"$tmp/options.diff"; then
  cat "$tmp/options.diff"
  fail "the man page's options differ from --help's (- only in --help, + only in the man page)"
fi
for section in "EXIT STATUS" FILES ENVIRONMENT OPTIONS; do
  grep -q "^\.SH $section\$" "$tmp/flipline.6" || fail "the man page has no $section section"
done

if [ -n "$failed" ]; then
  echo "FAILED:$failed" >&2
  exit 1
fi
echo "validators ok: $(basename "$deb")"
