#!/bin/sh
# qmconv from the outside: detection, conversion both ways, and its failures.
# Usage: qmconv.sh BIN_DIR
. "$(dirname "$0")/lib/common.sh"
bin=${1:?bin dir}
qmconv="$bin/qmconv"
work=$(mktemp -d "${TMPDIR:-/tmp}/qmconv.XXXXXX") || exit 1
trap cleanup EXIT

cd "$work" || exit 1
# あい, ｶﾞ and ASCII in each code.
printf 'x\202\240\202\242\266\336\r\n' > sjis.txt
printf 'x\244\242\244\244\245\254\n' > euc.txt
printf 'x\033$B$"$$%%,\033(B\n' > jis.txt
printf '<p>plain</p>\n' > ascii.txt

"$qmconv" detect sjis.txt euc.txt jis.txt ascii.txt > detect.out
printf 'sjis.txt\tShiftJIS\neuc.txt\tEUC\njis.txt\tJIS\nascii.txt\tUndetermined\n' > detect.want
check "detect prints one line per file" same detect.out detect.want

"$qmconv" convert --to euc sjis.txt out.euc
check "sjis to euc widens the katakana, LF line ends" same out.euc euc.txt
"$qmconv" convert --to=jis --from sjis sjis.txt out.jis
check "sjis to jis" same out.jis jis.txt
"$qmconv" convert --to sjis out.jis back.sjis
printf 'x\202\240\202\242\203\113\r\n' > back.want
check "jis back to sjis, detected, CR LF line ends" same back.sjis back.want
"$qmconv" convert --from euc --to jis euc.txt euc.jis
check "euc to jis" same euc.jis jis.txt
"$qmconv" convert --to euc ascii.txt ascii.euc
check "an undetermined file is taken as Shift_JIS" same ascii.euc ascii.txt
cp euc.txt inplace.txt
"$qmconv" convert --to sjis inplace.txt inplace.txt
check "IN and OUT may be one file" same inplace.txt back.want
mkfifo pipe.fifo
cat pipe.fifo > piped.out &
reader=$!
"$qmconv" convert --to euc sjis.txt pipe.fifo; rc=$?
check "a pipe as OUT stays a pipe" [ "$rc" -eq 0 -a -p pipe.fifo ]
[ -p pipe.fifo ] || kill "$reader"  # nobody will ever write to the pipe it waits on
wait "$reader"
check "and receives the text" same piped.out euc.txt
rm -f pipe.fifo piped.out
ln -s inplace.txt link.txt
"$qmconv" convert --to euc sjis.txt link.txt
check "a link as OUT stays a link to the converted file" [ -L link.txt ]
check "through the link" same inplace.txt euc.txt
rm -f link.txt

# UTF-8: あい and ｶﾞ, with and without the byte order mark, LF and CR LF.
printf 'x\343\201\202\343\201\204\357\275\266\357\276\236\n' > utf8.txt
printf '\357\273\277x\343\201\202\343\201\204\357\275\266\357\276\236\r\n' > bom.txt
"$qmconv" detect utf8.txt bom.txt > detect.out
printf 'utf8.txt\tUTF-8\nbom.txt\tUTF-8\n' > detect.want
check "detect names UTF-8, with or without the mark" same detect.out detect.want
"$qmconv" convert --to sjis utf8.txt utf8.sjis
check "UTF-8 to Shift_JIS" same utf8.sjis sjis.txt
"$qmconv" convert --to utf8 sjis.txt sjis.utf8
check "Shift_JIS to UTF-8: no mark, LF" same sjis.utf8 utf8.txt
"$qmconv" convert --to utf8 bom.txt bom.utf8
check "UTF-8 to UTF-8 keeps the mark and CR LF" same bom.utf8 bom.txt
"$qmconv" convert --from utf8 --to euc utf8.txt utf8.euc
check "forced UTF-8 to EUC" same utf8.euc euc.txt
"$qmconv" convert --to utf8 euc.txt euc.utf8
printf 'x\343\201\202\343\201\204\343\202\254\n' > euc.utf8.want
check "EUC to UTF-8 (the katakana as EUC made them full-width)" same euc.utf8 euc.utf8.want
printf 'ok\n\360\237\230\200\n' > emoji.txt
"$qmconv" convert --to sjis emoji.txt emoji.sjis 2> err.txt; rc=$?
check "a UTF-8 file with an emoji is refused with 1" [ "$rc" -eq 1 -a ! -e emoji.sjis ]
check "naming the character and its line" grep -q "emoji.txt: 2 .*U+1F600" err.txt
rm -f emoji.txt

# NUL bytes are data: a, NUL, b on the first line, and NULs around the kanji.
printf 'a\000b\r\nline2\r\n' > nul.txt
"$qmconv" convert --to sjis nul.txt nul.sjis
check "a file with NULs converted to itself is the same file" same nul.sjis nul.txt
printf '\000\202\240\000x\r\n\000\r\n' > nulkanji.sjis
"$qmconv" convert --to euc nulkanji.sjis nul.euc
printf '\000\244\242\000x\n\000\n' > nul.want
check "NULs survive the conversion to EUC" same nul.euc nul.want
"$qmconv" convert --to jis nul.euc nul.jis
printf '\000\033$B$"\033(B\000x\n\000\n' > nul.want
check "and to JIS" same nul.jis nul.want
"$qmconv" convert --to sjis nul.jis nulback.sjis
check "and back to Shift_JIS" same nulback.sjis nulkanji.sjis
"$qmconv" convert --to utf8 nulkanji.sjis nul.utf8
printf '\000\343\201\202\000x\n\000\n' > nul.want
check "and to UTF-8" same nul.utf8 nul.want
"$qmconv" convert --to sjis nul.utf8 nulback.sjis
check "and from it" same nulback.sjis nulkanji.sjis

# Failures: clear message, the right status, no OUT and no leftovers.
printf 'keep me\n' > keep.txt
"$qmconv" convert --to euc missing.txt keep.txt 2> err.txt; rc=$?
check "a missing input fails with 1" [ "$rc" -eq 1 ]
check "the message names the file" grep -q "missing.txt: No such file or directory" err.txt
check "the output is untouched" grep -q "keep me" keep.txt
"$qmconv" convert --to euc sjis.txt nofolder/out.txt 2> err.txt; rc=$?
check "an unwritable output fails with 1" [ "$rc" -eq 1 ]
check "the message names the output" grep -q "nofolder/out.txt" err.txt
check "and says why" grep -q "nofolder/out.txt: No such file or directory" err.txt
"$qmconv" detect sjis.txt missing.txt > detect.out 2> err.txt; rc=$?
check "detect goes on past a missing file and fails with 1" [ "$rc" -eq 1 ]
check "detect still reports the readable file" grep -q "^sjis.txt" detect.out
for bad in "convert --to latin1 sjis.txt o" "convert sjis.txt o" "convert --to euc --from xx a b" \
           "convert --to euc a" "convert --bogus --to euc a b" "detect" "nosuch"; do
  # shellcheck disable=SC2086
  "$qmconv" $bad > /dev/null 2> err.txt; rc=$?
  check "bad usage '$bad' fails with 2" [ "$rc" -eq 2 ]
  check "bad usage '$bad' says why" [ -s err.txt ]
done
check "no file was made by the failures" [ ! -e o -a ! -e a -a ! -e b ]
check "no temporary file is left" [ -z "$(ls | grep -v -E '\.(txt|out|want|euc|jis|sjis|utf8)$')" ]
"$qmconv" --help > help.txt; rc=$?
check "--help succeeds" [ "$rc" -eq 0 ]
check "--help documents both commands" grep -q "qmconv convert --to sjis|jis|euc" help.txt
check "--help documents detect" grep -q "qmconv detect FILE" help.txt

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
