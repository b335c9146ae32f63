#!/bin/sh
# The Edit menu's conversions through the real window. A Japanese page is opened; a
# line is selected with the keyboard and turned to upper case from the menu, its
# half-width katakana widened, then two lines given <BR> before their line breaks. The
# saved file holds exactly the three rewrites (the two bytes of ヂ, whose second byte is
# "a", untouched); one undo takes back the last rewrite, two more the others, each
# checked on disk. Screenshots in BIN_DIR/../e2e-screens/text_commands.
# Usage: text_commands.sh BIN_DIR (XDG_CONFIG_HOME set to an empty folder)
. "$(dirname "$0")/lib/common.sh"
bin=${1:?bin dir}
: "${XDG_CONFIG_HOME:?}"
work=$(mktemp -d "${TMPDIR:-/tmp}/qmtext.XXXXXX") || exit 1
shots="$bin/../e2e-screens/text_commands"
rm -rf "$shots" && mkdir -p "$shots"
trap cleanup EXIT
QUILLMARK_HOME="$work/home/"
export QUILLMARK_HOME
mkdir -p "$work/home" "$work/site"

# The page and what each step leaves, in Shift_JIS with CR LF.
/usr/bin/python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
page = ['<html>', '<head><title>変換のテスト</title></head>', '<body>',
        '<p class=note>ヂアの表示とｶﾀｶﾅ</p>', '<p>一行目', '二行目</p>', '</body>', '</html>']
def save(name, lines):
    open(work + '/' + name, 'wb').write(('\r\n'.join(lines) + '\r\n').encode('cp932'))
save('site/page.html', page)
save('original', page)
page[3] = '<P CLASS=NOTE>ヂアの表示とｶﾀｶﾅ</P>'
save('upper', page)
page[3] = '<P CLASS=NOTE>ヂアの表示とカタカナ</P>'
save('kana', page)
page[4:6] = ['<p>一行目<BR>', '二行目</p><BR>']
save('br', page)
PY

start_xvfb
start_atspi
start_program "$bin/quillmark" "$work/site/page.html"
waitfor 15 atspi char page.html 0 >/dev/null || fail "the text is not on the screen"
at=$(atspi char page.html 0)
xdotool mousemove $at click 1
sleep 0.3

# The fourth line, selected from its start to its end.
select_line() {
  xdotool key ctrl+Home
  for _ in 1 2 3; do xdotool key Down; done
  xdotool key Home shift+End
  sleep 0.2
}
save_is() {  # save_is FILE: saved, the page holds FILE's bytes
  menu alt+f s  # ﾌｧｲﾙ(&F) > 上書き保存(&S)
  waitfor 10 same "$work/site/page.html" "$work/$1"
}

select_line
shot text-line-selected
menu alt+e v  # 編集(&E) > 変換(&V)
sleep 0.3
shot text-conversion-menu
xdotool key u  # 小文字を大文字に(&U)
sleep 0.3
shot text-upper-case
check "upper case changes the line's letters and nothing of its double-byte characters" save_is upper

# 半角ｶﾅを全角ｶﾅに, the third item, by the arrow keys (its access key is shared).
select_line
menu alt+e v Down Down Return
check "the half-width katakana become full-width" save_is kana

# The fifth and sixth lines with their line breaks.
xdotool key Down Home shift+Down shift+Down
sleep 0.2
menu alt+e v b  # 改行を<BR>に(&B)
sleep 0.3
shot text-line-breaks
check "each line break of the selection gets a <BR>" save_is br

xdotool key ctrl+z
sleep 0.3
check "one undo takes back the last conversion" save_is kana
xdotool key ctrl+z
sleep 0.3
xdotool key ctrl+z
sleep 0.3
shot text-undone
check "two more give the page back byte for byte" save_is original

menu alt+f x
check_exit

finish text_commands "$work/site/page.html"
