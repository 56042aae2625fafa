#!/bin/sh
# Installs the game into a throwaway prefix somewhere else than the build, and starts the
# installed program headless: it must find its data in ../share/flipline and come up at the
# main menu. Then builds the .deb, which lays the game out as Debian's games are
# (/usr/games/flipline, /usr/share/games/flipline), and checks what it declares and contains.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -eu
build=$1
src=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/flipline-pkg.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# 1. An install into a relocated prefix.
cmake --install "$build" --prefix "$tmp/root/usr" >/dev/null
for f in usr/bin/flipline usr/share/flipline/build.json usr/share/flipline/scenes/Main.json \
         usr/share/applications/flipline.desktop usr/share/icons/hicolor/256x256/apps/flipline.png \
         usr/share/metainfo/io.github.flipline.flipline.metainfo.xml usr/share/man/man6/flipline.6.gz \
         usr/share/doc/flipline/changelog.gz usr/share/doc/flipline/copyright; do
  [ -e "$tmp/root/$f" ] || fail "install is missing $f"
done
# Development scenes and the sample promotion content stay in the source tree; the player's
# build list keeps its scenes 0 to 21 where the source's has them.
for f in usr/share/flipline/scenes/RideTest.json usr/share/flipline/scenes/Sandbox.json \
         usr/share/flipline/scenes/SandboxNext.json usr/share/flipline/promo; do
  [ ! -e "$tmp/root/$f" ] || fail "install carries $f"
done
python3 - "$src/data/build.json" "$tmp/root/usr/share/flipline/build.json" <<'PY' || fail "installed build list"
import json, sys
source, installed = (json.load(open(p))["scenes"] for p in sys.argv[1:])
names = [s["name"] for s in installed]
assert installed[:22] == source[:22], "scenes 0 to 21 moved"
assert not {"RideTest", "Sandbox", "SandboxNext"} & set(names), names
assert "LevelRunner" in names, names
PY
# Nothing but the game is installed.
extra=$(ls "$tmp/root/usr/bin" | grep -v '^flipline$' || true)
[ -z "$extra" ] || fail "installed more programs than the game: $extra"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$tmp/root/usr/share/applications/flipline.desktop"; fi

run() {
  HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" "$1" --headless --frames 30 --dump - \
    --data-dir "$tmp/player" --ads offline 2>"$tmp/stderr"
}
# The first scene's name in a run's dump.
scene_of() {
  python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["scene"]["name"])' "$1"
}
# Renames the first scene of an installed copy, so a run shows whether it read that copy's data
# (and not the source tree's, which the program also knows).
mark() {
  python3 - "$1/usr/share/flipline/build.json" "$2" <<'PY'
import json, sys
path, name = sys.argv[1], sys.argv[2]
build = json.load(open(path))
build["scenes"][0]["name"] = name
json.dump(build, open(path, "w"))
PY
}

run "$tmp/root/usr/bin/flipline" >"$tmp/dump.json" || { cat "$tmp/stderr" >&2; fail "installed game did not run"; }
[ "$(scene_of "$tmp/dump.json")" = Main ] || fail "installed game did not reach the main menu"

# The same install moved elsewhere finds its own data.
mv "$tmp/root" "$tmp/moved"
mark "$tmp/moved" MovedMain
run "$tmp/moved/usr/bin/flipline" >"$tmp/dump2.json" || fail "moved install did not run"
[ "$(scene_of "$tmp/dump2.json")" = MovedMain ] || fail "the moved install did not use its own data"

"$tmp/moved/usr/bin/flipline" --version | grep -q "^flipline [0-9]" || fail "--version"
"$tmp/moved/usr/bin/flipline" --help | grep -q -- "--size WxH=1280x720" || fail "--help shows no defaults"

# 2. The .deb: runtime libraries and the fonts declared, the same files inside.
(cd "$build" && cpack -G DEB -B "$tmp/deb" >/dev/null) || fail "cpack"
deb=$(ls "$tmp"/deb/flipline_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for want in fonts-dejavu-core libsdl2 libsdl2-ttf libsdl2-image libbullet libcurl libsqlite3 libc6; do
  echo "$depends" | grep -q "$want" || fail "Depends lacks $want: $depends"
done
# Installed with dpkg itself into a fresh root that has an empty package database of its own.
# That root has none of the libraries, so dpkg is told to go on without them; the game then runs
# on this machine's libraries. Whether every declared dependency can be met on Debian 12 is
# apt's question, asked without installing anything.
mkdir -p "$tmp/debroot/var/lib/dpkg/updates" "$tmp/debroot/var/lib/dpkg/info"
: >"$tmp/debroot/var/lib/dpkg/status"
dpkg --root="$tmp/debroot" --force-depends --force-not-root --log=/dev/null -i "$deb" >"$tmp/dpkg.log" 2>&1 ||
  { cat "$tmp/dpkg.log" >&2; fail "dpkg could not install the package"; }
dpkg --root="$tmp/debroot" -s flipline 2>/dev/null | grep -q '^Status: install ok installed' ||
  fail "dpkg does not list the package as installed"
if command -v apt-get >/dev/null; then
  apt-get install -s "$deb" >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log" >&2; fail "apt cannot meet the package's dependencies"; }
fi
grep -q '^Exec=flipline' "$tmp/debroot/usr/share/applications/flipline.desktop" || fail "menu entry does not start flipline"
[ ! -e "$tmp/debroot/usr/bin" ] || fail "the package puts programs in /usr/bin: $(ls "$tmp/debroot/usr/bin")"
[ -d "$tmp/debroot/usr/share/games/flipline" ] || fail "the package's data is not in /usr/share/games/flipline"
[ ! -e "$tmp/debroot/usr/share/flipline" ] || fail "the package has data in /usr/share/flipline too"
run "$tmp/debroot/usr/games/flipline" >"$tmp/dump3.json" || { cat "$tmp/stderr" >&2; fail "the packaged game did not run"; }
[ "$(scene_of "$tmp/dump3.json")" = Main ] || fail "the packaged game did not reach the main menu"
python3 - "$tmp/debroot/usr/share/games/flipline/build.json" <<'PY' || fail "packaged build list"
import json, sys
build = json.load(open(sys.argv[1]))
build["scenes"][0]["name"] = "PackagedMain"
json.dump(build, open(sys.argv[1], "w"))
PY
run "$tmp/debroot/usr/games/flipline" >"$tmp/dump4.json" || fail "the packaged game did not run"
[ "$(scene_of "$tmp/dump4.json")" = PackagedMain ] || fail "the packaged game did not use its own data"
echo "package ok: $(basename "$deb"): Depends: $depends"
