#!/bin/sh
# A user makes the editor their own and restarts it. With the shipped key file, the key
# dialog gives 上書き保存 F12 instead of Ctrl+S; the tools dialog registers a small
# program with arguments under a Japanese title, started from ﾂｰﾙ; 全般の設定 changes
# the tag colour through the colour dialog and ﾌｫﾝﾄの設定 picks another font and size.
# File > Exit, the key file and the settings file are checked on disk, and the program
# starts again: F12 saves and Ctrl+S no longer does, the tool is in its menu and starts,
# the tags are drawn in the new colour and the text is in the chosen font, and a second
# exit keeps it all.
# Usage: journey_settings_restart.sh BIN_DIR [SHOTS_DIR] (QUILLMARK_HOME and
# XDG_CONFIG_HOME set to empty folders); the screenshots stay in SHOTS_DIR, or in
# $E2E_SHOTS, and are removed with the work folder otherwise.
. "$(dirname "$0")/lib/common.sh"
bin=${1:?bin dir}
home=${QUILLMARK_HOME:?}
config=${XDG_CONFIG_HOME:?}
work=$(mktemp -d "${TMPDIR:-/tmp}/qmjourney3.XXXXXX") || exit 1
trap cleanup EXIT
shots_in "$2"
ini="$config/Ardenvale/Quillmark.ini"

cp "$assets/Default.key" "$home/Default.key"
# The shipped keys with 上書き保存=16467 (Ctrl+S) become 上書き保存=123 (F12).
LC_ALL=C sed 's/^\(\x8f\xe3\x8f\x91\x82\xab\x95\xdb\x91\xb6\)=16467\r$/\1=123\r/' \
  "$assets/Default.key" >"$work/keys.want"
check "the expected key file differs from the shipped one" sh -c "! cmp -s '$work/keys.want' '$assets/Default.key'"

# The tool writes each of its arguments on a line of its own.
mkdir -p "$work/bin" "$work/site"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s/ran"\n' "$work" >"$work/bin/record.sh"
chmod +x "$work/bin/record.sh"
printf '一\ntwo words\n--to=頁\n' >"$work/ran.want"

# The page, in Shift_JIS with CR LF.
page="$work/site/日記.html"
/usr/bin/python3 - "$page" <<'EOF'
import sys
lines = ['<html>', '<head><title>今日の記録</title></head>', '<body>']
lines += ['<h2 align="left">見出し</h2><p>本文は<b>太字</b>と<i>斜体</i>です。</p>'] * 10
lines += ['</body>', '</html>']
open(sys.argv[1], 'wb').write(('\r\n'.join(lines) + '\r\n').encode('cp932'))
EOF
cp "$page" "$work/page.orig"
# What F12 saves: one character typed at the top, and then two more.
{ printf 'x'; cat "$work/page.orig"; } >"$work/saved1.want"
{ printf 'xyz'; cat "$work/page.orig"; } >"$work/saved2.want"

# The colour the tags take: #C00060 is stored with red in the low byte.
colour=C00060
stored=$((0x60 * 65536 + 0xC0))
# The tags' own colour until then (blue), which no other part of the page has.
shipped=0000FF

# click_main: a click into the document, which makes the main window active where
# there is no window manager.
click_main() {
  eval "$(xdotool getwindowgeometry --shell "$main")"
  xdotool mousemove $((X + 450)) $((Y + 300)) click 1
  sleep 0.3
}
readable() { atspi value 日記.html >/dev/null; }
starts_with() { atspi value 日記.html | head -n 1 | grep -q "^$1"; }
# The text attributes, over AT-SPI, of the "h" of the first <html>.
tag_attributes() { atspi attributes 日記.html 1 >"$work/attributes"; }
has_attribute() { grep -qx "$1" "$work/attributes"; }
# looks SHOT COLOUR OTHER RGB FAMILY POINTS: the page as it is drawn, in the picture
# SHOT of the document, with its tags in #COLOUR and none in #OTHER, and as a screen
# reader reads it, the first tag in the colour RGB and the font FAMILY at POINTS.
looks() {
  document_shot "$1"
  check "$1: the tags are drawn in #$2" test "$(pixels "$2" "$1")" -gt 50
  check "$1: none in #$3" test "$(pixels "$3" "$1")" -eq 0
  check "$1: the text attributes are readable over AT-SPI" waitfor 5 tag_attributes
  check "$1: a tag reads in $4" has_attribute "fg-color:$4"
  check "$1: in $5" has_attribute "family-name:$5"
  check "$1: at $6 points" has_attribute "size:$6"
}

start_xvfb
start_atspi
start_program "$bin/quillmark" "$page"
waitfor 10 readable || fail "the page is readable over AT-SPI"
click_main
shot 00-opened
looks 00-document "$shipped" "$colour" 0,0,255 IPAGothic 11

key_chosen() { [ "$(atspi selected "list item" "キー")" = "$1" ]; }
# 設定(&S) > ｷｰ割り当て(&K)...: 上書き保存 shows Ctrl+S; the Ctrl box cleared and F12
# typed into the key list, which goes to it.
menu alt+s k
if dialog 'キー割り当て' 01-keys-opened; then
  waitfor 10 showing "list item" "上書き保存" "動作"
  click_on "list item" "上書き保存" "動作"
  shot 02-keys-save-chosen
  check "上書き保存 starts on Ctrl+S" test "$(atspi selected "list item" "キー")" = "Ctrl+S"
  click_on "check box" "Ctrl"
  # The key list finds what is typed into it quickly enough; typed again if it was not.
  for try in 1 2 3; do
    xdotool key alt+k
    xdotool type --delay 30 F12
    waitfor 2 key_chosen F12 && break
  done
  check "F12 is chosen" key_chosen F12
  shot 03-keys-f12
  click_on "push button" "OK"
  check "OK closes the key dialog" waitfor 5 nowindow 'キー割り当て'
fi
check "the key file holds F12 for 上書き保存 and the other shipped keys" same "$home/Default.key" "$work/keys.want"

# ﾂｰﾙ(&L) > 外部ﾂｰﾙ編集(&E)..., 追加(&A)...: a Japanese title, and a command line with a
# quoted argument and Japanese ones.
click_main
menu alt+l e
if dialog '^外部ﾂｰﾙ編集$' 04-tools-opened; then
  key alt+a
  if dialog '^外部ﾂｰﾙ登録$' 05-tool-entry-empty; then
    check "the title is typed" typein "タイトル(T)" "記録"
    key Tab
    xdotool type --delay 10 "$work/bin/record.sh "
    check "the command line is typed" typein "ﾌﾟﾛｸﾞﾗﾑ(P)" '一 "two words" --to=頁'
    shot 06-tool-entry
    click_on "push button" "OK" "外部ﾂｰﾙ登録"
    check "the entry dialog closes" waitfor 5 nowindow '^外部ﾂｰﾙ登録$'
  fi
  shot 07-tools-entered
  click_on "push button" "OK" "外部ﾂｰﾙ編集"
  check "the tools dialog closes" waitfor 5 nowindow '^外部ﾂｰﾙ編集$'
fi
# run_tool SHOT: ﾂｰﾙ(&L), whose first item is the tool, started; its arguments checked.
run_tool() {
  rm -f "$work/ran"
  menu alt+l
  shot "$1"
  check "the tools menu shows the tool" waitfor 5 showing "menu item" "記録"
  key Return
  check "the tool ran with its arguments, one by one" waitfor 10 same "$work/ran" "$work/ran.want"
}
run_tool 08-tools-menu

# 設定(&S) > 全般の設定(&S)..., 強調色: the tag colour through the colour dialog; OK.
click_main
menu alt+s s
if dialog '^全般の設定$' 09-settings-opened; then
  click_on "page tab" " 強調色 "
  pick_colour "タグの強調色の変更" "#$colour" 10-colour-dialog
  sleep 0.3
  shot 11-emphasis-changed
  click_on "push button" "OK" "全般の設定"
  check "OK closes the settings dialog" waitfor 5 nowindow '^全般の設定$'
fi
sleep 0.5
looks 12-document-recoloured "$colour" "$shipped" 192,0,96 IPAGothic 11

# 設定(&S) > ﾌｫﾝﾄの設定(&F)...: IPAPGothic at 16 points, picked with the mouse.
click_main
before=$(windows)
menu alt+s f
if waitfor 10 morewindows "$before"; then
  sleep 0.8
  shot 13-font-dialog
  atspi list "list" | cut -f1 >"$work/lists"
  check "the font dialog's lists are named by their labels" test "$(tr '\n' ' ' <"$work/lists")" = "フォント(F) フォントスタイル(Y) サイズ(S) "
  click_on "list item" "IPAPGothic" "フォント(F)"
  click_on "list item" "16" "サイズ(S)"
  check "IPAPGothic is chosen" test "$(atspi selected "list item" "フォント(F)")" = IPAPGothic
  check "at 16 points" test "$(atspi selected "list item" "サイズ(S)")" = 16
  shot 14-font-chosen
  click_on "push button" "OK"
  check "the font dialog closes" waitfor 5 nomorewindows "$before"
else
  fail "the font dialog opens"
fi
sleep 0.5
looks 15-document-font "$colour" "$shipped" 192,0,96 IPAPGothic 16

# The settings as the program leaves them on File > Exit.
click_main
menu alt+f x
check_exit
cp "$ini" "$work/ini.first"
cp "$home/Default.key" "$work/keys.first"
check "the key file is kept" same "$work/keys.first" "$work/keys.want"
stored_settings() {  # stored_settings INI: the settings this journey made, as stored
  check "the tag colour is stored" grep -qx "TagColor=$stored" "$1"
  check "the font is stored" grep -qx "FontName=IPAPGothic" "$1"
  check "with its size" grep -qx "FontSize=16" "$1"
  check "the tool's title is stored" grep -qx "Title00=記録" "$1"
  check "with its command line" grep -qx "Path00=$work/bin/record.sh 一 \"two words\" --to=頁" "$1"
}
stored_settings "$work/ini.first"

# The program again, on the same page.
start_program "$bin/quillmark" "$page"
check "the page is there again" waitfor 10 readable
click_main
shot 16-restarted
looks 16-document "$colour" "$shipped" 192,0,96 IPAPGothic 16

# F12 saves; Ctrl+S saves no longer.
xdotool key ctrl+Home
xdotool type --delay 20 'x'
xdotool key F12
check "F12 saves the page" waitfor 10 same "$page" "$work/saved1.want"
# Ctrl+S and then a character: once the character is in, Ctrl+S has been handled.
xdotool type --delay 20 'y'
xdotool key ctrl+s
xdotool type --delay 20 'z'
check "the characters are typed" waitfor 10 starts_with 'xyz<html>'
check "Ctrl+S leaves it unsaved" same "$page" "$work/saved1.want"
xdotool key F12
check "F12 saves it again" waitfor 10 same "$page" "$work/saved2.want"
menu alt+f
sleep 0.3
shot 17-file-menu
xdotool key Escape
sleep 0.2

run_tool 18-tools-menu-again

click_main
menu alt+f x
check_exit
check "the key file survives the second run" same "$home/Default.key" "$work/keys.want"
stored_settings "$ini"

finish "settings across a restart" "$home/Default.key"
