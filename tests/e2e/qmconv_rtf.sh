#!/bin/sh
# qmconv rtf from the outside: the file read as the editor reads it, the options, the
# failures. The generated document itself is checked byte for byte in tests/editor.
# Usage: qmconv_rtf.sh BIN_DIR
. "$(dirname "$0")/lib/common.sh"
bin=${1:?bin dir}
qmconv="$bin/qmconv"
data=$(cd "$(dirname "$0")/../data" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/qmconv_rtf.XXXXXX") || exit 1
trap cleanup EXIT
has() { grep -q -F -e "$2" "$1"; }
hasnot() { ! grep -q -F -e "$2" "$1"; }

cd "$work" || exit 1
page="$data/coloring_shop.html"

# The worked example: the body between the fixed parts, byte for byte.
printf '<A HREF=x>&amp;\r\n' > example.html
"$qmconv" rtf example.html > example.rtf
printf '\\pard\\plain\\f3\\fs22 <\\plain\\f3\\fs22\\cf1 A \\plain\\f3\\fs22\\cf2 \\plain\\f3\\fs22\\cf2 HREF=\\plain\\f3\\fs22\\cf3 x\\plain\\f3\\fs22>\\plain\\f3\\fs22\\cf3 &amp;\\plain\\f3\\fs22 \r\n\\par \r\n\\par }' > example.tail
size=$(wc -c < example.tail)
tail -c "$size" example.rtf > example.got
check "the worked example ends the document" same example.got example.tail
check "default font" has example.rtf "{\\f3\\fnil\\fcharset128 \\'82l\\'82r \\'83S\\'83V\\'83b\\'83N;}}"
check "default colours" has example.rtf "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red128\\green0\\blue128;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"

# Read as the editor reads: any kanji code and LF line ends give the same document.
# (A page without half-width katakana, which JIS and EUC files hold as full-width.)
home="$data/coloring_homepage.html"
"$qmconv" rtf "$home" > home.rtf
"$qmconv" convert --to euc "$home" home.euc
"$qmconv" convert --to jis "$home" home.jis
"$qmconv" rtf home.euc > euc.rtf
"$qmconv" rtf home.jis > jis.rtf
check "an EUC file gives the Shift_JIS document" same euc.rtf home.rtf
check "a JIS file gives the Shift_JIS document" same jis.rtf home.rtf
"$qmconv" rtf "$page" > sjis.rtf
tr -d '\r' < "$page" > lf.html
"$qmconv" rtf lf.html > lf.rtf
check "LF line ends give the CR LF document" same lf.rtf sjis.rtf
check "the text is in it: ソフトウェア as escapes" has sjis.rtf "\\'83\\'5C\\'83t\\'83g\\'83E\\'83F\\'83A"

# Options that restate the defaults change nothing; the others change their own part.
"$qmconv" rtf --tag-color 16711680 --opt-color=8388736 --value-color 0xFF --com-color 32768 \
  --mark-color 255 --size 11 "$page" > same.rtf
check "the defaults restated" same same.rtf sjis.rtf
"$qmconv" rtf --tag-color 0x112233 --com-color 0 --size 9 --bold --italic --font 'IPAゴシック' \
  "$page" > opts.rtf
check "--tag-color: red in the lowest byte" has opts.rtf "\\red51\\green34\\blue17;"
check "--com-color 0: no entry for black" hasnot opts.rtf "\\red0\\green128\\blue0;"
check "--size, --bold, --italic" has opts.rtf "\\pard\\plain\\f3\\fs18\\b\\i "
check "--font in Shift_JIS" has opts.rtf "\\fcharset128 IPA\\'83S\\'83V\\'83b\\'83N;}}"

# Failures: the right status and a reason.
"$qmconv" rtf missing.html > out.rtf 2> err.txt; rc=$?
check "a missing file fails with 1" [ "$rc" -eq 1 ]
check "the message names the file" has err.txt "missing.html: No such file or directory"
for bad in "rtf" "rtf a b" "rtf --size 0 $page" "rtf --size x $page" "rtf --tag-color 4294967296 $page" \
           "rtf --opt-color 0xZZ $page" "rtf --bogus $page" "rtf --font" "rtf --font 한 $page"; do
  # shellcheck disable=SC2086
  "$qmconv" $bad > out.rtf 2> err.txt; rc=$?
  check "bad usage '$bad' fails with 2" [ "$rc" -eq 2 ]
  check "bad usage '$bad' says why" [ -s err.txt ]
  check "bad usage '$bad' writes nothing" [ ! -s out.rtf ]
done
"$qmconv" rtf --help > help.txt; rc=$?
check "rtf --help" [ "$rc" -eq 0 ]
check "rtf --help documents the options" has help.txt "[--mark-color N] [--font NAME] [--size PT] [--bold] [--italic] FILE"

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
