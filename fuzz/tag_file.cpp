// The tag file reader and writer on any text: a refused text leaves the live set as it
// was; a read set keeps its counts within its slots with every slot beyond them empty;
// and its file, read again, is the same set and writes the same text.
#include "fuzz_input.h"
#include "tags/tag_file.h"
#include "tags/tag_sets.h"

using namespace tags;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::unique_ptr<TTagSet> before = [] {
    auto set = qmtest::emptySet();
    if (!ParseTagFile(qmtest::pageBlock("live", "1", qmtest::tagBlock("L", "1", qmtest::colBlock("C"))), *set))
      std::abort();
    return set;
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string what = qmfuzz::shown(text);
  auto live = qmtest::copyOf(*before);
  if (!ParseTagFile(text, *live)) {
    QM_FUZZ_CHECK(qmtest::firstDifference(*live, *before).empty(), what);
    return 0;
  }
  QM_FUZZ_CHECK(qmtest::unsettled(*live).empty(), what + "\n" + qmtest::unsettled(*live));
  // A field whose text is a marker is read as that marker: such a set reads otherwise.
  if (qmtest::holdsMarker(*live)) return 0;
  const std::string written = TagFileText(*live);
  auto again = qmtest::emptySet();
  QM_FUZZ_CHECK(ParseTagFile(written, *again), what);
  QM_FUZZ_CHECK(qmtest::firstDifference(*again, *live).empty(),
                what + "\n" + qmtest::firstDifference(*again, *live));
  QM_FUZZ_CHECK(TagFileText(*again) == written, what);
  return 0;
}
