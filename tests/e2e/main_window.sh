#!/bin/sh
# The editor in a virtual X server: the first start centres the window and creates the
# program's files, the About dialog opens from the Help menu and closes with Enter, and
# File > Exit ends the program after writing the settings.
# Usage: main_window.sh BIN_DIR (QUILLMARK_HOME and XDG_CONFIG_HOME set to empty folders)
. "$(dirname "$0")/lib/common.sh"
bin=${1:?bin dir}
home=${QUILLMARK_HOME:?}
config=${XDG_CONFIG_HOME:?}
work=$(mktemp -d "${TMPDIR:-/tmp}/qmwindow.XXXXXX") || exit 1
trap cleanup EXIT
# Hidden windows count as well: a dialog that closes must be gone, not only hidden.
windowof() { xdotool search --name "$1" 2>/dev/null | head -n 1; }
geometry_is() { [ "$(geometry "$1")" = "$2" ]; }
geometry() {  # "left,top widthxheight" of the window named $1
  w=$(windowof "$1") && [ -n "$w" ] || return 1
  xdotool getwindowgeometry "$w" | awk '/Position/ {p=$2} /Geometry/ {g=$2} END {print p, g}'
}

start_xvfb

"$bin/quillmark" 2>"$work/app.log" &
app=$!
waitfor 10 haswindow '^Quillmark$' || { echo "FAIL: no main window"; exit 1; }

check "window centred at its design size" geometry_is '^Quillmark$' "285,234 710x556"
for f in Quilmar.tag Default.key; do
  check "$f exists empty" test -f "$home$f" -a ! -s "$home$f"
done
check "Image and Temp folders" test -d "${home}Image" -a -d "${home}Temp"

# Without a window manager the window becomes active by a click on it.
xdotool mousemove 320 600 click 1
sleep 0.3
xdotool key alt+h
sleep 0.4
xdotool key a
check "About dialog centred over the window" \
  waitfor 5 geometry_is 'バージョン情報' "418,392 445x239"
xdotool key Return
check "Enter closes the About dialog" waitfor 5 nowindow 'バージョン情報'

# The dialog gave the activation back: the menu letters work without another click.
xdotool windowmove "$(windowof '^Quillmark$')" 40 30
sleep 0.3
xdotool key alt+f
sleep 0.4
xdotool key x
check_exit
ini="$config/Ardenvale/Quillmark.ini"
check "placement written on closing" grep -q '^Top=30' "$ini"
check "placement written on closing" grep -q '^left=40' "$ini"

if [ "$failures" -ne 0 ]; then
  cat "$work/app.log"
  exit 1
fi
echo "main window: all checks passed"
