#!/bin/sh
# The tag set that ships, through a real installation and a real window: the installed
# program, started without QUILLMARK_HOME, copies the tag file and its pictures into its
# program folder and shows the set as its palette and its Tag menu. A Japanese document
# gets 太字 from the palette (a click on the button that AT-SPI finds) and 改行 from the
# Tag menu (by keyboard), is saved, and is checked on disk. Every palette page, with
# the hint of its first button, and the open Tag menu are screenshots in
# BIN_DIR/../e2e-screens/tag_palette.
# Usage: tag_palette.sh BIN_DIR (XDG_CONFIG_HOME set to an empty folder)
. "$(dirname "$0")/lib/common.sh"
bin=${1:?bin dir}
config=${XDG_CONFIG_HOME:?}
work=$(mktemp -d "${TMPDIR:-/tmp}/qmpalette.XXXXXX") || exit 1
shots="$bin/../e2e-screens/tag_palette"
rm -rf "$shots" && mkdir -p "$shots"
trap cleanup EXIT

check "the build puts the tag set beside the program" test -f "$bin/Quilmar.tag" -a -d "$bin/Image"

# An installation keeps the shipped set in share/quillmark; the installed program takes
# a copy into its program folder (here its own writable bin) at its first start.
prog="$work/prefix/bin"
if cmake --install "$bin/.." --prefix "$work/prefix" >"$work/install.log" 2>&1; then
  check "the tag file is installed" same "$work/prefix/share/quillmark/Quilmar.tag" "$assets/Quilmar.tag"
  check "its pictures with it" diff -r "$work/prefix/share/quillmark/Image" "$assets/Image"
else
  fail "cmake --install"
  cat "$work/install.log"
fi

docs="$work/site"
mkdir -p "$docs"
# 日記.html in Shift_JIS with CR LF: <p>今日は晴れ。</p>
printf '<html>\015\012<body>\015\012<p>\215\241\223\372\202\315\220\260\202\352\201\102</p>\015\012</body>\015\012</html>\015\012' >"$docs/日記.html"
{ cat "$docs/日記.html"; printf '<B></B><BR>\015\012'; } >"$work/want"

start_xvfb
start_atspi
start_program env -u QUILLMARK_HOME "$prog/quillmark" "$docs/日記.html"
check "the program folder is the installation's" waitfor 5 test -d "$prog/Temp"
check "it has taken the shipped tag file" same "$prog/Quilmar.tag" "$assets/Quilmar.tag"
check "and the pictures" diff -r "$prog/Image" "$assets/Image"
waitfor 15 atspi centre "page tab" "基本" タグパレット >/dev/null || fail "the palette is not readable over AT-SPI"

# Every page of the palette, chosen by a click on its tab, with the hint of its first
# button; every button names its tag and describes it by its hint.
atspi list "page tab" タグパレット | cut -f1 >"$work/pages"
check "a tab for each page of the tag file" \
  test "$(wc -l <"$work/pages")" -eq "$(grep -c '^//Page//' "$assets/Quilmar.tag")"
n=0
while read -r page; do
  n=$((n + 1))
  click_on "page tab" "$page" タグパレット || continue
  atspi list "push button" "$page" >"$work/buttons"
  check "page $page has buttons" test -s "$work/buttons"
  check "page $page: each button has a name and a hint" \
    test -z "$(awk -F '\t' '$1 == "" || $2 == ""' "$work/buttons")"
  first=$(head -n 1 "$work/buttons" | cut -f1)
  at=$(atspi centre "push button" "$first" "$page") && xdotool mousemove $at
  sleep 0.8
  shot "$(printf 'palette-%02d' "$n")"
  xdotool mousemove 5 5
done <"$work/pages"

# The editor: a click in the text, the caret to its end, 太字 from the palette.
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 450)) $((Y + 300)) click 1
sleep 0.3
xdotool key ctrl+End
click_on "page tab" "文字" タグパレット
click_on "push button" "太字" "文字"
# ﾀｸﾞ(&T) > 段落 (the third page) > 改行 (its second item), by keyboard.
menu alt+t Down Down Right Down
sleep 0.2
shot tag-menu
xdotool key Return
sleep 0.3
shot inserted
menu alt+f s  # ﾌｧｲﾙ(&F) > 上書き保存(&S)
check "太字 and 改行 are saved at the end of the document" waitfor 10 same "$docs/日記.html" "$work/want"

menu alt+f x
check_exit

finish "tag palette" "$docs/日記.html"
