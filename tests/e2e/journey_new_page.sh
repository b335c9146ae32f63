#!/bin/sh
# A new page, from start to finish, as a user makes it with the shipped tag set: a
# template registered through 設定 > ﾃﾝﾌﾟﾚｰﾄの編集 is chosen from ﾌｧｲﾙ > ﾃﾝﾌﾟﾚｰﾄ and named
# in the work folder; headings, a paragraph, a list, a link and an image come from the
# palette (its buttons found over AT-SPI), with Japanese text typed between; the
# inspector gives the heading a listed ALIGN, the body a BGCOLOR from the colour dialog,
# the link and the image their files from the file dialog and the image an ALT typed in;
# a find and a replace all go through their dialogs; the page is previewed in Chromium,
# which must be asked for its copy and show it; it is saved as EUC (設定 > 保存時の漢字ｺｰﾄﾞ),
# closed, reopened from the history, shown as EUC, and must be byte for byte the EUC form
# of the expected page, as must a save after the reopening without an edit.
# Skipped (exit 77) when Chromium is not installed and cannot be.
# Usage: journey_new_page.sh BIN_DIR [SHOTS_DIR] (XDG_CONFIG_HOME set to an empty folder;
# the screenshots are kept in SHOTS_DIR, or in $E2E_SHOTS)
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/browser.sh"
bin=${1:?bin dir}
config=${XDG_CONFIG_HOME:?}
need_chromium journey_new_page
work=$(mktemp -d "${TMPDIR:-/tmp}/qmjourney1.XXXXXX") || exit 1
trap 'stop_browser; cleanup' EXIT
shots_in "$2"
ini="$config/Ardenvale/Quillmark.ini"
# A program folder with what ships: the tag set, its pictures, the keys.
QUILLMARK_HOME="$work/home/"
export QUILLMARK_HOME
mkdir -p "$work/home" "$work/tpl" "$work/site"
cp -r "$assets/Quilmar.tag" "$assets/Default.key" "$assets/Image" "$work/home/"
wrap_chromium

# The template, in Shift_JIS with CR LF; the files the link and the image point to.
printf '<html>\r\n<head><title>旅の記録</title></head>\r\n<body>\r\n</body>\r\n</html>\r\n' |
  iconv -f UTF-8 -t SHIFT_JIS >"$work/tpl/travel.html"
cp "$work/tpl/travel.html" "$work/tpl.orig"
printf '<html><body>map</body></html>\n' >"$work/site/map.html"
convert -size 80x40 xc:orange "$work/site/photo.gif"
# The page as it must end, built here from its text: EUC, LF line ends.
page="$work/site/journey.html"
cat >"$work/want.txt" <<'EOF'
<html>
<head><title>旅の記録</title></head>
<body BGCOLOR="#FFFFCC">
<H1 ALIGN="center">旅の記録</H1>
<H2>奈良の旅</H2>
<P>奈良で古い町を歩きました。</P>
<UL>
<LI>清水寺
</UL>
<A HREF="map.html">地図</A>
<IMG SRC="photo.gif" ALT="写真">
</body>
</html>
EOF
iconv -f UTF-8 -t EUC-JP "$work/want.txt" >"$work/want.euc"

start_xvfb
start_atspi
start_program "$bin/quillmark"
eval "$(xdotool getwindowgeometry --shell "$main")"
# Without a window manager the window becomes active by a click on it.
since=$(date +%s)
step() { echo "$(($(date +%s) - since)) s: $1"; }
activate() {
  xdotool windowraise "$main"
  xdotool mousemove $((X + 450)) $((Y + 300)) click 1
  sleep 0.3
}
has() { atspi find journey.html "$1" >/dev/null; }
hasnot() { ! has "$1"; }
selection_is() { [ "$(atspi selection journey.html)" = "$1" ]; }
# The tab's hint: the file's name and the form it is saved in.
hint_is() { [ "$(atspi list "page tab" | grep '^journey\.html' | cut -f2)" = "$page 保存する形式: $1" ]; }
reads_back() { atspi value journey.html | head -c -1 | tr -d '\r' | cmp -s - "$work/want.txt"; }
activate

step 1
# 1. 設定(&S) > ﾃﾝﾌﾟﾚｰﾄの編集(&T), 追加(&A)...: a Japanese name, the template's path.
menu alt+s t
if dialog '^ﾃﾝﾌﾟﾚｰﾄの編集$' 01-template-list; then
  key alt+a
  if dialog '^ﾃﾝﾌﾟﾚｰﾄ登録$' 02-template-entry-empty; then
    check "the template's name is typed" typein "名前(N)" 旅行記
    key Tab
    xdotool type --delay 10 "$work/tpl/travel.html"
    sleep 0.3
    shot 03-template-entry
    key Tab Tab space
    check "the entry dialog closes" waitfor 5 nowindow '^ﾃﾝﾌﾟﾚｰﾄ登録$'
  fi
  key Tab space
  check "the templates dialog closes" waitfor 5 nowindow '^ﾃﾝﾌﾟﾚｰﾄの編集$'
fi
check "the template is stored by its name" grep -q '^Name00=旅行記$' "$ini"

step 2
# 2. ﾌｧｲﾙ(&F) > ﾃﾝﾌﾟﾚｰﾄ(&T) > 旅行記: a new document, named at once in the work folder
# through 名前を付けて保存(&A)..., so that the inspector's file names are relative to it.
menu alt+f t
shot 04-template-menu
key Return
check "the template opens as a new document" waitfor 10 atspi centre text 無題1.html >/dev/null
menu alt+f a
save_as 05-save-as "$page"
check "the page is saved as it came from the template" waitfor 10 same "$page" "$work/tpl.orig"
check "the tab names the page" waitfor 5 has '<title>旅の記録</title>'
check "the template is unchanged" same "$work/tpl/travel.html" "$work/tpl.orig"

step 3
# 3. The palette. The caret goes to an empty line made before </body>; each tag goes in
# at the caret, which stays after it, so the caret is moved into the element to type.
activate
key ctrl+Home Down Down Down Return Up
palette() {  # palette PAGE BUTTON: a click on the page's tab, then on its button
  click_on "page tab" "$1" タグパレット && click_on "push button" "$2" "$1"
}
text() { typein journey.html "$1" || fail "'$1' is typed"; }
lefts() { for i in $(seq "$1"); do xdotool key Left; done; }
palette 段落 見出し1 && lefts 5 && text 旅の記録
key End Return
palette 段落 見出し2 && lefts 5 && text 京都の旅
key End Return
palette 段落 段落 && lefts 4 && text 京都で古い町を歩きました。
key End Return
palette リスト 箇条書き && key Up End && text 清水寺
key Down End Return
palette リンク・画像 リンク && lefts 4 && text 地図
key End Return
palette リンク・画像 画像
sleep 0.3
shot 06-inserted
check "every tag is in its place" has \
  "$(printf '<H1>旅の記録</H1>\r\n<H2>京都の旅</H2>\r\n<P>京都で古い町を歩きました。</P>\r\n<UL>\r\n<LI>清水寺\r\n</UL>\r\n<A HREF="">地図</A>\r\n<IMG SRC="" ALT="">\r\n</body>')"

step 4
# 4. The inspector, on the tag that a click at its second character shows.
inspect() {  # inspect TAG FIRST-ROW: the click, then its first row on show
  at=$(atspi find journey.html "$1") && at=$(atspi char journey.html $((at + 1))) &&
    xdotool mousemove $at click 1 &&
    waitfor 5 atspi centre "combo box" "$2" 属性インスペクタ >/dev/null ||
    fail "the inspector shows $1 with its row $2"
}
# The heading's ALIGN, chosen from its list: Enter takes the item, Enter again writes.
inspect '<H1' ALIGN
click_on "combo box" ALIGN 属性インスペクタ
key alt+Down
shot 07-align-list
key Down Return Return
check "ALIGN is written from the list" waitfor 5 has '<H1 ALIGN="center">'
# The body's BGCOLOR, from the colour dialog that a double click opens.
inspect '<body' BGCOLOR
double_click_on "combo box" BGCOLOR 属性インスペクタ
if dialog '^色を選択$' 08-colour-dialog; then
  key alt+h ctrl+a
  xdotool type --delay 20 '#ffffcc'
  key Return
  check "the colour dialog closes" waitfor 5 nowindow '^色を選択$'
fi
check "BGCOLOR is written from the colour dialog" waitfor 5 has '<body BGCOLOR="#FFFFCC">'
# The link's HREF and the image's SRC, from the file dialog, which opens in the page's
# folder: the name alone picks the file there.
pick_file() {  # pick_file TAG ROW FILE SHOT
  inspect "$1" "$2"
  double_click_on "combo box" "$2" 属性インスペクタ
  if dialog '^開く$' "$4"; then
    xdotool type --delay 10 "$3"
    key Return
    check "the file dialog closes" waitfor 5 nowindow '^開く$'
  fi
}
pick_file '<A' HREF map.html 09-href-file-dialog
check "HREF is the linked file, relative to the page" waitfor 5 has '<A HREF="map.html">'
pick_file '<IMG' SRC photo.gif 10-src-file-dialog
# An empty value is left out of the tag that the inspector writes.
check "SRC is the picture, relative to the page" waitfor 5 has '<IMG SRC="photo.gif">'
# The image's ALT, typed into its row: a click on the row's caption shows its editor.
click_on "table cell" " ALT" "属性の一覧"
check "ALT is typed into its row" typein ALT 写真
key Return
check "ALT is written" waitfor 5 has '<IMG SRC="photo.gif" ALT="写真">'
shot 11-inspected

step 5
# 5. 編集(&E) > 検索(&F)... finds the list item; 置換(&R)... replaces every 京都 by 奈良.
activate
key ctrl+Home
menu alt+e f
if dialog '^検索$' 12-find-dialog; then
  check "the find text is typed" fill "検索する文字列(N):" 清水寺
  key Return
  at=$(atspi find journey.html 清水寺)
  check "Enter finds it" waitfor 5 selection_is "$at $((at + 3))"
  check "and the find dialog closes" waitfor 5 nowindow '^検索$'
  shot 13-found
fi
activate
key ctrl+Home ctrl+r
if dialog '^置換$' 14-replace-dialog-empty; then
  click_on text "検索する文字列(N):" "置換"
  check "the find text is typed" fill "検索する文字列(N):" 京都
  click_on text "置換後の文字列(P):" "置換"
  check "the replacement is typed" fill "置換後の文字列(P):" 奈良
  shot 15-replace-dialog
  click_on "push button" "すべて置換(A)" "置換"
  if dialog '^確認$' 16-replace-question; then
    key Return
    dialog '^情報$' 17-replace-done && key Return
  fi
fi
check "every 京都 is replaced" waitfor 5 hasnot 京都
check "by 奈良" has '<P>奈良で古い町を歩きました。</P>'

step 6
# 6. ﾌﾞﾗｳｻ(&B) > IExploreでﾘﾛｰﾄﾞ(&I): Chromium, found along PATH, gets the page's copy.
activate
copy="$work/site/tmp_journey.html"
menu alt+b i
if waitfor 60 haswindow '旅の記録'; then
  browser=$(browser_main | head -n 1)
  sleep 2
  shot 18-chromium
  check "Chromium is asked for the copy beside the page" grep -qx "file://$copy" "$work/browser.args"
  dump_dom "file://$copy" >"$work/dom.html"
  check "Chromium reads the copy as Japanese" grep -q '<h1 align="center">旅の記録</h1>' "$work/dom.html"
  check "with its list and its image" grep -q '<li>清水寺' "$work/dom.html"
  check "and its image" grep -q '<img src="photo.gif" alt="写真">' "$work/dom.html"
else
  shot 18-no-chromium
  fail "Chromium shows the page's title"
fi
stop_browser

step 7
# 7. 設定(&S) > 保存時の漢字ｺｰﾄﾞ(&W) > EUCで保存(&E), then 上書き保存 (Ctrl+S).
activate
menu alt+s w
shot 19-write-code-menu
key e
check "the tab says the page will be saved in EUC" waitfor 5 hint_is "EUC (LF)"
activate
key ctrl+s
check "the page is saved in EUC, byte for byte" waitfor 10 same "$page" "$work/want.euc"
shot 20-saved-euc

step 8
# 8. Closed; the write code back to 読込時と同じ(&A), so that what the tab shows is what
# was detected; reopened from the history (ﾌｧｲﾙ, its first entry).
menu alt+f c
check "the page closes" waitfor 5 hasnot html
menu alt+s w a
activate
menu alt+f
shot 21-history
key 1
check "the page reopens from the history" waitfor 10 has '奈良の旅'
check "its tab says it was read as EUC, with LF line ends" waitfor 5 hint_is "EUC (LF)"
at=$(atspi centre "page tab" journey.html) && xdotool mousemove $at
sleep 1.5
shot 22-reopened-hint
xdotool mousemove $((X + 450)) $((Y + 300))
check "the text is the page's, read back from EUC" reads_back

step 9
# 9. Saved again without an edit, under a new name: the same EUC bytes.
activate
menu alt+f a
save_as 23-save-again "$work/site/again.html"
check "a save without an edit gives the same bytes" waitfor 10 same "$work/site/again.html" "$work/want.euc"
check "the page on disk is still what was saved" same "$page" "$work/want.euc"
shot 24-saved-again

xdotool windowfocus "$main" 2>/dev/null
menu alt+f x
check_exit

finish journey_new_page "$page"
