#!/bin/sh
# Key assignment in a real window: the shipped key file beside the program and in an
# installation; the dialog opened from the Settings menu
# and read over AT-SPI; Ctrl+S given to 上書き保存 with the keyboard alone and F2 to
# 新規作成 with the mouse; OK; then both keys used in the window, and the File menu
# showing them. Screenshots in BIN_DIR/../e2e-screens/key_assignment.
# Usage: key_assignment.sh BIN_DIR (QUILLMARK_HOME and XDG_CONFIG_HOME set to empty folders)
. "$(dirname "$0")/lib/common.sh"
bin=${1:?bin dir}
home=${QUILLMARK_HOME:?}
work=$(mktemp -d "${TMPDIR:-/tmp}/qmkeys.XXXXXX") || exit 1
shots="$bin/../e2e-screens/key_assignment"
rm -rf "$shots" && mkdir -p "$shots"
trap cleanup EXIT

check "the build puts the key file beside the program" test -f "$bin/Default.key"
if cmake --install "$bin/.." --prefix "$work/prefix" >"$work/install.log" 2>&1; then
  check "the installation has the shipped keys" same "$work/prefix/share/quillmark/Default.key" "$assets/Default.key"
else
  fail "cmake --install"
  cat "$work/install.log"
fi

docs="$work/site"
mkdir -p "$docs"
printf '<p>\202\261\202\361\202\311\202\277\202\315</p>\015\012' >"$docs/a.html"  # <p>こんにちは</p>
{ printf 'x'; cat "$docs/a.html"; } >"$work/want"

start_xvfb
start_atspi
start_program "$bin/quillmark" "$docs/a.html"
check "a program folder without a key file gets an empty one" waitfor 5 test -f "$home/Default.key" -a ! -s "$home/Default.key"
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 450)) $((Y + 300)) click 1
sleep 0.3

# 設定(&S) > ｷｰ割り当て(&K)...
menu alt+s k
if ! waitfor 10 haswindow 'キー割り当て'; then
  fail "no key assignment dialog"
  cat "$work/app.log"
  exit 1
fi
waitfor 10 atspi centre "list" "動作" >/dev/null || fail "the dialog is not readable over AT-SPI"
sleep 0.3
shot 01-opened
atspi list "list" | cut -f1 >"$work/lists"
check "the lists are named by their labels" test "$(tr '\n' ' ' <"$work/lists")" = "動作 キー "
atspi list "check box" | cut -f1 >"$work/boxes"
check "the modifier boxes by their captions" test "$(tr '\n' ' ' <"$work/boxes")" = "Shift Ctrl Alt "

# With the keyboard: 動作(&M), down to 上書き保存 (the fifth command), Ctrl(&C),
# キー(&K), down to Ctrl+S (the nineteenth key).
xdotool key alt+m
for i in 1 2 3 4; do xdotool key Down; done
xdotool key alt+c
sleep 0.2
xdotool key alt+k
for i in $(seq 19); do xdotool key Down; done
sleep 0.3
shot 02-keyboard

# With the mouse: 新規作成, the Ctrl box cleared, F2.
click_on "list item" "新規作成" "動作"
click_on "check box" "Ctrl"
click_on "list item" "F2" "キー"
shot 03-mouse
click_on "push button" "OK"
check "OK closes the dialog" waitfor 5 nowindow 'キー割り当て'
# 新規作成=113 and 上書き保存=16467 in Shift_JIS, CR LF.
printf '\220V\213K\215\354\220\254=113\015\012\217\343\217\221\202\253\225\333\221\266=16467\015\012' >"$work/keys.want"
check "the key file holds both, in the order of the commands" same "$home/Default.key" "$work/keys.want"

# The keys in the window: text typed, Ctrl+S saves it; F2 opens a new document.
xdotool windowfocus "$main" 2>/dev/null
xdotool mousemove $((X + 450)) $((Y + 300)) click 1
sleep 0.2
xdotool key ctrl+Home
xdotool type --delay 20 'x'
xdotool key ctrl+s
check "Ctrl+S saves the document" waitfor 10 same "$docs/a.html" "$work/want"
tabs() { atspi list "page tab" "文書" | wc -l; }
tabs_are() { test "$(tabs)" -eq "$1"; }  # counted again at every try
before=$(tabs)
xdotool key F2
check "F2 opens a new document" waitfor 5 tabs_are $((before + 1))
menu alt+f
sleep 0.3
shot 04-file-menu
xdotool key Escape
sleep 0.2

menu alt+f x
check_exit

finish "key assignment" "$home/Default.key"
