#!/usr/bin/env bash
# Prepares the running wine server's prefix ($WINEPREFIX) for our dialogs: no window manager runs
# (unmanaged windows close at once instead of after 2 s), Tahoma from Debian's wine fonts, and
# the dialogs' "MS UI Gothic" drawn with IPA P Gothic so Japanese shows as glyphs, not boxes.
# Run inside the xvfb-run that runs the programs, after `wineserver -p`.
set -euo pipefail

wine cmd /c exit 0 >/dev/null 2>&1 || true
wine reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /d N /f >/dev/null 2>&1 || true
fonts="$WINEPREFIX/drive_c/windows/Fonts"
if [ -d /usr/share/wine/fonts ] && [ -d "$fonts" ]; then
  cp -n /usr/share/wine/fonts/*.ttf "$fonts/" 2>/dev/null || true
fi
wine reg add "HKCU\\Software\\Wine\\Fonts\\Replacements" /v "MS UI Gothic" /d IPAPGothic /f >/dev/null 2>&1 || true
