#!/bin/sh
# A small Shift_JIS site through qmconv and back into the editor: four pages in folders
# (kanji, half-width katakana, the NEC special characters such as ① and ㈱, CR LF lines)
# are detected, converted to JIS, checked against iconv's JIS, converted back and
# detected again; one JIS page goes to RTF, which LibreOffice reads with its text and
# colours; the same page opens in the real window as a JIS document, shown as the
# Japanese it is, and the editor's own conversion to Shift_JIS gives the original page.
# Screenshots go to SHOTS_DIR (or $E2E_SHOTS), kept; otherwise into the work folder.
# Usage: journey_site.sh BIN_DIR [SHOTS_DIR] (QUILLMARK_HOME and XDG_CONFIG_HOME set to
# empty folders)
. "$(dirname "$0")/lib/common.sh"
bin=$(cd "${1:?bin dir}" && pwd)
qmconv="$bin/qmconv"
work=$(mktemp -d "${TMPDIR:-/tmp}/qmsite.XXXXXX") || exit 1
trap cleanup EXIT
shots_in "$2"
command -v soffice >/dev/null || { echo "soffice not found: LibreOffice is needed"; exit 77; }

site="$work/site"  # the pages as their author keeps them
want="$work/want"  # each page as JIS can hold it: half-width katakana made full-width
sjis_page() {  # sjis_page FILE...: the text on stdin as a Shift_JIS page with CR LF lines
  for f in "$@"; do mkdir -p "$(dirname "$f")"; done
  iconv -f UTF-8 -t CP932 | sed 's/$/\r/' | tee "$@" > /dev/null
}
pages="index.html shops/yaoya.html shops/kissa.html info/access.html"

sjis_page "$site/index.html" "$want/index.html" <<'EOF'
<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">
<html lang="ja">
<head>
<meta http-equiv="Content-Type" content="text/html; charset=Shift_JIS">
<title>さくら町商店会へようこそ</title>
</head>
<body bgcolor="#FFFFF0">
<h1>さくら町商店会</h1>
<!-- 年末の大売り出しの告知 -->
<p>年末大売り出し：①十二月二十日から②三十日まで、③元日は休みます。</p>
<ul>
  <li><a href="shops/yaoya.html">八百屋　㈱山田青果</a></li>
  <li><a href="shops/kissa.html">喫茶さくら</a></li>
  <li><a href="info/access.html">交通案内</a></li>
</ul>
<p>&copy; さくら町商店会　事務局</p>
</body>
</html>
EOF
sjis_page "$site/shops/yaoya.html" "$want/shops/yaoya.html" <<'EOF'
<html lang="ja">
<head><title>八百屋　㈱山田青果</title></head>
<body>
<h2>本日の特売品</h2>
<table border="1">
<tr><th>品名</th><th>産地</th><th>値段</th></tr>
<tr><td>大根</td><td>三浦</td><td>１本　98円</td></tr>
<tr><td>みかん</td><td>愛媛</td><td>１㎏　380円</td></tr>
<tr><td>白菜</td><td>茨城（第Ⅲ農場）</td><td>１玉　150円</td></tr>
</table>
<p><a href="../index.html">商店会のトップへ戻る</a></p>
</body>
</html>
EOF
# The menu in half-width katakana, and what JIS makes of it: ｶﾞ-like pairs become one
# voiced character, ｳﾞ (no voiced form) ウ and the spacing mark, ｡ the full-width 。.
kissa() {
  cat <<EOF
<html lang="ja">
<head><title>喫茶さくら　お品書き</title></head>
<body>
<h2>お飲み物とお菓子</h2>
<ul>
$1
</ul>
<p>営業時間：午前８時から午後６時まで（月曜定休）$2</p>
<p><a href="../index.html">商店会のトップへ戻る</a></p>
</body>
</html>
EOF
}
kissa '<li>ﾌﾞﾚﾝﾄﾞｺｰﾋｰ　４５０円</li>
<li>ｶﾌｪｵﾚ　５００円</li>
<li>ｳﾞｨｴﾅｺｰﾋｰ　５５０円</li>
<li>ﾎｯﾄｹｰｷ（ﾒｲﾌﾟﾙ・ﾊﾞﾀｰ）　６００円</li>
<li>ﾁｮｺﾊﾟﾌｪ　６５０円</li>' '｡' | sjis_page "$site/shops/kissa.html"
kissa '<li>ブレンドコーヒー　４５０円</li>
<li>カフェオレ　５００円</li>
<li>ウ゛ィエナコーヒー　５５０円</li>
<li>ホットケーキ（メイプル・バター）　６００円</li>
<li>チョコパフェ　６５０円</li>' '。' | sjis_page "$want/shops/kissa.html"
sjis_page "$site/info/access.html" "$want/info/access.html" <<'EOF'
<html lang="ja">
<head><title>交通案内</title></head>
<body>
<h2>交通案内</h2>
<p>〒123-4567　さくら町三丁目５番地（商店会事務局）</p>
<p>ＪＲ桜線「さくら町駅」東口から徒歩３分。</p>
<p>℡ 0120-000-000（受付№は音声案内でお伝えします）</p>
<p>㍻元年の創立です。<b>駐車場</b>は高さ200㎝までの車に限ります。</p>
<img src="../images/map.gif" alt="地図">
<p><a href="../index.html">商店会のトップへ戻る</a></p>
</body>
</html>
EOF

# detect_all FOLDER CODE: qmconv detect names CODE for every page of FOLDER.
detect_all() {
  # shellcheck disable=SC2086 # the pages are words
  (cd "$1" && "$qmconv" detect $pages) > "$work/detect.out"
  for p in $pages; do printf '%s\t%s\n' "$p" "$2"; done > "$work/detect.want"
  cat "$work/detect.out" >> "$shots/qmconv.log"
  same "$work/detect.out" "$work/detect.want"
}
# convert_all FROM TO CODE: every page of FROM converted into TO with --to CODE.
convert_all() {
  for p in $pages; do
    mkdir -p "$(dirname "$2/$p")"
    "$qmconv" convert --to "$3" "$1/$p" "$2/$p" || fail "qmconv convert --to $3 $p"
  done
}
# iconv_jis FILE: FILE as iconv writes it in JIS (with LF line ends, as JIS lines end).
# glibc has no ISO-2022-JP-MS, the Windows form in which the NEC special characters
# (row 13: ①, ㈱, ㎏, ...) sit inside ESC $ B; its ISO-2022-JP-3 has them at the same
# codes in JIS X 0213 plane 1, opened by ESC $ ( O and kept until the run ends. That
# designation is read as ESC $ B: dropped inside a run, taken for the opening escape
# at its start; no other byte differs.
iconv_jis() {
  tr -d '\r' < "$1" | iconv -f CP932 -t ISO-2022-JP-3 |
    LC_ALL=C sed 's/\x1b\$B\([^\x1b]*\)\x1b\$(O/\x1b$B\1/g; s/\x1b\$(O/\x1b$B/g'
}

: > "$shots/qmconv.log"
check "qmconv detect: every page is Shift_JIS" detect_all "$site" ShiftJIS
convert_all "$site" "$work/jis" jis
check "qmconv detect: every converted page is JIS" detect_all "$work/jis" JIS
for p in $pages; do
  iconv_jis "$want/$p" > "$work/iconv.jis"
  check "$p in JIS is what iconv writes" same "$work/jis/$p" "$work/iconv.jis"
done
convert_all "$work/jis" "$work/back" sjis
check "qmconv detect: every page converted back is Shift_JIS" detect_all "$work/back" ShiftJIS
for p in index.html shops/yaoya.html info/access.html; do
  check "$p is itself again, byte for byte" same "$work/back/$p" "$site/$p"
done
check "shops/kissa.html is itself again with full-width katakana" \
  same "$work/back/shops/kissa.html" "$want/shops/kissa.html"

# The JIS top page as RTF, read by LibreOffice in a profile of its own: its text (as
# plain text, without the empty line that ends the document and the U+2006 that
# LibreOffice puts before each leading blank), its colours (from the flat ODF
# document), and a picture of its first page as LibreOffice prints it.
jis_page="$work/jis/index.html"
"$qmconv" rtf "$jis_page" > "$work/index.rtf"
check "qmconv rtf writes the page" [ -s "$work/index.rtf" ]
libreoffice() {  # libreoffice FILTER: index.rtf converted into $work/lo
  timeout 90 soffice -env:UserInstallation="file://$work/lo-profile" --headless \
    --convert-to "$1" --outdir "$work/lo" "$work/index.rtf" > /dev/null 2>>"$work/lo.log"
}
libreoffice "txt:Text (encoded):UTF8"
iconv -f CP932 -t UTF-8 "$want/index.html" | tr -d '\r' > "$work/index.txt.want"
sed 's/^\xef\xbb\xbf//; s/\xe2\x80\x86//g' "$work/lo/index.txt" | tr -d '\r' |
  sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' > "$work/index.txt"
check "LibreOffice reads the page's text from the RTF" same "$work/index.txt" "$work/index.txt.want"
libreoffice fodt
/usr/bin/python3 "$(dirname "$0")/lib/odt_runs.py" "$work/lo/index.fodt" > "$work/runs" 2>>"$work/lo.log"
tab=$(printf '\t')
for run in "#0000ff${tab}h1" "#0000ff${tab}/title" "#800080${tab}href=" \
           "#ff0000${tab}\"shops/kissa.html\"" "#008000${tab}!-- 年末の大売り出しの告知 --" \
           "#ff0000${tab}&copy;" "-${tab}>さくら町商店会<"; do
  check "LibreOffice shows '${run#*"$tab"}' in ${run%%"$tab"*}" grep -q -x -F -e "$run" "$work/runs"
done
check "LibreOffice reads the font name written in Shift_JIS" \
  grep -q 'style:font-name="ＭＳ ゴシック"' "$work/lo/index.fodt"
libreoffice pdf
check "LibreOffice prints the page" \
  pdftoppm -png -r 80 -singlefile "$work/lo/index.pdf" "$shots/01-libreoffice"

# The JIS top page in the real window: its text over AT-SPI, the tab's hint saying it
# is saved as JIS, then File > 漢字ｺｰﾄﾞの変換 > ShiftJISに変換して保存 into a new file.
start_xvfb
start_atspi
start_program "$bin/quillmark" "$jis_page"
# The text a screen reader reads, less the line break that atspi prints after it.
iconv -f CP932 -t UTF-8 "$site/index.html" > "$work/shown.want"
shows_page() { atspi value index.html | head -c -1 | cmp -s - "$work/shown.want"; }
check "the window shows the page as it was written in Shift_JIS" waitfor 15 shows_page
sleep 0.5
shot 02-opened

# The tab's hint, on the screen under the pointer and to a screen reader. Without a
# window manager the window becomes active, as hints need, by a click in it.
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 450)) $((Y + 300)) click 1
sleep 0.3
before=$(windows)
click_at=$(atspi centre "page tab" index.html) && xdotool mousemove $click_at
check "the tab's hint comes up" waitfor 10 morewindows "$before"
sleep 0.3
shot 03-hint
hint_says() { atspi list "page tab" | grep -q -F -e "$1"; }
check "the hint says the page is saved as JIS" waitfor 5 hint_says '保存する形式: JIS (LF)'
xdotool mousemove $((X + 450)) $((Y + 300))
check "the hint goes when the pointer leaves the tab" waitfor 10 nomorewindows "$before"

# The editor's own conversion: File > 漢字ｺｰﾄﾞの変換(&E) (the second &E of the menu)
# > ShiftJISに変換して保存(&S)... into a new file, which is the page its author wrote.
menu alt+f e e s
save_as 04-save-dialog "$work/editor.html"
check "the editor's Shift_JIS is the page its author wrote" same "$work/editor.html" "$site/index.html"
check "the hint still says JIS: the document stays a JIS document" hint_says '保存する形式: JIS (LF)'
sleep 0.3
shot 05-converted
xdotool windowfocus "$main" 2>/dev/null
menu alt+f x
check_exit
iconv_jis "$want/index.html" > "$work/iconv.jis"
check "the JIS page is untouched" same "$jis_page" "$work/iconv.jis"
finish journey_site
