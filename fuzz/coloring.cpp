// The colouring of any text, read back through the RTF reader: the text comes back
// exactly (lone CR as CR LF, lone LF gone, as the document's paragraph marks give them),
// the styled text made without the document is what loading it gives, and the chunks of
// an insertion concatenate to the text, each byte in its chunk's class.
#include "editor/html_coloring.h"
#include "fuzz_input.h"
#include "richedit/rich_text_model.h"
#include "richedit/rtf_reader.h"

using editor::ColoringFields;

namespace {

std::string asParagraphs(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += "\r\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text[i] != '\n') {
      out.push_back(text[i]);
    }
  }
  return out;
}

editor::ColorValue colorOf(qmfuzz::Input& in) {
  editor::ColorValue v = 0;
  for (int i = 0; i < 4; ++i) v = v << 8 | in.byte();
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qmfuzz::Input in(data, size);
  ColoringFields f;
  if (in.flag()) {
    f.TagColor = colorOf(in);
    f.OptColor = colorOf(in);
    f.ValueColor = colorOf(in);
    f.ComColor = colorOf(in);
    f.MarkColor = colorOf(in);
    f.FontName = std::string(in.bytes(in.below(12)));
    f.FontSize = static_cast<int>(in.byte()) - 16;
    if (in.flag()) f.FontSize *= 8000000;  // towards the ends of int
    f.FontStyle = static_cast<std::uint8_t>(in.byte() & 3);
  }
  const std::string_view text = in.rest();
  const std::string what = qmfuzz::shown(text);

  richedit::RichTextModel loaded;
  QM_FUZZ_CHECK(!richedit::readRtf(editor::ColoredRtf(text, f), loaded).truncated, what);
  QM_FUZZ_CHECK(loaded.text() == asParagraphs(text), what + "\ngave " + qmfuzz::shown(loaded.text()));

  const richedit::StyledText direct = editor::ColoredText(text, f);
  QM_FUZZ_CHECK(direct.text == loaded.text(), what);
  QM_FUZZ_CHECK(direct.table == loaded.styleTable(), what);
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    const richedit::StyleTable::Index s = i < direct.runs.size() ? direct.runs.styleAt(i) : 0;
    QM_FUZZ_CHECK(s == loaded.styleAt(i), what + " at " + std::to_string(i));
  }

  std::string joined;
  std::vector<std::uint8_t> classes;
  for (const editor::ColorChunk& c : editor::ColoredChunks(text)) {
    QM_FUZZ_CHECK(!c.bytes.empty() && c.colorClass <= editor::ccMark, what);
    joined += c.bytes;
    classes.insert(classes.end(), c.bytes.size(), c.colorClass);
  }
  QM_FUZZ_CHECK(joined == text, what);
  QM_FUZZ_CHECK(editor::ColoredClasses(text) == classes, what);
  return 0;
}
