#include "tags/bare_name.h"

#include "platform/error.h"
#include "platform/paths.h"
#include "platform/sjis_codec.h"

namespace tags {

using platform::sj;

std::string BareNameRefusal(std::string_view name) {
  bool bare = !name.empty() && name != "." && name != "..";
  // "\" is no separator here, but it is one where tag files are also written by hand.
  for (std::size_t i = 0; bare && i < name.size(); i += platform::sjisCharLength(name, i)) {
    char c = name[i];
    bare = c != platform::kPathSeparator && c != '\\' && c != '\0';
  }
  if (bare) return {};
  return sj("\r\n「") + std::string(name) + sj("」はファイル名として使えません。\r\n") +
         sj("フォルダを含まない名前だけを指定してください（「/」「\\」や「..」は使えません）。");
}

void RequireBareName(std::string_view name) {
  if (std::string refusal = BareNameRefusal(name); !refusal.empty()) throw platform::Error(refusal);
}

}  // namespace tags
