// The RTF reader on any bytes: no memory error, a model whose lines and styles agree with
// its text, never a cut without a reason, and a cut at a smaller maximum length that is
// exactly the whole text's longest prefix of whole characters.
#include <algorithm>

#include "fuzz_input.h"
#include "platform/sjis_codec.h"
#include "richedit/rich_text_model.h"
#include "richedit/rtf_reader.h"
#include "support_files/text_reference.h"

using richedit::RichTextModel;

namespace {

void checkModel(const RichTextModel& m, std::string_view rtf) {
  const std::string_view text = m.text();
  const std::vector<std::size_t> starts = qmtest::referenceLineStarts(text);
  QM_FUZZ_CHECK(m.lineCount() == starts.size(), qmfuzz::shown(rtf));
  for (std::size_t l = 0; l < starts.size(); ++l)
    QM_FUZZ_CHECK(m.lineStart(l) == starts[l], qmfuzz::shown(rtf));
  for (std::size_t i = 0; i < m.size(); ++i)
    QM_FUZZ_CHECK(m.styleAt(i) < m.styleCount(), qmfuzz::shown(rtf));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view rtf(reinterpret_cast<const char*>(data), size);
  // No RTF gives more than two bytes of text per byte, so nothing here reaches 1 MiB.
  RichTextModel whole;
  const richedit::RtfReadResult r = richedit::readRtf(rtf, whole);
  QM_FUZZ_CHECK(!r.truncated, qmfuzz::shown(rtf));
  if (!rtf.starts_with("{\\rtf")) QM_FUZZ_CHECK(whole.text() == rtf, qmfuzz::shown(rtf));
  checkModel(whole, rtf);

  const std::string all(whole.text());
  const std::size_t most = size == 0 ? 0 : data[size - 1] % (all.size() + 2);
  RichTextModel cut;
  cut.setMaxLength(most);
  const richedit::RtfReadResult c = richedit::readRtf(rtf, cut);
  QM_FUZZ_CHECK(c.truncated == (all.size() > most), qmfuzz::shown(rtf));
  QM_FUZZ_CHECK(cut.text() == all.substr(0, platform::fittingPrefix(all, most)), qmfuzz::shown(rtf));
  for (std::size_t i = 0; i < cut.size(); ++i)
    QM_FUZZ_CHECK(cut.style(cut.styleAt(i)) == whole.style(whole.styleAt(i)), qmfuzz::shown(rtf));
  checkModel(cut, rtf);
  return 0;
}
