#!/bin/sh
# An installation into a temporary prefix, used as a user would: the desktop entry is
# valid for desktop-file-validate, the icon is there in every hicolor size, and the
# program, started from a bin folder that it cannot write (as in /usr/bin), makes the
# user's own program folder in $XDG_DATA_HOME/quillmark with copies of the shipped tag
# set, pictures and key file, shows the palette and ends through File > Exit. A second
# start keeps the user's edited tag file and emptied key file, and brings back only a
# picture that was deleted. Screenshots in BIN_DIR/../e2e-screens/install.
# Usage: install.sh BIN_DIR (XDG_CONFIG_HOME set to an empty folder)
. "$(dirname "$0")/lib/common.sh"
bin=${1:?bin dir}
: "${XDG_CONFIG_HOME:?}"
work=$(mktemp -d "${TMPDIR:-/tmp}/qminstall.XXXXXX") || exit 1
shots="$bin/../e2e-screens/install"
rm -rf "$shots" && mkdir -p "$shots"
trap 'chmod -R u+w "$work" 2>/dev/null; cleanup' EXIT

prefix="$work/prefix"
if ! cmake --install "$bin/.." --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi
shipped="$prefix/share/quillmark"
check "only the programs go into bin" test "$(ls "$prefix/bin" | tr '\n' ' ')" = "qmconv quillmark "
check "the shipped tag set, pictures and key file go into share/quillmark" \
  sh -c "cmp -s '$shipped/Quilmar.tag' '$assets/Quilmar.tag' && cmp -s '$shipped/Default.key' \
         '$assets/Default.key' && diff -r '$shipped/Image' '$assets/Image' >/dev/null"
check "the help pages with them" diff -r "$shipped/help" "$assets/help"

entry="$prefix/share/applications/quillmark.desktop"
if desktop-file-validate "$entry" >"$work/validate.log" 2>&1; then
  passed=$((passed + 1))
else
  fail "desktop-file-validate"
  cat "$work/validate.log"
fi
for key in '^Name=' '^Comment=' '^Comment\[ja\]=' '^GenericName\[ja\]=' '^MimeType=text/html;$' \
           '^Exec=quillmark %F$' '^Icon=quillmark$'; do
  check "the entry has $key" grep -q "$key" "$entry"
done

# A PNG's width and height are the two big-endian words after its IHDR.
pngsize() {
  od -An -tx1 -N24 "$1" | tr -d ' \n' | awk '
    substr($0, 1, 16) == "89504e470d0a1a0a" && substr($0, 25, 8) == "49484452" {
      printf "%dx%d", ("0x" substr($0, 33, 8)) + 0, ("0x" substr($0, 41, 8)) + 0 }' 2>/dev/null
}
for size in 16 22 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x$size/apps/quillmark.png"
  check "a ${size}x$size PNG icon" test "$(pngsize "$icon")" = "${size}x$size"
done

# The bin folder read-only. The write bits do not stop root, who gets a read-only view
# of the folder instead, in a mount namespace of the program's own; either way the
# program's access(W_OK) says no, which the view checks before it starts the program.
# Each replaces the shell it runs in, so that a program started in the background is $!.
chmod a-w "$prefix/bin"
if [ -w "$prefix/bin" ]; then
  readonly_bin() {
    exec unshare --mount sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" &&
                           [ ! -w "$1" ] || exit 3; shift; exec "$@"' sh "$prefix/bin" "$@"
  }
  if ! (readonly_bin true) 2>"$work/unshare.log"; then
    cat "$work/unshare.log"
    echo "SKIP: as root, and no read-only bind mount can be made here"
    exit 77
  fi
  how="a read-only bind mount"
else
  readonly_bin() { exec "$@"; }
  how="chmod a-w"
fi
echo "the bin folder is read-only through $how"

user="$work/data/quillmark"
mkdir -p "$work/home" "$work/path"
# The desktop's opener stands in for the browser that help pages go to.
printf '#!/bin/sh\necho "$@" >>"%s"\n' "$work/opened" >"$work/path/xdg-open"
chmod +x "$work/path/xdg-open"
run_installed() {
  start_program readonly_bin env -u QUILLMARK_HOME HOME="$work/home" XDG_DATA_HOME="$work/data" \
    PATH="$work/path:$PATH" "$prefix/bin/quillmark"
}
palette_page() { waitfor 15 atspi centre "page tab" "$1" タグパレット >/dev/null; }

start_xvfb
start_atspi
run_installed
check "the user's program folder is made" waitfor 5 test -d "$user/Temp"
check "it has the shipped tag set" same "$user/Quilmar.tag" "$assets/Quilmar.tag"
check "the shipped key file" same "$user/Default.key" "$assets/Default.key"
check "and every picture" diff -r "$user/Image" "$assets/Image"
check "the palette shows the shipped set" palette_page 基本
check "nothing is written beside the program" \
  test "$(ls "$prefix/bin" | tr '\n' ' ')" = "qmconv quillmark "
shot 01-first-start
# F1 (目次, from the shipped key file) in the window: the installed pages, not copies.
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 450)) $((Y + 300)) click 1
sleep 0.3
xdotool key F1
check "the help opens the installed pages" \
  waitfor 10 grep -q "^file://$shipped/help/index.html$" "$work/opened"
# Qt's own texts in Japanese: its file dialog, from ﾌｧｲﾙ > 開く.
menu alt+f o
check "Qt's dialogs speak Japanese" waitfor 10 atspi centre "push button" "キャンセル"
shot 02-open-dialog
xdotool key Escape
nocancel() { ! atspi centre "push button" "キャンセル" >/dev/null; }
check "Escape closes it" waitfor 5 nocancel
menu alt+f x
check_exit

# The user's own: the first page renamed, the keys emptied, a picture deleted, one added.
/usr/bin/python3 -c '
import sys
path = sys.argv[1]
data = open(path, "rb").read()
first = b"//Page//\r\n" + "基本".encode("cp932") + b"\r\n"
assert first in data
open(path, "wb").write(data.replace(first, b"//Page//\r\nMine\r\n", 1))
' "$user/Quilmar.tag" || fail "the tag file could not be edited"
cp "$user/Quilmar.tag" "$work/edited.tag"
: >"$user/Default.key"
picture=$(ls "$user/Image" | head -n 1)
rm "$user/Image/$picture"
echo mine >"$user/Image/mine.png"

run_installed
check "the second start opens on the edited set" palette_page Mine
check "the edited tag file is kept" same "$user/Quilmar.tag" "$work/edited.tag"
check "the emptied key file stays empty" test -f "$user/Default.key" -a ! -s "$user/Default.key"
check "the deleted picture comes back" same "$user/Image/$picture" "$assets/Image/$picture"
check "the user's own picture stays" grep -qx mine "$user/Image/mine.png"
shot 03-second-start
menu alt+f x
check_exit

finish "install"
