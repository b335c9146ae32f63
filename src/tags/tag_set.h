#pragma once
// The tag set: pages of tag definitions, each tag with its attribute definitions, in
// slots of fixed number. Entries beyond a count are always empty, so that an entry
// added later in that slot starts empty. All strings are Shift_JIS.
#include <array>
#include <cstdint>
#include <string>

namespace tags {

inline constexpr int kMaxPages = 20;
inline constexpr int kMaxTags = 20;  // on a page
inline constexpr int kMaxCols = 15;  // attribute definitions of a tag

// TTag::Kind
inline constexpr std::int32_t tkTag = 0, tkText = 1;
// TTag::Show
inline constexpr std::int32_t tsShown = 0, tsHidden = 1;
// TTagOpt::Kind
inline constexpr std::uint8_t okText = 0, okList = 1, okUrl = 2, okColor = 3, okNoValue = 4;
// TTagOpt::Quote
inline constexpr std::int32_t oqQuoted = 0, oqBare = 1;

struct TTagOpt {
  std::string Name;
  std::uint8_t Kind = okText;
  std::int32_t Quote = oqQuoted;
  std::string Hint;
  std::string List;  // the choices of a list, bar-encoded
};

struct TTag {
  std::string Name;
  std::int32_t Kind = tkTag;
  std::string Define;    // "<" element name ">", as typed; empty for text
  std::string ElemName;  // the name between Define's "<" and first ">"
  std::string Format;    // the text inserted, bar-encoded
  std::int32_t Show = tsShown;
  std::string Image;  // bare name of the palette picture in the Image folder
  std::string Hint;
  std::string HelpNo;  // decimal text, may be empty
  std::int32_t ColCount = 0;
  std::array<TTagOpt, kMaxCols> Cols;
};

struct TPage {
  std::string Name;
  std::int32_t Count = 0;
  std::array<TTag, kMaxTags> Tags;
};

// A whole set, as live in the program or as read from a file. It is large (every slot
// is there), so it belongs on the heap.
struct TTagSet {
  std::array<TPage, kMaxPages> TagPages;
  std::int32_t PageCount = 0;
};

}  // namespace tags
