#!/bin/sh
# The attribute inspector through the real window. The test's own tag file defines a
# table cell (a no-value, a list, a colour and a text row) and a link. A Japanese page
# is opened and its cell's tag clicked; the grid is read over
# AT-SPI, as a screen reader reads it; a value is changed in its row editor and written
# back with Enter; the page is saved and the file holds the rewritten tag; one undo and
# a save give back the file as it was, byte for byte. Screenshots of the inspector in
# BIN_DIR/../e2e-screens/inspector.
# Usage: inspector.sh BIN_DIR (XDG_CONFIG_HOME set to an empty folder)
. "$(dirname "$0")/lib/common.sh"
bin=${1:?bin dir}
: "${XDG_CONFIG_HOME:?}"
work=$(mktemp -d "${TMPDIR:-/tmp}/qminspector.XXXXXX") || exit 1
shots="$bin/../e2e-screens/inspector"
rm -rf "$shots" && mkdir -p "$shots"
trap cleanup EXIT
QUILLMARK_HOME="$work/home/"
export QUILLMARK_HOME
mkdir -p "$work/home" "$work/site"

# The tag file and the page, in Shift_JIS with CR LF.
/usr/bin/python3 - "$work" <<'EOF'
import sys
work = sys.argv[1]
def tag(name, elem, hint, cols):
    lines = ['//Tag//', name, '0', '<%s>' % elem, elem, '<%s>|</%s>' % (elem, elem), '0', '',
             hint, '', str(len(cols))]
    for c in cols:
        lines += ['//TagCol//'] + list(c) + ['//EndTagCol//']
    return lines + ['//EndTag//']
out = ['Version 1.13', '//Page//', '表', '1']
out += tag('表のセル', 'TD', 'セルの属性', [
    ('NOWRAP', '4', '0', '折り返さない', ''),
    ('ALIGN', '1', '0', '横の位置', 'left|center|right'),
    ('BGCOLOR', '3', '0', '背景の色', ''),
    ('WIDTH', '0', '1', '幅', '')])
out += ['//EndPage//', '//Page//', 'リンク', '1']
out += tag('リンク', 'A', 'リンク先へ', [('HREF', '2', '0', 'リンク先', ''), ('TARGET', '1', '0', '表示先', '_blank|_top')])
out += ['//EndPage//']
def sjis(lines):
    return ('\r\n'.join(lines) + '\r\n').encode('cp932')
open(work + '/home/Quilmar.tag', 'wb').write(sjis(out))
page = ['<html>', '<body>', '<table>', '<tr><TD NOWRAP align=left BGCOLOR=Red>日本語のセル</TD></tr>',
        '</table>', '<a href="index.html">トップへ</a>', '</body>', '</html>']
open(work + '/site/page.html', 'wb').write(sjis(page))
open(work + '/want', 'wb').write(sjis(page).replace(b'align=left BGCOLOR=Red', b'align="center" BGCOLOR="Red"'))
EOF
cp "$work/site/page.html" "$work/original"

start_xvfb
start_atspi
start_program "$bin/quillmark" "$work/site/page.html"
waitfor 15 atspi centre "table" "属性の一覧" >/dev/null || fail "the grid is not readable over AT-SPI"

# A click into the cell's tag, on the N of NOWRAP (the 34th character, line breaks
# counting two), where AT-SPI shows it.
eval "$(xdotool getwindowgeometry --shell "$main")"
at=$(atspi char page.html 33) || fail "the text's characters are not on the screen"
xdotool mousemove $at click 1
sleep 0.5

cells() { atspi list "table cell" "属性の一覧" | cut -f1 | tr '\n' '|'; }
grid_is() { [ "$(cells)" = "$1" ]; }
editor_is() { [ "$(atspi list "combo box" 属性インスペクタ)" = "$1" ]; }
check "the grid shows the cell's rows and values" \
  waitfor 5 grid_is " NOWRAP|True| ALIGN|left| BGCOLOR|Red| WIDTH||"
grid_is " NOWRAP|True| ALIGN|left| BGCOLOR|Red| WIDTH||" || echo "grid: $(cells)"
check "the header names the tag, described by its hint" \
  test -n "$(atspi list label 属性インスペクタ | grep -x "$(printf '表のセル\tセルの属性')")"
check "the shown row editor is named by its attribute, described by its hint" \
  editor_is "$(printf 'NOWRAP\t折り返さない')"
shot inspector-no-value-row

# The ALIGN row: a click on its value, the new value typed, Enter.
click_on "table cell" "left" "属性の一覧"
check "its row editor comes up, named ALIGN" waitfor 5 editor_is "$(printf 'ALIGN\t横の位置')"
xdotool key alt+Down
sleep 0.5
shot inspector-list-row
xdotool key Escape
sleep 0.2
xdotool key ctrl+a
xdotool type center
xdotool key Return
sleep 0.5
shot inspector-rewritten

# The colour row, for the screenshot: its list of colour names.
click_on "table cell" "Red" "属性の一覧"
xdotool key alt+Down
sleep 0.5
shot inspector-colour-row
xdotool key Escape
sleep 0.2

menu alt+f s  # ﾌｧｲﾙ(&F) > 上書き保存(&S)
check "the saved file holds the rewritten tag" waitfor 10 same "$work/site/page.html" "$work/want"

# Back in the text, one undo gives the old tag back.
xdotool mousemove $((X + 450)) $((Y + 400)) click 1
sleep 0.3
xdotool key ctrl+z
sleep 0.3
menu alt+f s
check "one undo restores the old tag exactly" waitfor 10 same "$work/site/page.html" "$work/original"
shot inspector-undone

menu alt+f x
check_exit

finish inspector "$work/site/page.html"
