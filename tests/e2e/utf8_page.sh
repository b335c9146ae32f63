#!/bin/sh
# A UTF-8 page in a real window: opened from the command line, shown as Japanese, kanji
# typed at its end, closed with the save question answered Yes; the file on disk must
# be valid UTF-8 holding the page and exactly the typed text, in the page's own form
# (no byte order mark, LF line ends). A page with an emoji is refused with a message
# and no document. Screenshots go to BIN_DIR/../e2e-screens/utf8_page.
# Usage: utf8_page.sh BIN_DIR (QUILLMARK_HOME and XDG_CONFIG_HOME set to empty folders)
. "$(dirname "$0")/lib/common.sh"
bin=${1:?bin dir}
work=$(mktemp -d "${TMPDIR:-/tmp}/qmutf8.XXXXXX") || exit 1
shots="$bin/../e2e-screens/utf8_page"
rm -rf "$shots" && mkdir -p "$shots"
trap cleanup EXIT

page="$work/ページ.html"
# <p>日本語のページ〜ｶﾞ</p>, with the JIS wave dash that input methods give.
printf '<html>\n<body>\n<p>\346\227\245\346\234\254\350\252\236\343\201\256\343\203\232\343\203\274\343\202\270\343\200\234\357\275\266\357\276\236</p>\n</body>\n</html>\n' > "$page"
# The same, then the typed line: <p>漢字</p>.
cp "$page" "$work/want"
printf '<p>\346\274\242\345\255\227</p>\n' >> "$work/want"
printf '<p>ok</p>\n<p>\360\237\230\200</p>\n' > "$work/emoji.html"
cp "$work/emoji.html" "$work/emoji.orig"

start_xvfb
start_atspi

"$bin/quillmark" "$work/emoji.html" "$page" 2>"$work/app.log" &
app=$!
# The emoji page is refused before any document is made for it.
if waitfor 15 haswindow '^ｴﾗｰ$'; then
  sleep 0.3
  shot 01-emoji-refused
  xdotool key Return
  check "the message closes" waitfor 5 nowindow '^ｴﾗｰ$'
else
  fail "no message for the emoji page"
fi
waitfor 15 haswindow '^Quillmark$' || { echo "FAIL: no main window"; cat "$work/app.log"; exit 1; }
main=$(windowof '^Quillmark$')
waitfor 15 atspi selection ページ.html >/dev/null || fail "the document's text is not readable over AT-SPI"
# The caret after the last character, counted in UTF-16 units as AT-SPI counts it.
caret_at_end() {
  n=$(atspi value ページ.html | head -c -1 | iconv -f UTF-8 -t UTF-16LE | wc -c)
  [ "$(atspi selection ページ.html)" = "$((n / 2)) $((n / 2))" ]
}
sleep 0.5
shot 02-opened

eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 450)) $((Y + 300)) click 1
sleep 0.3
xdotool key ctrl+End
check "the caret goes to the end" waitfor 5 caret_at_end
check "the kanji are typed" typein ページ.html '<p>漢字</p>'
shot 03-typed

xdotool windowfocus "$main" 2>/dev/null
menu alt+f c
if waitfor 10 haswindow '確認'; then
  sleep 0.3
  xdotool key Return
  check "the question closes" waitfor 5 nowindow '確認'
  check "Yes saves the page in its own form" waitfor 10 same "$page" "$work/want"
else
  fail "no question on closing the edited page"
fi
sleep 0.3
shot 04-saved
xdotool windowfocus "$main" 2>/dev/null
menu alt+f x
check_exit

check "the saved page is valid UTF-8" iconv -f UTF-8 -t UTF-16 "$page" -o /dev/null
check "it holds the page and exactly the typed text" same "$page" "$work/want"
check "the emoji page is untouched" same "$work/emoji.html" "$work/emoji.orig"
check "only the UTF-8 page became a document" [ "$(grep -c 'emoji' "${XDG_CONFIG_HOME:?}/Ardenvale/Quillmark.ini")" -eq 0 ]

if [ "$failures" -ne 0 ]; then
  cat "$work/app.log"
  od -c "$page" | tail -5
  echo "screenshots in $shots"
  exit 1
fi
echo "utf8_page: all checks passed"
