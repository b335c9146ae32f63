#pragma once
// The program's one live tag set, held by its owner; the palette, the Tag menus and the
// inspector read it, the tag file and the tag set editor replace or edit it.
#include <memory>
#include <string>
#include <string_view>

#include "tags/tag_set.h"

namespace tags {

class LiveTagSet {
 public:
  LiveTagSet() : set_(std::make_unique<TTagSet>()) {}

  TTagSet& get() { return *set_; }
  const TTagSet& get() const { return *set_; }
  int PageCount() const { return set_->PageCount; }
  // Takes `set` as the live set, in place of a copy of it.
  void replace(std::unique_ptr<TTagSet> set) { set_ = std::move(set); }

  // The tag in slot `tag` of page `page` when both lie within their counts; otherwise
  // null (a control built from an older set).
  const TTag* tagAt(int page, int tag) const;

 private:
  std::unique_ptr<TTagSet> set_;
};

// A palette button is named "T" with the page and the tag index in two digits each
// (T0312: tag 12 of page 3), so that the name names the tag's slot.
std::string PaletteButtonName(int page, int tag);
// The indexes read back from such a name; false for a name of another form.
bool PaletteButtonIndexes(std::string_view name, int& page, int& tag);

}  // namespace tags
