#!/usr/bin/env bash
# Checks a built gloamrun .deb: the desktop entry and the AppStream file validate,
# lintian finds no errors, and the program unpacked with dpkg -x starts headless,
# plays 40 frames and writes its settings in a temporary per-user folder.
#   packaging/check-package.sh PACKAGE.deb
set -euo pipefail
deb=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root

dpkg -x "$deb" "$root"
# The engine's development files (install component engine-dev) are not the player's.
if dpkg -c "$deb" | grep -E '/include/|/cmake/|/pkgconfig/'; then
  echo "the package holds the engine's development files" >&2
  exit 1
fi
desktop-file-validate "$root"/usr/share/applications/com.brellik.Gloamrun.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/com.brellik.Gloamrun.metainfo.xml
for size in 48 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/gloamrun.png"
  [ -s "$icon" ] || { echo "missing icon $icon" >&2; exit 1; }
done
# Errors fail the check; warnings are shown.
lintian --tag-display-limit 0 "$deb" | tee "$work/lintian.txt"
if grep -q '^E:' "$work/lintian.txt"; then
  echo "lintian reports errors" >&2
  exit 1
fi

mkdir -p "$work/home"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/home" XDG_RUNTIME_DIR="$work" \
  "$root/usr/games/gloamrun" /frametime:0.05 /frames:40
[ -s "$work/home/Brellik/Quorvane/vantor.cfg" ] || { echo "no settings written" >&2; exit 1; }
echo "package check passed: $deb"
