#!/bin/sh
# The help through the real window: F1 (目次 in the shipped key file), ﾍﾙﾌﾟ > ﾄﾋﾟｯｸの検索,
# the ﾍﾙﾌﾟ button of the settings dialog on its 強調色 page and of the key assignment
# dialog, and ﾍﾙﾌﾟ > 状況感知型ﾍﾙﾌﾟ with the caret in a link of the shipped tag set, each
# ask the desktop (here a stand-in xdg-open along PATH that writes down what it is given)
# for the page at its topic; each page asked for is there with its anchor, and Chromium,
# when installed, shows the link's topic (a screenshot).
# Screenshots in BIN_DIR/../e2e-screens/help_pages.
# Usage: help_pages.sh BIN_DIR (XDG_CONFIG_HOME set to an empty folder)
. "$(dirname "$0")/lib/common.sh"
bin=${1:?bin dir}
work=$(mktemp -d "${TMPDIR:-/tmp}/qmhelp.XXXXXX") || exit 1
shots="$bin/../e2e-screens/help_pages"
rm -rf "$shots" && mkdir -p "$shots"
browser=
trap '[ -n "$browser" ] && kill "$browser" 2>/dev/null; cleanup' EXIT
QUILLMARK_HOME="$work/home/"
export QUILLMARK_HOME
mkdir -p "$work/home" "$work/bin"
cp -r "$assets/Quilmar.tag" "$assets/Image" "$assets/Default.key" "$work/home/"
asked="$work/asked"
: >"$asked"
cat >"$work/bin/xdg-open" <<WRAPPER
#!/bin/sh
printf '%s\n' "\$1" >>"$asked"
WRAPPER
chmod +x "$work/bin/xdg-open"
PATH="$work/bin:$PATH"
export PATH
printf '<HTML>\r\n<BODY>\r\n<P><A HREF="next.html">next</A></P>\r\n</BODY>\r\n</HTML>\r\n' >"$work/home/page.html"

# asks N URL-END: the Nth request ends with URL-END, and its page has the anchor.
asks() {
  url=$(sed -n "$1p" "$asked")
  case "$url" in *"$2") ;; *) echo "asked for '$url'"; return 1 ;; esac
  file=${url#file://}
  file=${file%%#*}
  anchor=${url#*#}
  [ -f "$file" ] || { echo "no page $file"; return 1; }
  [ "$anchor" = "$url" ] || grep -q "id=\"$anchor\"" "$file"
}
requests() { [ "$(wc -l <"$asked")" -ge "$1" ]; }
# press_button TITLE X Y: a click at the button's place in the window of that title.
press_button() {
  xdotool mousemove --window "$(windowof "$1")" "$2" "$3" click 1
  sleep 0.3
}

start_xvfb
start_program "$bin/quillmark" "$work/home/page.html"
# A click into the document gives the window the keyboard (there is no window manager).
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 450)) $((Y + 300)) click 1
sleep 0.5

xdotool key F1
check "F1 asks for the contents" waitfor 5 requests 1
check "the contents are index.html" asks 1 "/help/index.html"

menu alt+h h  # ﾍﾙﾌﾟ(&H) > ﾄﾋﾟｯｸの検索(&H)
check "the keyword search is asked for" waitfor 5 requests 2
check "the keyword search is keywords.html" asks 2 "/help/keywords.html"

menu alt+s s  # 設定(&S) > 全般の設定(&S)...
if waitfor 10 haswindow '^全般の設定$'; then
  sleep 0.5
  for i in 1 2 3 4 5; do xdotool key ctrl+Tab; sleep 0.2; done
  shot 01-settings-emphasis
  press_button '^全般の設定$' 384 312  # ﾍﾙﾌﾟ, below the pages
  check "the settings help is asked for" waitfor 5 requests 3
  check "the 強調色 page opens its topic" asks 3 "/help/topics.html#topic-88"
  xdotool key Escape
else
  fail "no settings dialog"
fi
xdotool windowfocus "$main"
sleep 0.3

menu alt+s k  # 設定(&S) > ｷｰ割り当て(&K)...
if waitfor 10 haswindow '^キー割り当て$'; then
  sleep 0.5
  shot 02-key-assignment
  press_button '^キー割り当て$' 420 147
  check "the key assignment help is asked for" waitfor 5 requests 4
  check "the key dialog opens its topic" asks 4 "/help/topics.html#topic-78"
  xdotool key Escape
else
  fail "no key assignment dialog"
fi
xdotool windowfocus "$main"
sleep 0.3

# The caret into <A HREF...> on the third line; the inspector shows リンク.
xdotool key ctrl+Home Down Down Right Right Right Right Right
sleep 0.8
shot 03-inspector-link
menu alt+h s  # ﾍﾙﾌﾟ(&H) > 状況感知型ﾍﾙﾌﾟ(&S)
check "state-aware help is asked for" waitfor 5 requests 5
topic=$(/usr/bin/python3 - "$assets/Quilmar.tag" <<'PY'
import sys
lines = open(sys.argv[1], 'rb').read().decode('cp932').split('\r\n')
for i, line in enumerate(lines):
    if line == '//Tag//' and lines[i + 4] == 'A':
        print(lines[i + 9]); break
PY
)
check "the link has a help number in the shipped tag set" test -n "$topic"
check "state-aware help opens the link's topic" asks 5 "/help/topics.html#topic-$topic"

# The page as the desktop's browser shows it: Chromium in this X server, on a profile of
# its own, stopped by its id.
if [ -x /usr/bin/chromium ]; then
  if [ "$(id -u)" -eq 0 ]; then nosandbox=--no-sandbox; else nosandbox=; fi
  /usr/bin/chromium $nosandbox --disable-gpu --no-first-run --no-default-browser-check \
    --user-data-dir="$work/profile" --password-store=basic --disable-background-networking \
    --disable-component-update --disable-sync --window-size=900,700 --window-position=0,0 \
    "$(sed -n 5p "$asked")" >/dev/null 2>&1 &
  browser=$!
  check "Chromium shows the help page" waitfor 30 haswindow 'Quillmark ヘルプ'
  sleep 2
  import -window root -crop 900x700+0+0 "$shots/04-topic-link.png"
  kill "$browser" 2>/dev/null
  wait "$browser" 2>/dev/null
  browser=
fi
xdotool windowfocus "$main"
sleep 0.3

menu alt+f x
check_exit
finish "help pages"
