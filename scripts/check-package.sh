#!/bin/sh
# The install and the Debian package of a build (default: build/):
# `cmake --install` into a temporary folder holds exactly the files of
# packaging/installed-files.txt; the menu entry and the AppStream metadata
# pass their validators; the manual page names every environment variable
# the program reads; and lintian finds no error in the package CPack makes,
# which stays in the build folder (vantrelo_<version>_<arch>.deb).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

DESTDIR="$tmp/root" cmake --install "$build" --prefix /usr >/dev/null
(cd "$tmp/root/usr" && find . ! -type d | sed 's|^\./||' | sort) >"$tmp/installed"
grep -v '^#' "$root/packaging/installed-files.txt" | sort >"$tmp/expected"
if ! diff -u "$tmp/expected" "$tmp/installed"; then
  echo "the install differs from packaging/installed-files.txt" >&2
  exit 1
fi

desktop-file-validate "$tmp"/root/usr/share/applications/*.desktop
appstreamcli validate --no-net "$tmp"/root/usr/share/metainfo/*.metainfo.xml

man=$(gzip -dc "$tmp"/root/usr/share/man/man1/vantrelo.1.gz)
for variable in $(grep -o 'VANTRELO_[A-Z_]*' "$root/core/Environment.cpp" | sort -u); do
  if ! printf '%s' "$man" | grep -qw "$variable"; then
    echo "the manual page does not name $variable (core/Environment.cpp reads it)" >&2
    exit 1
  fi
done

rm -f "$build"/vantrelo_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
lintian --fail-on error "$build"/vantrelo_*.deb
