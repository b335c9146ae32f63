// Detection and the conversions on any lines, held to the rules written out byte by byte
// (and keeping every byte: a NUL is no end of the text);
// and the Shift_JIS text that the editor writes (ASCII and JIS X 0208 characters) goes
// to JIS and EUC and back unchanged.
#include "fuzz_input.h"
#include "line_rules.h"
#include "support_files/kanji_rules.h"
#include "text/kanji_code.h"

using namespace text;
using qmfuzz::shownLines;
using qmtest::Lines, qmtest::linesOf, qmtest::listOf;

namespace {

void checkRules(std::string_view bytes) {
  // Lines as the input gives them, split at LF, so that lines may hold CR and NUL.
  TLightStrings list;
  for (std::size_t at = 0; at <= bytes.size();) {
    std::size_t end = std::min(bytes.find('\n', at), bytes.size());
    list.Add(bytes.substr(at, end - at));
    at = end + 1;
  }
  const std::string text = list.GetText();
  const struct {
    KanjiCode from, to;
    std::string (*rule)(const std::string&);
  } ways[] = {{kcEUC, kcShiftJIS, qmtest::eucToSjisByRule},
              {kcJIS, kcShiftJIS, qmtest::jisToSjisByRule},
              {kcShiftJIS, kcEUC, qmtest::sjisToEucByRule},
              {kcShiftJIS, kcJIS, qmtest::sjisToJisByRule}};
  for (const auto& way : ways) {
    TLightStrings got = list;
    ConvertKanjiCode(got, way.from, way.to);
    // Every byte of a converted text is kept, NULs too: its lines are split again at
    // their line ends alone.
    QM_FUZZ_CHECK(linesOf(got) == qmfuzz::splitLines(way.rule(text)),
                  qmfuzz::shown(text) + " from " + KanjiCodeName(way.from) + " to " +
                      KanjiCodeName(way.to) + " gave " + shownLines(linesOf(got)));
  }
  const KanjiCode code = qmtest::detectByRule(text);
  TLightStrings detected = list, expected = list;
  QM_FUZZ_CHECK(DetectKanjiCode(detected) == code, qmfuzz::shown(text));
  ConvertKanjiCode(expected, code, kcShiftJIS);
  QM_FUZZ_CHECK(linesOf(detected) == linesOf(expected), qmfuzz::shown(text));
}

// Lines of ASCII (no ESC, NUL, CR or Ctrl-Z) and of full-width characters.
Lines writtenSjis(qmfuzz::Input& in) {
  Lines lines{""};
  while (!in.empty()) {
    unsigned b = in.byte();
    if (b == '\n') {
      lines.emplace_back();
    } else if (b < 0x80 && b != 0x1B && b != 0 && b != '\r' && b != 0x1A) {
      lines.back().push_back(static_cast<char>(b));
    } else {
      const std::uint16_t jis = static_cast<std::uint16_t>((0x21 + b % 94) << 8 | (0x21 + in.byte() % 94));
      const std::uint16_t sjis = JisToSjis(jis);
      lines.back() += {static_cast<char>(sjis >> 8), static_cast<char>(sjis & 0xFF)};
    }
  }
  return lines;
}

void checkRoundTrips(qmfuzz::Input& in) {
  const Lines sjis = writtenSjis(in);
  for (KanjiCode other : {kcJIS, kcEUC}) {
    TLightStrings list = listOf(sjis);
    ConvertKanjiCode(list, kcShiftJIS, other);
    TLightStrings there = list;
    ConvertKanjiCode(list, other, kcShiftJIS);
    QM_FUZZ_CHECK(linesOf(list) == sjis, shownLines(sjis) + " through " + KanjiCodeName(other));
    // And between the two others, straight.
    const KanjiCode third = other == kcJIS ? kcEUC : kcJIS;
    ConvertKanjiCode(there, other, third);
    ConvertKanjiCode(there, third, kcShiftJIS);
    QM_FUZZ_CHECK(linesOf(there) == sjis, shownLines(sjis) + " from " + KanjiCodeName(other));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qmfuzz::Input in(data, size);
  if (in.flag()) {
    checkRoundTrips(in);
  } else {
    checkRules(in.rest());
  }
  return 0;
}
