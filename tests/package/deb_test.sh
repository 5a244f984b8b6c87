#!/usr/bin/env bash
# Builds the Debian package from a build tree, unpacks it, runs the program
# and reads the manual page from it, validates the desktop entry and the
# AppStream metadata, and lints the package.
# Usage: deb_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; echo "FAIL: cpack" >&2; exit 1; }
deb=$(echo "$work"/out/zifferon_*.deb)
[ -f "$deb" ] || { echo "FAIL: no package in $work/out" >&2; exit 1; }
[ "$(basename "$deb")" = "zifferon_1.5_amd64.deb" ] || [ "$(dpkg --print-architecture)" != amd64 ] ||
  fail "package file is $(basename "$deb")"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zifferon ] || fail "Package: $(field Package)"
[ "$(field Version)" = 1.5 ] || fail "Version: $(field Version)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
# Worked out from the binary: the terminal library at least.
[[ "$(field Depends)" == *libncursesw6* ]] || fail "Depends lacks ncursesw: $(field Depends)"
# SDL is loaded at run time: recommended, the game runs without it.
[[ "$(field Recommends)" == *libsdl2* ]] || fail "Recommends lacks SDL: $(field Recommends)"
[[ "$(field Recommends)" == *libasound2* ]] || fail "Recommends lacks ALSA: $(field Recommends)"
[[ "$(field Depends)" != *libsdl2* ]] || fail "Depends names SDL, which is only loaded at run time"

dpkg-deb -x "$deb" "$work/root"
root=$work/root
version=$("$root/usr/games/zifferon" --version) || fail "zifferon --version exited $?"
[ "$version" = "zifferon v1.5" ] || fail "zifferon --version printed '$version'"

page=$root/usr/share/man/man6/zifferon.6.gz
if [ -f "$page" ]; then
  warnings=$(MANWIDTH=80 MANPAGER=cat man --warnings -l "$page" 2>&1 >"$work/page.txt") ||
    fail "man exited $?"
  [ -z "$warnings" ] || fail "man page warnings: $warnings"
  grep -q "EXIT STATUS" "$work/page.txt" || fail "man page does not render"
  # A font macro given plain words glues them: no such run of letters.
  glued=$(grep -E '[[:alpha:]),.;]{26,}' "$work/page.txt") && fail "man page glues words: $glued"
  # Every option that --help names is in the manual page, and the other way round.
  help_options=$("$root/usr/games/zifferon" --help | grep -oE '^ +--[a-z-]+' | tr -d ' ' | sort)
  page_options=$(zcat "$page" | sed -n '/^\.SH OPTIONS/,/^\.SH /p' | grep -oE '^\.B \\-\\-[a-z-]+' |
                 sed 's/^\.B //; s/\\-/-/g' | sort)
  [ -n "$help_options" ] || fail "--help lists no options"
  [ "$help_options" = "$page_options" ] ||
    fail "--help lists [$(echo $help_options)], the manual page [$(echo $page_options)]"
else
  fail "no manual page at usr/share/man/man6/zifferon.6.gz"
fi

desktop=$(echo "$root"/usr/share/applications/*.desktop)
desktop-file-validate "$desktop" || fail "desktop-file-validate $(basename "$desktop")"
grep -qx 'Exec=zifferon --window' "$desktop" || fail "the desktop entry does not start the window"
grep -qx 'Terminal=false' "$desktop" || fail "the desktop entry asks for a terminal"
# A task bar finds the entry of a window by its class, the entry's name (the
# window test reads that class on the window).
[ "$(sed -n 's/^StartupWMClass=//p' "$desktop")" = "$(basename "$desktop" .desktop)" ] ||
  fail "the desktop entry's StartupWMClass is not its own name"
icon=$(sed -n 's/^Icon=//p' "$desktop")
compgen -G "$root/usr/share/icons/hicolor/*/apps/$icon.png" >/dev/null ||
  fail "no icon $icon.png in usr/share/icons/hicolor"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }

lint_status=0
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || lint_status=$?
echo "lintian (exit $lint_status):"
grep -v 'running with root privileges' "$work/lintian.log" | sed 's/^/  /' || true
[ "$lint_status" -eq 0 ] || fail "lintian reports errors or warnings"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "package checks passed"
