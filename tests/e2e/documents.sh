#!/bin/sh
# Documents in a real window: the editor starts with a Shift_JIS and an EUC file named on
# the command line, the EUC one is edited, saved converted to JIS through File > 漢字ｺｰﾄﾞ
# の変換 > JISに変換して保存, then closed with the save question answered Yes; the files
# on disk are checked byte for byte. Screenshots of each step go to
# BIN_DIR/../e2e-screens/documents.
# Usage: documents.sh BIN_DIR (QUILLMARK_HOME and XDG_CONFIG_HOME set to empty folders)
. "$(dirname "$0")/lib/common.sh"
bin=${1:?bin dir}
home=${QUILLMARK_HOME:?}
config=${XDG_CONFIG_HOME:?}
work=$(mktemp -d "${TMPDIR:-/tmp}/qmdocs.XXXXXX") || exit 1
shots="$bin/../e2e-screens/documents"
rm -rf "$shots" && mkdir -p "$shots"
trap cleanup EXIT

docs="$work/site"
mkdir -p "$docs"
# 案内.html in Shift_JIS with CR LF, 日記.html in EUC with LF.
printf '<html>\015\012<head><title>\210\304\223\340</title></head>\015\012<body>\015\012<p>\202\346\202\244\202\261\202\273\201B\202\261\202\261\202\315\210\304\223\340\202\314\203y\201[\203W\202\305\202\267\201B</p>\015\012</body>\015\012</html>\015\012' > "$docs/案内.html"
printf '<html>\012<body>\012<p>\272\243\306\374\244\316\306\374\265\255\241\243\300\262\244\354\241\243</p>\012</body>\012</html>\012' > "$docs/日記.html"
cp "$docs/案内.html" "$work/sjis.orig"
# What the edited EUC document becomes: in JIS, and in EUC again, with LF line ends.
printf '<html>\012<body>\012<p>\033$B:#F|$NF|5-!#@2$l!#\033(B</p>\012</body>\012</html>\012<p>edited</p>\012' > "$work/jis.want"
printf '<html>\012<body>\012<p>\272\243\306\374\244\316\306\374\265\255\241\243\300\262\244\354\241\243</p>\012</body>\012</html>\012<p>edited</p>\012' > "$work/euc.want"

start_xvfb

"$bin/quillmark" "$docs/案内.html" "$docs/日記.html" 2>"$work/app.log" &
app=$!
waitfor 15 haswindow '^Quillmark$' || { echo "FAIL: no main window"; cat "$work/app.log"; exit 1; }
main=$(windowof '^Quillmark$')
sleep 0.5
shot 01-started

# Without a window manager the window becomes active by a click on it; the click in the
# editor of the active tab, 日記.html, then Ctrl+End to its end and some typing.
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 450)) $((Y + 300)) click 1
sleep 0.3
xdotool key ctrl+End
xdotool type --delay 20 '<p>edited</p>'
sleep 0.3
shot 02-edited

# File > 漢字ｺｰﾄﾞの変換(&E) (the second &E of the menu, which opens its submenu) >
# JISに変換して保存(&J)...
menu alt+f e e j
save_as 03-save-dialog "$docs/converted.html"
sleep 0.3
shot 04-converted

# File > 閉じる(&C): the document is modified, so its closing asks; Enter answers Yes.
# The file dialog gave the activation back: its menu letters need no click first.
menu alt+f c
if waitfor 10 haswindow '確認'; then
  sleep 0.3
  shot 05-close-question
  xdotool key Return
  check "the question closes" waitfor 5 nowindow '確認'
  check "Yes saves the EUC document in EUC" waitfor 10 same "$docs/日記.html" "$work/euc.want"
else
  fail "no question on closing a modified document"
fi
sleep 0.3
shot 06-closed

# File > 終了(&X): the remaining document is not modified, so nothing is asked.
menu alt+f x
check_exit

check "the JIS copy, LF line ends" same "$docs/converted.html" "$work/jis.want"
check "the EUC document, saved in EUC with LF line ends" same "$docs/日記.html" "$work/euc.want"
check "the Shift_JIS document is untouched" same "$docs/案内.html" "$work/sjis.orig"
ini="$config/Ardenvale/Quillmark.ini"
check "the converted copy is first in the history" grep -q "^File00=$docs/converted.html" "$ini"
check "the opened files follow it" grep -q "^File01=$docs/日記.html" "$ini"

if [ "$failures" -ne 0 ]; then
  cat "$work/app.log"
  echo "screenshots in $shots"
  exit 1
fi
echo "documents: all checks passed"
