#pragma once
// A plain, unsorted list of Shift_JIS strings: keeps insertion order, accepts
// duplicates; look-up by value ignores the case of ASCII letters.
#include <string>
#include <string_view>
#include <vector>

#include "platform/sjis_codec.h"

namespace app {

using platform::sameTextIgnoringCase;

class StringList {
 public:
  using const_iterator = std::vector<std::string>::const_iterator;

  int Count() const { return static_cast<int>(items_.size()); }
  const std::string& operator[](int i) const { return items_.at(static_cast<std::size_t>(i)); }
  std::string& operator[](int i) { return items_.at(static_cast<std::size_t>(i)); }
  void Add(std::string s) { items_.push_back(std::move(s)); }
  void Insert(int i, std::string s) { items_.insert(items_.begin() + i, std::move(s)); }
  void Delete(int i) { items_.erase(items_.begin() + i); }
  void Clear() { items_.clear(); }
  int IndexOf(std::string_view s) const;

  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  const std::vector<std::string>& items() const { return items_; }
  bool operator==(const StringList&) const = default;

 private:
  std::vector<std::string> items_;
};

}  // namespace app
