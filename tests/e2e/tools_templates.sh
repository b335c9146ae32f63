#!/bin/sh
# External tools and templates in a real window: a small program is registered through
# ﾂｰﾙ > 外部ﾂｰﾙ編集 and its entry dialog, with an empty title, and started from the Tools
# menu; a template is registered through 設定 > ﾃﾝﾌﾟﾚｰﾄの編集 and opened from
# ﾌｧｲﾙ > ﾃﾝﾌﾟﾚｰﾄ as a new untitled document, whose first save asks for a name.
# Screenshots of the four dialogs go to BIN_DIR/../e2e-screens/tools_templates.
# Usage: tools_templates.sh BIN_DIR (QUILLMARK_HOME and XDG_CONFIG_HOME set to empty folders)
. "$(dirname "$0")/lib/common.sh"
bin=${1:?bin dir}
config=${XDG_CONFIG_HOME:?}
work=$(mktemp -d "${TMPDIR:-/tmp}/qmtools.XXXXXX") || exit 1
shots="$bin/../e2e-screens/tools_templates"
rm -rf "$shots" && mkdir -p "$shots"
trap cleanup EXIT
ini="$config/Ardenvale/Quillmark.ini"

# The tool: it records its arguments and that it ran.
mkdir -p "$work/bin" "$work/tpl" "$work/site"
printf '#!/bin/sh\necho ran "$@" > "%s/ran"\n' "$work" > "$work/bin/record.sh"
chmod +x "$work/bin/record.sh"
# The template, in Shift_JIS with CR LF: <title>雛形</title>.
printf '<html>\015\012<head><title>\220\227\214`</title></head>\015\012</html>\015\012' > "$work/tpl/page.html"
cp "$work/tpl/page.html" "$work/page.orig"
# The document saved after one character typed at its end.
{ cat "$work/page.orig"; printf 'x\015\012'; } > "$work/saved.want"

start_xvfb
"$bin/quillmark" 2>"$work/app.log" &
app=$!
waitfor 15 haswindow '^Quillmark$' || { echo "FAIL: no main window"; cat "$work/app.log"; exit 1; }
main=$(windowof '^Quillmark$')
eval "$(xdotool getwindowgeometry --shell "$main")"
# Without a window manager the window becomes active by a click on it.
xdotool mousemove $((X + 450)) $((Y + 300)) click 1
sleep 0.3

# ﾂｰﾙ(&L) > 外部ﾂｰﾙ編集(&E)..., 追加(&A)...: the title stays empty, the program is typed
# into the second field; Tab Tab reaches OK past 参照....
menu alt+l e
if dialog '^外部ﾂｰﾙ編集$' 01-tool-list; then
  key alt+a
  if dialog '^外部ﾂｰﾙ登録$' 02-tool-entry-empty; then
    key Tab
    xdotool type --delay 10 "$work/bin/record.sh"
    sleep 0.3
    shot 03-tool-entry
    key Tab Tab space
    check "the entry dialog closes" waitfor 5 nowindow '^外部ﾂｰﾙ登録$'
  fi
  sleep 0.3
  shot 04-tool-list-entered
  # The focus is back in the list; the next control is OK.
  key Tab space
  check "the tools dialog closes" waitfor 5 nowindow '^外部ﾂｰﾙ編集$'
fi
check "the tool is stored by its base name" grep -q '^Title00=record$' "$ini"
check "with its path" grep -q "^Path00=$work/bin/record.sh\$" "$ini"

# ﾂｰﾙ(&L), the first item: the tool.
menu alt+l
shot 05-tools-menu
key Return
check "the tool ran, given nothing" waitfor 10 grep -qx 'ran' "$work/ran"

# 設定(&S) > ﾃﾝﾌﾟﾚｰﾄの編集(&T), 追加(&A)...: a name and the template's path.
menu alt+s t
if dialog '^ﾃﾝﾌﾟﾚｰﾄの編集$' 06-template-list; then
  key alt+a
  if dialog '^ﾃﾝﾌﾟﾚｰﾄ登録$' 07-template-entry-empty; then
    xdotool type --delay 10 "page"
    key Tab
    xdotool type --delay 10 "$work/tpl/page.html"
    sleep 0.3
    shot 08-template-entry
    key Tab Tab space
    check "the entry dialog closes" waitfor 5 nowindow '^ﾃﾝﾌﾟﾚｰﾄ登録$'
  fi
  sleep 0.3
  shot 09-template-list-entered
  key Tab space
  check "the templates dialog closes" waitfor 5 nowindow '^ﾃﾝﾌﾟﾚｰﾄの編集$'
fi
check "the template is stored" grep -q '^Name00=page$' "$ini"

# ﾌｧｲﾙ(&F) > ﾃﾝﾌﾟﾚｰﾄ(&T) > page: a new document with the template's text.
menu alt+f t
shot 10-template-menu
key Return
sleep 0.5
shot 11-template-opened
check "the template enters the history" grep -q "^File00=$work/tpl/page.html\$" "$ini"
# Once changed, 上書き保存(&S) asks for a name: the document is untitled.
xdotool mousemove $((X + 450)) $((Y + 300)) click 1
key ctrl+End x
menu alt+f s
if waitfor 10 haswindow '名前を付けて保存'; then
  sleep 0.3
  xdotool type --delay 10 "$work/site/new.html"
  shot 12-save-dialog
  key Return
  check "the document is saved where asked" waitfor 10 same "$work/site/new.html" "$work/saved.want"
else
  fail "the first save of the template's document asks for a name"
fi
shot 13-saved
check "the template is unchanged" same "$work/tpl/page.html" "$work/page.orig"

# The save dialog leaves no window active where there is no window manager.
xdotool windowfocus "$main" 2>/dev/null
menu alt+f x
check_exit

if [ "$failures" -ne 0 ]; then
  cat "$work/app.log"
  echo "screenshots in $shots"
  exit 1
fi
echo "tools and templates: all checks passed"
