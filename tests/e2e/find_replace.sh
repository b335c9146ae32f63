#!/bin/sh
# Find, find next and replace all through the real window, with the shipped keys. A
# Japanese page is opened; Edit > Find finds a word, F3 the next one, and past the last
# the not-found message comes; Edit > Replace replaces every further match after one
# question; the saved file holds the replacements. The dialogs are read over AT-SPI.
# Screenshots in BIN_DIR/../e2e-screens/find_replace.
# Usage: find_replace.sh BIN_DIR (XDG_CONFIG_HOME set to an empty folder)
. "$(dirname "$0")/lib/common.sh"
bin=${1:?bin dir}
: "${XDG_CONFIG_HOME:?}"
work=$(mktemp -d "${TMPDIR:-/tmp}/qmfind.XXXXXX") || exit 1
shots="$bin/../e2e-screens/find_replace"
rm -rf "$shots" && mkdir -p "$shots"
trap cleanup EXIT
QUILLMARK_HOME="$work/home/"
export QUILLMARK_HOME
mkdir -p "$work/home" "$work/site"
cp "$assets/Default.key" "$work/home/Default.key"

/usr/bin/python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
page = ['<html>', '<body>', '<p>日本語の本と日本語の辞書</p>', '<p>本日は晴天なり。日本語</p>', '</body>', '</html>']
text = '\r\n'.join(page) + '\r\n'
open(work + '/site/page.html', 'wb').write(text.encode('cp932'))
open(work + '/want', 'wb').write(text.replace('日本語', 'にほんご').encode('cp932'))
# Where each 日本語 starts, in characters with line breaks counting two (UTF-16 units).
chars = text.replace('\r\n', '\r\n')
at, starts = 0, []
while True:
    at = chars.find('日本語', at)
    if at < 0:
        break
    starts.append(at)
    at += 1
open(work + '/starts', 'w').write(' '.join(map(str, starts)))
PY
set -- $(cat "$work/starts")
first=$1 second=$2 third=$3

start_xvfb
start_atspi
start_program "$bin/quillmark" "$work/site/page.html"
waitfor 15 atspi selection page.html >/dev/null || fail "the document's text is not readable over AT-SPI"
selection_is() { [ "$(atspi selection page.html)" = "$1" ]; }
# A click into the text gives the window the focus (a message box that closes leaves
# it nowhere: Xvfb has no window manager); the caret goes back to the start.
at=$(atspi char page.html 2) || fail "the text's characters are not on the screen"
refocus() {
  xdotool mousemove $at click 1
  sleep 0.3
}
refocus
xdotool key ctrl+Home
check "the caret is at the start" waitfor 5 selection_is "0 0"

# Edit > Find: the dialog, its field named by its label.
menu alt+e f  # 編集(&E) > 検索(&F)...
check "the find dialog opens" waitfor 5 haswindow '^検索$'
check "its field is named by its label" \
  waitfor 5 atspi centre text "検索する文字列(N):" "検索"
check "the find text is typed" fill "検索する文字列(N):" 日本語
shot find-dialog
# The search starts one length past the caret (at 0): the first match is found.
xdotool key Return
check "Enter finds the first match" waitfor 5 selection_is "$first $((first + 3))"
check "and the dialog closes" waitfor 5 nowindow '^検索$'
shot found-first
xdotool key F3
check "F3 finds the next one" waitfor 5 selection_is "$second $((second + 3))"
xdotool key F3
check "and the next" waitfor 5 selection_is "$third $((third + 3))"
xdotool key F3
check "past the last comes the not-found message" waitfor 5 haswindow '^情報$'
shot not-found
xdotool key Return
sleep 0.3
check "the last match stays selected" selection_is "$third $((third + 3))"

# Edit > Replace, replace all from the top. The caret at 0 passes over nothing here:
# the page does not begin with the word.
refocus
xdotool key ctrl+Home
sleep 0.2
xdotool key ctrl+r  # 置換(&R)... (its R is also that of やり直し(&R) in the menu)
check "the replace dialog opens" waitfor 5 haswindow '^置換$'
check "its replacement field is named by its label" \
  waitfor 5 atspi centre text "置換後の文字列(P):" "置換"
click_on text "検索する文字列(N):" "置換"
check "the find text is typed" fill "検索する文字列(N):" 日本語
click_on text "置換後の文字列(P):" "置換"
check "the replacement is typed" fill "置換後の文字列(P):" にほんご
shot replace-dialog
click_on "push button" "すべて置換(A)" "置換"
check "replace all asks first" waitfor 5 haswindow '^確認$'
sleep 0.3
shot replace-question
xdotool key Return  # はい: Yes is the question's default
check "and ends with the not-found message" waitfor 5 haswindow '^情報$'
sleep 0.3
shot replace-not-found
xdotool key Return
sleep 0.3
refocus
menu alt+f s  # ﾌｧｲﾙ(&F) > 上書き保存(&S)
check "every match was replaced and saved" waitfor 10 same "$work/site/page.html" "$work/want"
shot replaced

menu alt+f x
check_exit

finish find_replace "$work/site/page.html"
