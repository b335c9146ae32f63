#!/bin/sh
# The general settings dialog and the font dialog through the real window. A Japanese
# page is open; 設定 > 全般の設定 shows its eight pages, each taken as a screenshot and
# its controls read over AT-SPI; on 強調色 the tag colour is changed through the real
# colour dialog, and on ﾌｧｲﾙ the backup folder is made through the folder chooser; OK
# recolours the open page (screenshots before and after) and stores both. 設定 > ﾌｫﾝﾄの設定 shows the font dialog with the IPA fonts, and
# choosing the font that stands in for the stored one keeps the stored name.
# Screenshots in BIN_DIR/../e2e-screens/general_settings.
# Usage: general_settings.sh BIN_DIR (XDG_CONFIG_HOME set to an empty folder)
. "$(dirname "$0")/lib/common.sh"
bin=${1:?bin dir}
config=${XDG_CONFIG_HOME:?}
work=$(mktemp -d "${TMPDIR:-/tmp}/qmsettings.XXXXXX") || exit 1
shots="$bin/../e2e-screens/general_settings"
rm -rf "$shots" && mkdir -p "$shots"
trap cleanup EXIT
QUILLMARK_HOME="$work/home/"
export QUILLMARK_HOME
mkdir -p "$work/home" "$work/site"
ini="$config/Ardenvale/Quillmark.ini"

# The page, in Shift_JIS with CR LF, with many tags so that their colour shows.
/usr/bin/python3 - "$work" <<'EOF'
import sys
lines = ['<html>', '<head><title>日本語のページ</title></head>', '<body bgcolor="white">']
lines += ['<p align="center"><b>強調色の確認</b> ― <a href="index.html">トップへ</a></p>'] * 12
lines += ['</body>', '</html>']
open(sys.argv[1] + '/site/page.html', 'wb').write(('\r\n'.join(lines) + '\r\n').encode('cp932'))
EOF

start_xvfb
start_atspi
start_program "$bin/quillmark" "$work/site/page.html"
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 450)) $((Y + 300)) click 1
sleep 0.5
shot 00-main
document_shot 00-document-before

# 設定(&S) > 全般の設定(&S)...: the eight pages, in order, by Ctrl+Tab.
menu alt+s s
if waitfor 10 haswindow '^全般の設定$'; then
  sleep 0.5
  i=1
  for page in browser reload file editor1 editor2 emphasis url other; do
    shot "0$i-page-$page"
    [ "$i" -lt 8 ] && key ctrl+Tab
    i=$((i + 1))
  done
  # Every page's tab, as a screen reader reads them.
  atspi list "page tab" "全般の設定" > "$work/tabs"
  check "the eight pages in order" test "$(cut -f1 "$work/tabs" | tr '\n' '|')" = \
    " ﾌﾞﾗｳｻﾞ | ﾘﾛｰﾄﾞ | ﾌｧｲﾙ | ｴﾃﾞｨﾀ 1| ｴﾃﾞｨﾀ 2| 強調色 | URL | その他 |"
  atspi list "text" "全般の設定" > "$work/fields"
  check "the number fields are named by their labels" grep -q '^ヒントが消えるまでの時間' "$work/fields"
  # 強調色: the tag colour, through the colour dialog.
  click_on "page tab" " 強調色 "
  pick_colour "タグの強調色の変更" '#00a000' 09-colour-dialog
  sleep 0.5
  shot 10-emphasis-changed
  # ﾌｧｲﾙ: backups into a folder that the folder chooser makes, once asked.
  click_on "page tab" " ﾌｧｲﾙ "
  click_on "check box" "バックアップファイルを作成する(B)"
  click_on "radio button" "特定のフォルダﾞにバックアップファイルを作成する(F)"
  before=$(windows)
  click_on "push button" "バックアップファイルを作成するフォルダの参照..."
  if waitfor 10 morewindows "$before"; then
    sleep 0.8
    xdotool type --delay 10 "$work/new bak"
    sleep 0.3
    shot 11-folder-chooser
    click_on "push button" "選択(C)"
    if waitfor 5 haswindow '^確認$'; then
      shot 12-folder-question
      key y
    else
      fail "a folder typed that is not there is asked about"
    fi
    check "the folder chooser makes the folder" waitfor 5 test -d "$work/new bak"
  else
    fail "the folder chooser opens"
  fi
  sleep 0.5
  shot 13-file-page
  click_on "push button" "OK" "全般の設定"
  check "OK closes the dialog" waitfor 5 nowindow '^全般の設定$'
else
  fail "the general settings dialog opens"
fi
sleep 0.8
document_shot 14-document-after
check "the new tag colour is stored (00A000, red in the low byte)" grep -q '^TagColor=40960$' "$ini"
check "the backup folder is stored" grep -q "^BackPath=$work/new bak\$" "$ini"
check "the open page is drawn in the new colour" sh -c "! cmp -s '$shots/00-document-before.png' '$shots/14-document-after.png'"

# 設定(&S) > ﾌｫﾝﾄの設定(&F)...: the font dialog starts on the stand-in of ＭＳ ゴシック.
# Without a window manager the window becomes active again by a click on it.
xdotool mousemove $((X + 450)) $((Y + 300)) click 1
sleep 0.3
before=$(windows)
menu alt+s f
if waitfor 10 morewindows "$before"; then
  sleep 0.8
  shot 15-font-dialog
  atspi list "list item" > "$work/fonts"
  check "the IPA Gothic fonts are offered" grep -q '^IPAGothic' "$work/fonts"
  check "with the proportional one" grep -q '^IPAPGothic' "$work/fonts"
  key Return
  check "the font dialog closes" waitfor 5 nomorewindows "$before"
else
  fail "the font dialog opens"
fi
check "the stored font name stays" grep -q '^FontName=ＭＳ ゴシック$' "$ini"
sleep 0.5
shot 16-after-font

finish general_settings
