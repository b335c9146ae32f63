// The rich text model's edits against a plain string and a style per byte: the text,
// the styles and their runs, the lines, the character boundaries and the steps over
// them, and find (a match starts and ends on boundaries, letters of single-byte
// characters in either case unless the case must match).
#include <set>
#include <vector>

#include "fuzz_input.h"
#include "platform/sjis_codec.h"
#include "richedit/find.h"
#include "richedit/rich_text_model.h"
#include "support_files/text_reference.h"

using richedit::RichTextModel;
using Style = RichTextModel::StyleIndex;

namespace {

// The reference that the model is compared with. styles holds one entry per byte of text, so every
// edit must change both by the same amount.
struct Plain {
  std::string text;
  std::vector<Style> styles;
};

bool letter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Tries the boundaries in ascending order, which the set guarantees, so the first match is the
// lowest one. The whole match must lie within from and to; if from is past to, nothing is found.
std::size_t findByRule(const Plain& p, std::string_view what, std::size_t from, std::size_t to,
                       bool matchCase, const std::set<std::size_t>& bounds) {
  const std::string& t = p.text;
  to = std::min(to, t.size());
  if (what.empty()) return RichTextModel::npos;
  for (std::size_t k : bounds) {
    if (k < from || k + what.size() > to) continue;
    if (!bounds.count(k + what.size())) continue;
    bool same = true;
    for (std::size_t i = 0; i < what.size() && same; ++i) {
      const unsigned char a = t[k + i], b = what[i];
      // Only a byte that starts a single-byte character is a letter.
      const bool single = bounds.count(k + i) && bounds.count(k + i + 1);
      // Setting bit 0x20 folds case, as 0x41 "A" becomes 0x61 "a". The letter tests keep out pairs
      // such as "@" and "`", which also differ in that bit alone. The single test keeps out second
      // bytes of two-byte characters: 0x83 0x41 and 0x83 0x61 are different characters.
      same = a == b || (!matchCase && single && letter(a) && letter(b) && (a | 0x20) == (b | 0x20));
    }
    if (same) return k;
  }
  return RichTextModel::npos;
}

void checkAgainst(const RichTextModel& m, const Plain& p, const std::string& trail) {
  QM_FUZZ_CHECK(m.text() == p.text, trail);
  for (std::size_t i = 0; i < p.text.size(); ++i) QM_FUZZ_CHECK(m.styleAt(i) == p.styles[i], trail);
  // The runs end where the style changes, and nowhere else.
  for (std::size_t at = 0; at < p.text.size();) {
    const RichTextModel::StyleRun r = m.runAt(at);
    // r.end > at also makes the loop advance, since the next run is asked for at r.end.
    QM_FUZZ_CHECK(r.start == at && r.end > at && r.end <= p.text.size(), trail);
    QM_FUZZ_CHECK(r.end == p.text.size() || p.styles[r.end] != r.style, trail);
    at = r.end;
  }
  const std::vector<std::size_t> starts = qmtest::referenceLineStarts(p.text);
  QM_FUZZ_CHECK(m.lineCount() == starts.size(), trail);
  for (std::size_t l = 0; l < starts.size(); ++l) {
    QM_FUZZ_CHECK(m.lineStart(l) == starts[l], trail);
    const std::size_t end = l + 1 < starts.size() ? starts[l + 1] : p.text.size();
    std::string_view line = std::string_view(p.text).substr(starts[l], end - starts[l]);
    // CR LF is tried first so that both bytes go; a test for LF alone would leave the CR in the
    // line.
    if (line.ends_with("\r\n")) line.remove_suffix(2);
    else if (line.ends_with('\r') || line.ends_with('\n')) line.remove_suffix(1);
    QM_FUZZ_CHECK(m.lineText(l) == line, trail);
    QM_FUZZ_CHECK(m.lineEnd(l) == starts[l] + line.size(), trail);
  }
  const std::set<std::size_t> bounds = qmtest::forwardBoundaries(p.text);
  std::size_t previous = 0;
  // The end of the text is a valid position too, so the loop includes it.
  for (std::size_t pos = 0; pos <= p.text.size(); ++pos) {
    const bool boundary = bounds.count(pos) > 0;
    QM_FUZZ_CHECK(m.isBoundary(pos) == boundary, trail + " at " + std::to_string(pos));
    if (boundary) previous = pos;
    // previous is the last boundary at or before pos. Inside a two-byte character at 0, position 1
    // snaps back to 0.
    QM_FUZZ_CHECK(m.snap(pos) == previous, trail + " snap " + std::to_string(pos));
    const std::size_t l = m.lineOfOffset(pos);
    // The line of an offset is the last one starting at or before it, so the end of the text
    // belongs to the last line.
    QM_FUZZ_CHECK(l < starts.size() && starts[l] <= pos && (l + 1 == starts.size() || pos < starts[l + 1]),
                  trail + " line of " + std::to_string(pos));
  }
  // Walks neighbouring pairs, so nextChar is not asked at the end nor prevChar at the start.
  // std::next needs the set to hold at least one boundary.
  for (auto it = bounds.begin(); std::next(it) != bounds.end(); ++it) {
    QM_FUZZ_CHECK(m.nextChar(*it) == *std::next(it), trail);
    QM_FUZZ_CHECK(m.prevChar(*std::next(it)) == *it, trail);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qmfuzz::Input in(data, size);
  RichTextModel m;
  Plain p;
  // A limit below 64 lets short inputs reach the maximum length, where replacements are cut.
  const std::size_t most = in.flag() ? in.below(64) : RichTextModel::kDefaultMaxLength;
  m.setMaxLength(most);
  std::string trail = "max " + std::to_string(most);
  for (int step = 0; step < 64 && !in.empty(); ++step) {
    const std::size_t size0 = p.text.size();
    switch (in.byte() % 4) {
      case 0:
      case 1: {  // replace
        // Both values are clamped before the call, pos first, because size0 - pos would wrap
        // around if pos were past the end.
        std::size_t pos = std::min(in.below(size0 + 3), size0);
        std::size_t len = std::min(in.below(8), size0 - pos);
        const std::string bytes(in.bytes(in.below(12)));
        const Style style = static_cast<Style>(in.below(4));
        // The bytes being replaced free their space first. With most 10, size0 9 and len 2, 7
        // bytes stay and room is 3; the comparison avoids an unsigned wrap when no space is left.
        const std::size_t room = size0 - len >= most ? 0 : most - (size0 - len);
        // A character that would be split by the limit is left out whole: with room 3, two
        // two-byte characters give fits 2.
        const std::size_t fits = platform::fittingPrefix(bytes, room);
        QM_FUZZ_CHECK(m.replace(pos, len, bytes, style) == fits, trail);
        p.text.replace(pos, len, bytes.substr(0, fits));
        p.styles.erase(p.styles.begin() + pos, p.styles.begin() + pos + len);
        p.styles.insert(p.styles.begin() + pos, fits, style);
        trail += " replace " + std::to_string(pos) + "," + std::to_string(len) + "," + qmfuzz::shown(bytes);
        break;
      }
      case 2: {  // style
        std::size_t pos = in.below(size0 + 2), len = in.below(8);
        const Style style = static_cast<Style>(in.below(4));
        // The model gets the raw range, which may run past the end; only the reference's copy is
        // clamped afterwards, so the model has to clamp in the same way.
        m.setStyle(pos, len, style);
        pos = std::min(pos, size0);
        len = std::min(len, size0 - pos);
        std::fill_n(p.styles.begin() + pos, len, style);
        trail += " style " + std::to_string(pos) + "," + std::to_string(len);
        break;
      }
      default: {  // find
        const std::size_t from = in.below(size0 + 2), to = in.below(size0 + 2);
        const bool matchCase = in.flag();
        std::string what(in.bytes(in.below(4)));
        // Takes the search text from the document itself, so that matches do occur. The cut may
        // begin or end inside a character, which tests the boundary rule.
        if (in.flag() && size0 > 0) what = p.text.substr(in.below(size0), 1 + in.below(4));
        const std::size_t got = richedit::findText(m, what, from, to, {matchCase, false});
        const std::size_t want = findByRule(p, what, from, to, matchCase, qmtest::forwardBoundaries(p.text));
        QM_FUZZ_CHECK(got == want, trail + " in " + qmfuzz::shown(p.text) + " find " + qmfuzz::shown(what) +
                                       " from " + std::to_string(from) + " to " + std::to_string(to) +
                                       " gave " + std::to_string(got) + " not " + std::to_string(want));
        break;
      }
    }
    // Runs after every step, so a disagreement shows up at the edit that caused it.
    checkAgainst(m, p, trail);
  }
  return 0;
}
