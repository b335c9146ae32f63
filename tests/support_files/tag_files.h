#pragma once
// A tag file in the program folder that holds one page with one tag, for the tests
// that need a definition for the tag at the caret.
#include <memory>
#include <string>

#include "platform/paths.h"
#include "tags/tag_file.h"

namespace qmtest {

inline void writeOneTagFile(const std::string& pageName, const tags::TTag& tag) {
  auto set = std::make_unique<tags::TTagSet>();
  set->PageCount = 1;
  set->TagPages[0].Name = pageName;
  set->TagPages[0].Count = 1;
  set->TagPages[0].Tags[0] = tag;
  tags::WriteTagFile(*set, platform::programFolder(), "Quilmar.tag");
}

}  // namespace qmtest
