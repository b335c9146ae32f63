#!/bin/sh
# The tag set editor in a real window, on the tag set that ships: ﾀｸﾞ > ﾀｸﾞ編集 opens the
# editor; a tag is added to the first page with a definition, a hint, an inserted text
# of two lines, a picture chosen from the Image folder and two attribute definitions
# made in the attribute dialog; OK writes the tag file. The new tag's palette button,
# found over AT-SPI, inserts its text into a document, which is saved and checked on
# disk. Screenshots of the three dialogs go to BIN_DIR/../e2e-screens/tag_editor.
# Usage: tag_editor.sh BIN_DIR (QUILLMARK_HOME and XDG_CONFIG_HOME set to empty folders)
. "$(dirname "$0")/lib/common.sh"
bin=${1:?bin dir}
home=${QUILLMARK_HOME:?}
work=$(mktemp -d "${TMPDIR:-/tmp}/qmtagedit.XXXXXX") || exit 1
shots="$bin/../e2e-screens/tag_editor"
rm -rf "$shots" && mkdir -p "$shots"
trap cleanup EXIT
key() {  # key KEY...: the keys one by one, giving the window time to follow
  for k in "$@"; do
    xdotool key "$k"
    sleep 0.3
  done
}
type_text() { xdotool type --delay 20 "$1"; sleep 0.2; }
dialog() {  # dialog NAME SHOT: waits for the dialog NAME and takes the screenshot SHOT
  if waitfor 10 haswindow "$1"; then
    sleep 0.5
    shot "$2"
  else
    fail "the dialog $1 opens"
    return 1
  fi
}
listed() { atspi list "list item" "タグ(T)" | cut -f1 | grep -qx "$1"; }
onpalette() { atspi list "push button" "基本" | grep -qx "$(printf 'Photo\tPuts a photo')"; }
# into ROLE NAME TEXT: a click into the field AT-SPI names, then TEXT typed there.
into() {
  click_on "$1" "$2" || return 1
  type_text "$3"
}

cp "$assets/Quilmar.tag" "$home/Quilmar.tag"
cp -r "$assets/Image" "$home/Image"
pages=$(grep -c '^//Page//' "$home/Quilmar.tag")
mkdir -p "$work/site"
printf '<p>\015\012' >"$work/site/a.html"
printf '<p>\n<IMG SRC="" ALT="">\n<BR>\n' >"$work/want"  # whatever line ends it is saved with

start_xvfb
start_atspi
start_program "$bin/quillmark" "$work/site/a.html"
waitfor 15 atspi centre "page tab" "基本" タグパレット >/dev/null || fail "the palette is not readable over AT-SPI"
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 450)) $((Y + 300)) click 1
sleep 0.3

menu alt+t e  # ﾀｸﾞ(&T) > ﾀｸﾞ編集(&E)...
if dialog '^タグ編集 - ページ$' 01-editor; then
  check "the page list shows every page" test "$(atspi list "list item" "ページ(P)" | wc -l)" -eq "$pages"
  # The tag list entered, then 追加: a tag on the first page.
  click_on "list item" "HTML の雛形" "タグ(T)"
  click_on "push button" "追加(A)..." "タグ編集 - ページ"
  if dialog '^タグ編集 - タグ$' 02-tag-empty; then
    type_text "Photo"
    into "text" "タグ定義(T)" "<IMG>"
    into "text" "ヒント(H)" "Puts a photo"
    into "text" "挿入するテキスト(F)" '<IMG SRC="" ALT="">'
    key Return
    type_text "<BR>"
    # 参照: the picture from the Image folder, named in the file dialog.
    click_on "push button" "参照"
    if waitfor 10 haswindow 'Image|ファイル|Open|開く'; then
      sleep 0.5
      shot 03-picture-dialog
      type_text "$home/Image/i.png"
      key Return
    else
      fail "the picture dialog opens"
    fi
    sleep 0.5
    for attr in SRC ALT; do
      click_on "push button" "追加(A)..." "タグの属性(T)"
      if dialog '^タグ編集 - 属性$' "04-attribute-$attr"; then
        type_text "$attr"
        if [ "$attr" = SRC ]; then
          # 値の種類 (a combo box is read by its choice, labelled by its label): URL(ﾌｧｲﾙ),
          # two below テキスト.
          click_on "combo box" "テキスト" "タグ編集 - 属性"
          key Down Down Return
          shot 05-attribute-url
        fi
        click_on "push button" "OK" "タグ編集 - 属性"
        waitfor 5 nowindow '^タグ編集 - 属性$' || fail "the attribute dialog closes"
      fi
    done
    check "the attribute list names both" \
      test "$(atspi list "list item" "タグの属性" | cut -f1 | tr '\n' ' ')" = "SRC ALT "
    shot 06-tag-filled
    click_on "push button" "OK" "タグ編集 - タグ"
    waitfor 5 nowindow '^タグ編集 - タグ$' || fail "the tag dialog closes"
  fi
  check "the new tag is listed" waitfor 5 listed Photo
  shot 07-editor-with-tag
  click_on "push button" "OK" "タグ編集 - ページ"
  waitfor 5 nowindow '^タグ編集 - ページ$' || fail "the editor closes"
fi

check "the tag file holds the new tag" grep -qa '^Photo' "$home/Quilmar.tag"
check "with its picture" grep -qa '^i.png' "$home/Quilmar.tag"
# The names of the new tag's attribute definitions in the file.
tr -d '\r' <"$home/Quilmar.tag" |
  awk '$0 == "Photo" { t = 1 } t && p { print; p = 0 } t && $0 == "//TagCol//" { p = 1 } t && $0 == "//EndTag//" { t = 0 }' >"$work/cols"
check "and its two attributes" test "$(tr '\n' ' ' <"$work/cols")" = "SRC ALT "
check "the first page has a button for it, with its hint" waitfor 5 onpalette
shot 08-palette
# The caret to the end of the document, then the new button.
xdotool mousemove $((X + 450)) $((Y + 300)) click 1
sleep 0.3
xdotool key ctrl+End
click_on "push button" "Photo" "基本"
sleep 0.3
shot 09-inserted
menu alt+f s  # ﾌｧｲﾙ(&F) > 上書き保存(&S)
saved() { tr -d '\r' <"$work/site/a.html" | cmp -s - "$work/want"; }
check "the inserted text is saved" waitfor 10 saved

menu alt+f x
check_exit
finish "tag editor" "$work/site/a.html"
