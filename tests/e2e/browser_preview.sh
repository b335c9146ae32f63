#!/bin/sh
# The browser preview in a real Chromium: a Japanese page is reloaded through
# ﾌﾞﾗｳｻ > IExploreでﾘﾛｰﾄﾞ, which starts Chromium on its temporary copy; its title is
# changed in the editor and the page reloaded again, which the same Chromium shows.
# Chromium is found along PATH by the first start, as a wrapper that adds what running
# it here needs. Skipped (exit 77) when Chromium is not installed and cannot be.
# Screenshots go to BIN_DIR/../e2e-screens/browser_preview.
# Usage: browser_preview.sh BIN_DIR (QUILLMARK_HOME and XDG_CONFIG_HOME set to empty folders)
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/browser.sh"
bin=${1:?bin dir}
config=${XDG_CONFIG_HOME:?}
need_chromium browser_preview
work=$(mktemp -d "${TMPDIR:-/tmp}/qmbrowse.XXXXXX") || exit 1
shots="$bin/../e2e-screens/browser_preview"
rm -rf "$shots" && mkdir -p "$shots"
trap 'stop_browser; cleanup' EXIT
browser_count() { browser_main | wc -l; }
has_text() { iconv -f SHIFT_JIS -t UTF-8 "$1" 2>/dev/null | grep -q -- "$2"; }

mkdir -p "$work/site"
wrap_chromium

page="$work/site/page.html"
printf '<html><head><meta charset="Shift_JIS">\r\n<title>日本語のページ</title></head>\r\n<body><p>プレビューの確認です。</p></body></html>\r\n' |
  iconv -f UTF-8 -t SHIFT_JIS >"$page"
copy="$work/site/tmp_page.html"

start_xvfb
"$bin/quillmark" "$page" 2>"$work/app.log" &
app=$!
waitfor 15 haswindow '^Quillmark$' || { echo "FAIL: no main window"; cat "$work/app.log"; exit 1; }
main=$(windowof '^Quillmark$')
sleep 0.5
ini="$config/Ardenvale/Quillmark.ini"
check "the first start takes Chromium from PATH" grep -qx "IEPath=$work/bin/chromium" "$ini"

eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 450)) $((Y + 300)) click 1
sleep 0.3
menu alt+b i
if waitfor 60 haswindow '日本語のページ'; then
  browser=$(browser_main | head -n 1)
  sleep 2
  shot 01-first-reload
  check "the copy is beside the document, as it was read" same "$copy" "$page"
  check "one Chromium" test "$(browser_count)" -eq 1
else
  shot 01-no-browser
  fail "Chromium shows the page's title"
fi

# The title gets " 2" at its end: line 2, before "</title></head>". Without a window
# manager the editor comes back over Chromium only when raised.
xdotool windowraise "$main"
sleep 0.3
xdotool mousemove $((X + 450)) $((Y + 300)) click 1
sleep 0.3
xdotool key ctrl+Home Down End
for i in $(seq 15); do xdotool key Left; done
xdotool type --delay 20 ' 2'
sleep 0.3
shot 02-edited
menu alt+b i
if waitfor 30 haswindow '日本語のページ 2'; then
  sleep 2
  shot 03-second-reload
  check "the same Chromium shows the new copy" test "$(browser_main)" = "$browser"
  check "the copy has the new title" has_text "$copy" 'ページ 2<'
else
  shot 03-no-new-title
  fail "Chromium shows the new title"
fi
stop_browser

# The program's end removes its copy; the document itself was never saved.
xdotool windowraise "$main"
xdotool windowfocus "$main" 2>/dev/null
menu alt+f x
# The document was changed: いいえ(&N), it is not saved.
if waitfor 10 haswindow '確認'; then xdotool key n; fi
check_exit
check "the copy is gone" test ! -e "$copy"
check "the document is as it was" has_text "$page" 'ページ<'

if [ "$failures" -ne 0 ]; then
  cat "$work/app.log"
  echo "screenshots in $shots"
  exit 1
fi
echo "browser_preview: all checks passed"
