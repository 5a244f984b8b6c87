#!/usr/bin/env bash
# Installs a build tree under DESTDIR with a prefix of its own, as
# `make install PREFIX=... DESTDIR=...` does, checks where everything went,
# runs the installed program and uninstalls it again.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage
prefix=/opt/zifferon-test

DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; echo "FAIL: cmake --install" >&2; exit 1; }

expected=(
  games/zifferon
  share/applications/org.zifferon.Zifferon.desktop
  share/doc/zifferon/changelog.gz
  share/doc/zifferon/copyright
  share/icons/hicolor/96x96/apps/zifferon.png
  share/icons/hicolor/192x192/apps/zifferon.png
  share/man/man6/zifferon.6.gz
  share/metainfo/org.zifferon.Zifferon.metainfo.xml
)
actual=$(cd "$stage$prefix" && find . -type f | sed 's|^\./||' | sort)
if [ "$actual" != "$(printf '%s\n' "${expected[@]}" | sort)" ]; then
  echo "FAIL: installed files differ from the expected ones:" >&2
  diff <(printf '%s\n' "${expected[@]}" | sort) <(echo "$actual") >&2 || true
  exit 1
fi
[ -z "$(find "$stage" -path "$stage$prefix" -prune -o -type f -print)" ] ||
  { echo "FAIL: files outside the prefix: $(find "$stage" -path "$stage$prefix" -prune -o -type f -print)" >&2; exit 1; }
version=$("$stage$prefix/games/zifferon" --version)
[ "$version" = "zifferon v1.5" ] || { echo "FAIL: installed zifferon --version printed '$version'" >&2; exit 1; }

# The uninstall reads the list of the last install, DESTDIR included.
cmake -DMANIFEST="$build/installed_files.txt" -P "$source/cmake/Uninstall.cmake" >/dev/null
left=$(find "$stage" -type f)
[ -z "$left" ] || { echo "FAIL: left after the uninstall: $left" >&2; exit 1; }
echo "install and uninstall under $prefix passed"
