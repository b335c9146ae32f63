#!/bin/sh
# Remakes the screenshots of the help pages (assets/help/*.png) from the real program in a
# virtual X server: the main window with a page open, and each window that has a help
# topic, cropped to the window and kept to 256 colours so the pages stay small.
# Usage: scripts/help_screenshots.sh [BIN_DIR [OUT_DIR]]  (defaults: build/bin, assets/help)
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tests/e2e/lib/common.sh" 2>/dev/null  # its own asset folder is the tests'
bin=$(cd "${1:-$root/build/bin}" && pwd) || exit 1
out=$(cd "${2:-$root/assets/help}" && pwd) || exit 1
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh)"; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/qmhelpshots.XXXXXX") || exit 1
trap cleanup EXIT
# A program folder and settings of its own, with the shipped tag set and key file.
QUILLMARK_HOME="$work/home/"
XDG_CONFIG_HOME="$work/config"
export QUILLMARK_HOME XDG_CONFIG_HOME
mkdir -p "$work/home" "$work/config"
cp -r "$root/assets/Quilmar.tag" "$root/assets/Image" "$root/assets/Default.key" "$work/home/"
# Settings as a user's might be, so that the lists show entries and no path is the
# script's own temporary folder.
mkdir -p "$work/config/Ardenvale"
cat >"$work/config/Ardenvale/Quillmark.ini" <<'INI'
[AppInfo]
Version=1.13
Top=100
left=100
Height=520
Width=760
PropWidth=164
TagFile=Quilmar.tag
KeyFile=Default.key
IEPath=/usr/bin/chromium
[Backup]
BackPath=/home/hanako/backup
[Tool]
Count=2
Title00=画像の編集
Path00=/usr/bin/gimp
Title01=ファイルの転送
Path01=/usr/bin/filezilla
[Templete]
Count=2
Name00=日記のページ
Path00=/home/hanako/templates/diary.html
Name01=表のページ
Path01=/home/hanako/templates/table.html
INI

# The keys one by one to the main window or the dialog in front of it (there is no
# window manager to give the focus back when a dialog closes).
key() {
  for k in "$@"; do
    xdotool key "$k"
    sleep 0.4
  done
}
# snap NAME TITLE: the window of that title (an extended regular expression), alone.
snap() {
  waitfor 10 haswindow "$2" || { fail "no window '$2'"; return 1; }
  sleep 0.6
  import -window "$(windowof "$2")" "png8:$out/$1.png" && echo "$out/$1.png"
}

/usr/bin/python3 - "$work/home/sample.html" <<'PY'
import sys
page = ['<HTML LANG="ja">', '<HEAD>', '<TITLE>はじめてのページ</TITLE>', '</HEAD>',
        '<BODY BGCOLOR="#FFFFFF">', '<H1>ようこそ</H1>',
        '<P>このページは <A HREF="about.html" TARGET="_blank">自己紹介</A> への入り口です。</P>',
        '<!-- 更新したら日付も直す -->', '<P><IMG SRC="photo.jpg" ALT="写真" WIDTH=120></P>',
        '</BODY>', '</HTML>']
open(sys.argv[1], 'wb').write(('\r\n'.join(page) + '\r\n').encode('cp932'))
PY

start_xvfb
start_program "$bin/quillmark" "$work/home/sample.html"
# A click into the link, so that the inspector shows its attributes.
xdotool mousemove --window "$main" 330 208 click 1
sleep 0.8
snap main '^Quillmark$'

key alt+e f
snap find '^検索$'
key Escape
xdotool windowfocus "$main"
key ctrl+r  # 置換 in the shipped key file: its menu letter R is also やり直し's
snap replace '^置換$'
key Escape
xdotool windowfocus "$main"

key alt+t e
if snap tag_edit '^タグ編集 - ページ$'; then
  # 本文 on the first page, fixed: the tag dialog, and its first attribute.
  key alt+t Home Down Down Down Down Down Down alt+e
  if snap tag_define '^タグ編集 - タグ$'; then
    xdotool mousemove --window "$(windowof '^タグ編集 - タグ$')" 60 122 click 1
    key alt+e
    snap tag_attribute '^タグ編集 - 属性$' && key Escape
    key Escape
  fi
  key Escape
fi
xdotool windowfocus "$main"

key alt+s k
# 新規作成 chosen, which shows its key.
if waitfor 10 haswindow '^キー割り当て$'; then
  sleep 0.4
  xdotool mousemove --window "$(windowof '^キー割り当て$')" 60 31 click 1
  snap key '^キー割り当て$' && key Escape
else
  fail "no key assignment dialog"
fi
xdotool windowfocus "$main"
# list NAME TITLE ENTRY-NAME ENTRY-TITLE: a list dialog with its first entry chosen, and
# its entry dialog fixing that entry.
list() {
  waitfor 10 haswindow "$2" || { fail "no window '$2'"; return 1; }
  sleep 0.4
  xdotool mousemove --window "$(windowof "$2")" 60 31 click 1
  snap "$1" "$2"
  key alt+e
  snap "$3" "$4" && key Escape
  key Escape
  xdotool windowfocus "$main"
}
key alt+l e
list tools '^外部ﾂｰﾙ編集$' tool_entry '^外部ﾂｰﾙ登録$'
key alt+s t
list templates '^ﾃﾝﾌﾟﾚｰﾄの編集$' template_entry '^ﾃﾝﾌﾟﾚｰﾄ登録$'
key alt+s s
if waitfor 10 haswindow '^全般の設定$'; then
  i=1
  for page in browser reload file editor1 editor2 emphasis url other; do
    snap "settings_$page" '^全般の設定$'
    [ "$i" -lt 8 ] && key ctrl+Tab
    i=$((i + 1))
  done
  key Escape
else
  fail "no settings dialog"
fi
[ "$failures" -eq 0 ] || { cat "$work/app.log"; exit 1; }
