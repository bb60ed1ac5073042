#!/usr/bin/env bash
# The README's pictures of the options dialog, English and Japanese: the Windows build of
# `lumora` opens the dialog under wine on a virtual display, captures it and closes it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target lumora Lumora
export WINEPREFIX="$PWD/build/windows/wineprefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX" docs
xvfb-run -a bash -c '
  set -e
  wineserver -p
  scripts/wine-prefix.sh
  status=0
  wine build/windows/cli/lumora.exe options --screenshot docs/options-en.png --language en_US || status=$?
  wine build/windows/cli/lumora.exe options --screenshot docs/options-ja.png --language ja_JP || status=$?
  wineserver -k || true
  exit $status'
