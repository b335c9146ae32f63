#!/bin/sh
# The editor in a virtual X server: the first start centres the window and creates the
# program's files, the About dialog opens from the Help menu and closes with Enter, and
# File > Exit ends the program after writing the settings.
# Usage: main_window.sh BIN_DIR (QUILLMARK_HOME and XDG_CONFIG_HOME set to empty folders)
bin=${1:?bin dir}
home=${QUILLMARK_HOME:?}
config=${XDG_CONFIG_HOME:?}
work=$(mktemp -d "${TMPDIR:-/tmp}/qmwindow.XXXXXX") || exit 1
xvfb= app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() {  # check NAME COMMAND...
  name=$1; shift
  if "$@"; then :; else echo "FAIL: $name"; failures=$((failures + 1)); fi
}
# waitfor SECONDS COMMAND...: retries the command every tenth of a second.
waitfor() {
  n=$(($1 * 10)); shift
  while [ "$n" -gt 0 ]; do "$@" && return 0; sleep 0.1; n=$((n - 1)); done
  return 1
}
windowof() { xdotool search --name "$1" 2>/dev/null | head -n 1; }
haswindow() { [ -n "$(windowof "$1")" ]; }
nowindow() { [ -z "$(windowof "$1")" ]; }
geometry_is() { [ "$(geometry "$1")" = "$2" ]; }
geometry() {  # "left,top widthxheight" of the window named $1
  w=$(windowof "$1") && [ -n "$w" ] || return 1
  xdotool getwindowgeometry "$w" | awk '/Position/ {p=$2} /Geometry/ {g=$2} END {print p, g}'
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
waitfor 10 test -s "$work/display" || { echo "FAIL: Xvfb did not start"; exit 1; }
DISPLAY=:$(cat "$work/display")
export DISPLAY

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

xdotool windowmove "$(windowof '^Quillmark$')" 40 30
sleep 0.3
xdotool mousemove 80 500 click 1
sleep 0.3
xdotool key alt+f
sleep 0.4
xdotool key x
gone() {  # ended (a zombie until it is waited for)
  s=$(ps -o stat= -p "$app" 2>/dev/null)
  [ -z "$s" ] || [ "${s#Z}" != "$s" ]
}
if waitfor 10 gone; then
  wait "$app"
  rc=$?
  app=
  check "exit status 0" test "$rc" -eq 0
else
  check "File > Exit ends the program" false
fi
ini="$config/Ardenvale/Quillmark.ini"
check "placement written on closing" grep -q '^Top=30' "$ini"
check "placement written on closing" grep -q '^left=40' "$ini"

if [ "$failures" -ne 0 ]; then
  cat "$work/app.log"
  exit 1
fi
echo "main window: all checks passed"
