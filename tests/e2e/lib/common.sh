# What the end-to-end scripts share; each sources it with
#   . "$(dirname "$0")/lib/common.sh"
# Not a test itself: only the scripts directly in tests/e2e are run.

# The files that ship (the tag set, its pictures, the key file), as they are in the
# source: the copies in the build's program folder are only made where none is there, and
# an older build keeps the ones it first had.
assets=$(cd "$(dirname "$0")/../../assets" && pwd)

failures=0
passed=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }
check() {  # check NAME COMMAND...: the command must succeed
  name=$1; shift
  if "$@"; then passed=$((passed + 1)); else fail "$name"; fi
}
same() { cmp -s "$1" "$2"; }
# waitfor SECONDS COMMAND...: retries the command every tenth of a second.
waitfor() {
  n=$(($1 * 10)); shift
  while [ "$n" -gt 0 ]; do "$@" && return 0; sleep 0.1; n=$((n - 1)); done
  return 1
}

# The program under test ($app) and the X server ($xvfb), stopped on exit, and the
# script's work folder ($work), removed: `trap cleanup EXIT` once $work is made.
xvfb= app= buses=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  for pid in $buses; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}

# A virtual X server on a display of its own, which DISPLAY then names; the program
# draws there whatever platform the environment names (the unit tests' offscreen one).
# A server that another script stops just as this one starts can take the new server's
# socket away with its own: the display is tried once it has stood for a moment, and a
# server that cannot be reached is killed outright (so that it removes no socket either)
# for another.
start_xvfb() {
  QT_QPA_PLATFORM=xcb
  export QT_QPA_PLATFORM
  for try in 1 2 3; do
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    waitfor 10 test -s "$work/display" || { echo "FAIL: Xvfb did not start"; exit 1; }
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
    sleep 1
    if [ -S "/tmp/.X11-unix/X$(cat "$work/display")" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
      return 0
    fi
    kill -KILL "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
  done
  echo "FAIL: the X server cannot be reached"
  exit 1
}

# Windows by name (an extended regular expression), visible ones only.
windowof() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
haswindow() { [ -n "$(windowof "$1")" ]; }
nowindow() { [ -z "$(windowof "$1")" ]; }
gone() {  # $app has ended (a zombie until it is waited for)
  s=$(ps -o stat= -p "$app" 2>/dev/null)
  [ -z "$s" ] || [ "${s#Z}" != "$s" ]
}
# After File > Exit: $app ends within ten seconds, with status 0, and at once (within a
# second: nothing but the settings write stands between the last answer and the end).
check_exit() {
  since=$(date +%s%N)
  if waitfor 10 gone; then
    took=$((($(date +%s%N) - since) / 1000000))
    check "the program ends at once (${took} ms)" test "$took" -lt 1000
    wait "$app"
    rc=$?
    app=
    check "exit status 0" test "$rc" -eq 0
  else
    fail "File > Exit ends the program"
  fi
}

# The program's visible windows: the main window, its dialogs and open menus.
windows() { xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l; }
morewindows() { [ "$(windows)" -gt "$1" ]; }
nomorewindows() { [ "$(windows)" -le "$1" ]; }
# A screenshot of the whole screen into the script's folder $shots.
shot() { import -window root "$shots/$1.png"; }
# shots_in [DIR]: $shots becomes DIR (the script's second argument), else $E2E_SHOTS,
# either kept after the script; else a folder in $work, removed with it.
shots_in() {
  shots=${1:-${E2E_SHOTS:-$work/shots}}
  mkdir -p "$shots"
}
# menu KEY...: opens a menu with the first key and presses the others, each once the
# menu or submenu it goes to is on the screen.
menu() {
  before=$(windows)
  xdotool key "$1"
  shift
  waitfor 5 morewindows "$before" || { fail "menu did not open"; return 1; }
  for k in "$@"; do
    xdotool key "$k"
    sleep 0.2
  done
}

# save_as SHOT FILE: the save dialog that the command just given opens, answered with
# FILE (a full path, typed into its name field, which has the focus); SHOT is its
# screenshot.
save_as() {
  if waitfor 10 haswindow '名前を付けて保存'; then
    sleep 0.3
    shot "$1"
    xdotool type --delay 10 "$2"
    xdotool key Return
    check "$(basename "$2") is written" waitfor 10 test -s "$2"
    check "the save dialog closes" waitfor 5 nowindow '名前を付けて保存'
  else
    fail "no save dialog for $(basename "$2")"
  fi
}
# The document area of the main window, as a picture of its own.
document_shot() {
  eval "$(xdotool getwindowgeometry --shell "$main")"
  import -window root -crop "500x300+$((X + 200))+$((Y + 120))" "$shots/$1.png"
}
# pixels COLOUR SHOT: how many pixels of the screenshot SHOT are exactly #COLOUR (as
# ImageMagick writes it, upper case).
pixels() { convert "$shots/$2.png" txt:- | grep -c " #$1 "; }
# pick_colour BUTTON COLOUR SHOT: the button opens the colour dialog, shot as SHOT, whose
# HTML field (its accelerator H) takes the colour as text; Return closes it.
pick_colour() {
  before=$(windows)
  click_on "push button" "$1"
  if waitfor 10 morewindows "$before"; then
    sleep 0.5
    shot "$3"
    key alt+h ctrl+a
    xdotool type --delay 20 "$2"
    key Return
    check "the colour dialog closes" waitfor 5 nomorewindows "$before"
  else
    fail "$1 opens the colour dialog"
  fi
}

# A D-Bus session with the accessibility bus, through which the program started after
# this shows its interface over AT-SPI; `atspi ARGS` reads it (see lib/atspi.py).
start_atspi() {
  dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/bus.pid" ||
    { echo "FAIL: no D-Bus session"; exit 1; }
  buses=$(cat "$work/bus.pid")
  DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus")
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  export DBUS_SESSION_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON
  /usr/libexec/at-spi-bus-launcher --launch-immediately 2>"$work/atspi.log" &
  buses="$buses $!"
}
atspi() { /usr/bin/python3 "$(dirname "$0")/lib/atspi.py" "$@" 2>>"$work/atspi.log"; }
# typein NAME TEXT: TEXT typed at the caret of the text object NAME, a character at a
# time, each typed again until AT-SPI shows it there (see lib/typein.py).
typein() { /usr/bin/python3 "$(dirname "$0")/lib/typein.py" "$@"; }
showing() { atspi centre "$@" >/dev/null; }  # showing ROLE NAME [WITHIN]: it is on the screen
click_on() {  # click_on ROLE NAME [WITHIN]: a real click where AT-SPI shows the object
  at=$(atspi centre "$@") || { fail "no $1 '$2' on the screen"; return 1; }
  xdotool mousemove $at click 1
  sleep 0.3
}
# start_program COMMAND...: the program under test, its errors in $work/app.log, as
# $app, its main window as $main; the script ends when no window comes.
start_program() {
  "$@" 2>"$work/app.log" &
  app=$!
  waitfor 15 haswindow '^Quillmark$' || { echo "FAIL: no main window"; cat "$work/app.log"; exit 1; }
  main=$(windowof '^Quillmark$')
}
# finish NAME [FILE]: the script's verdict; after a failure its log, FILE byte by byte
# and where the screenshots are.
finish() {
  if [ "$failures" -ne 0 ]; then
    cat "$work/app.log"
    [ -n "$2" ] && od -c "$2" | head -n 20
    echo "screenshots in $shots"
    exit 1
  fi
  echo "$1: $passed checks passed"
}
# key KEY...: presses the keys one by one, giving the window time to follow.
key() {
  for k in "$@"; do
    xdotool key "$k"
    sleep 0.3
  done
}
# dialog TITLE SHOT: waits for the window TITLE (a regular expression) and takes the
# screenshot SHOT of it.
dialog() {
  if waitfor 10 haswindow "$1"; then
    sleep 0.4
    shot "$2"
  else
    fail "the dialog $1 opens"
    return 1
  fi
}
double_click_on() {  # double_click_on ROLE NAME [WITHIN], like click_on
  at=$(atspi centre "$@") || { fail "no $1 '$2' on the screen"; return 1; }
  xdotool mousemove $at click --repeat 2 --delay 80 1
  sleep 0.3
}
# holds NAME TEXT: the text object NAME holds TEXT alone.
holds() { [ "$(atspi value "$1")" = "$2" ]; }
# fill FIELD TEXT: the field that has the focus, FIELD naming it over AT-SPI, emptied
# and given the text, which it then holds alone.
fill() {
  xdotool key ctrl+a BackSpace
  waitfor 2 holds "$1" "" && typein "$1" "$2" && holds "$1" "$2"
}
