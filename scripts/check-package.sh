#!/usr/bin/env bash
# Checks a built Debian package: lintian on the package, and the desktop entry and
# AppStream metadata inside it with their own validators. Fails on any error.
set -euo pipefail
deb="${1:?usage: check-package.sh PACKAGE.deb}"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"

shopt -s nullglob
desktop=("$tree"/usr/share/applications/*.desktop)
metainfo=("$tree"/usr/share/metainfo/*.metainfo.xml)
if [ ${#desktop[@]} -ne 1 ] || [ ${#metainfo[@]} -ne 1 ]; then
  echo "$deb: expected one desktop entry and one metainfo file, found ${#desktop[@]} and ${#metainfo[@]}"
  exit 1
fi

echo "== desktop-file-validate ${desktop[0]#"$tree"}"
desktop-file-validate "${desktop[0]}"
echo "== appstreamcli validate --no-net ${metainfo[0]#"$tree"}"
appstreamcli validate --no-net "${metainfo[0]}"
echo "== lintian $deb"
lintian --fail-on error --info "$deb"
echo "$deb: lintian, desktop-file-validate and appstreamcli found no errors"
