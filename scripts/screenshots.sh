#!/usr/bin/env bash
# Pictures of the demo's pages as a trader's desktop shows them: under Xvfb with openbox, on a screen of a given size,
# scale and panel, with the interface font set through Qt's GTK 3 platform theme, as a GNOME or Xfce session sets it.
#   scripts/screenshots.sh <folder> <width>x<height> <scale> <points> [panel px] [pages, comma-separated]
# e.g. scripts/screenshots.sh /tmp/shots 1366x768 1.25 11 0 0,1,6,24,30,52
# The build (build/) must hold tst_demo. Each run takes a display of its own (-displayfd).
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$(realpath -m "$1")
screen=$2
scale=$3
points=$4
panel=${5:-0}
pages=${6:-}
mkdir -p "$folder"
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for ((i = 0; i < 100; ++i)); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
export DISPLAY=":$(head -n1 "$work/display")"
# A panel is the manager's margin at the bottom: the screen's available area (_NET_WORKAREA) leaves it out.
mkdir -p "$work/openbox" "$work/config/gtk-3.0"
cat >"$work/openbox/rc.xml" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><bottom>$panel</bottom><left>0</left><right>0</right></margins>
  <theme><name>Clearlooks</name></theme>
</openbox_config>
EOF
openbox --config-file "$work/openbox/rc.xml" >/dev/null 2>&1 &
pids+=($!)
for ((i = 0; i < 100; ++i)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
    sleep 0.1
done
face=$(fc-match -f '%{family[0]}' 'Noto Sans CJK SC')
printf '[Settings]\ngtk-font-name=%s %s\n' "$face" "$points" >"$work/config/gtk-3.0/settings.ini"
XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=gtk3 QT_SCALE_FACTOR="$scale" \
    DEMO_SCREENSHOTS="$folder" DEMO_SCREENSHOT_PAGES="$pages" \
    build/tests/mainwindow/tst_demo screenshotsOfEveryPage
