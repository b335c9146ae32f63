#include "tags/tag_file.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/read_file.h"
#include "platform/sjis_codec.h"
#include "tags/bare_name.h"
#include "text/line_list.h"

namespace tags {

namespace {

constexpr std::string_view kVersion = "Version 1.13";
constexpr std::string_view kPage = "//Page//", kTag = "//Tag//", kTagCol = "//TagCol//";
constexpr std::string_view kEndPage = "//EndPage//", kEndTag = "//EndTag//",
                           kEndTagCol = "//EndTagCol//";

// Decimal digits with an optional "-", nothing else, within 32 bits.
bool parseInteger(std::string_view text, std::int32_t& number) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// A marker line with the numbers among its fields; the other fields are read from the
// lines when the set is filled.
struct Mark {
  enum Kind : std::uint8_t { page, tag, tagCol, endPage, endTag, endTagCol } kind;
  int at;
  std::int32_t numbers[3] = {};
};

// Which marker a line is, if it is one.
std::optional<Mark::Kind> markerOf(std::string_view line) {
  // Every marker begins with "//": most lines are fields and go by on that test alone.
  if (line.size() < kTag.size() || line[0] != '/' || line[1] != '/') return std::nullopt;
  if (line == kPage) return Mark::page;
  if (line == kTag) return Mark::tag;
  if (line == kTagCol) return Mark::tagCol;
  if (line == kEndPage) return Mark::endPage;
  if (line == kEndTag) return Mark::endTag;
  if (line == kEndTagCol) return Mark::endTagCol;
  return std::nullopt;
}

// The markers of the file in order, each with its numbers, or nothing when a marker's
// fields run past the end or a number field is not an integer. Fields are lines like any
// other, so a field whose text is a marker is a marker as well.
std::optional<std::vector<Mark>> scanMarkers(const text::TLightStrings& lines) {
  std::vector<Mark> marks;
  const int n = lines.FCount();
  for (int i = 0; i < n; ++i) {
    std::optional<Mark::Kind> kind = markerOf(lines.GetView(i));
    if (!kind) continue;
    Mark& mark = marks.emplace_back(Mark{*kind, i});
    auto numbers = [&](int fields, std::initializer_list<int> at) {
      if (i + fields >= n) return false;
      int k = 0;
      for (int field : at)
        if (!parseInteger(lines.GetView(i + field), mark.numbers[k++])) return false;
      return true;
    };
    bool whole = true;
    switch (*kind) {
      case Mark::page: whole = numbers(2, {2}); break;
      case Mark::tag: whole = numbers(10, {2, 6, 10}); break;
      case Mark::tagCol: whole = numbers(5, {2, 3}); break;
      default: break;
    }
    if (!whole) return std::nullopt;
  }
  return marks;
}

// Which slots a block wrote, so that counts can be held to what was read and only the
// slots written need emptying.
struct Written {
  bool pages[kMaxPages] = {};
  bool tags[kMaxPages][kMaxTags] = {};
  bool cols[kMaxPages][kMaxTags][kMaxCols] = {};
};

// The count, within 0 and the number of slots written from the first on.
template <std::size_t N>
std::int32_t heldCount(std::int64_t count, const bool (&written)[N]) {
  std::int64_t read = std::find(std::begin(written), std::end(written), false) - std::begin(written);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(count, 0, read));
}

// Holds every count to what was read and empties every slot beyond it.
void settle(TTagSet& set, std::int64_t endPages, const Written& written) {
  set.PageCount = heldCount(endPages, written.pages);
  for (int p = 0; p < kMaxPages; ++p) {
    TPage& page = set.TagPages[p];
    if (p < set.PageCount) {
      page.Count = heldCount(page.Count, written.tags[p]);
    } else {
      page.Name.clear();
      page.Count = 0;
    }
    for (int t = 0; t < kMaxTags; ++t) {
      TTag& tag = page.Tags[t];
      bool kept = t < page.Count;
      if (kept) {
        tag.ColCount = heldCount(tag.ColCount, written.cols[p][t]);
      } else if (written.tags[p][t]) {
        tag = TTag();
        continue;
      }
      for (int c = kept ? tag.ColCount : 0; c < kMaxCols; ++c)
        if (written.cols[p][t][c]) tag.Cols[c] = TTagOpt();
    }
  }
}

// Fills `set` (all of its slots empty) from the markers, noting the slots written in
// `written`. Gives the number of "//EndPage//" lines.
std::int64_t readBlocks(const text::TLightStrings& lines, const std::vector<Mark>& marks,
                        TTagSet& set, Written& written) {
  // The indexes grow without bound; only slots within the limits are written.
  std::int64_t page = 0, tag = 0, col = 0;
  auto inPages = [&] { return page < kMaxPages; };
  auto inTags = [&] { return inPages() && tag < kMaxTags; };
  auto inCols = [&] { return inTags() && col < kMaxCols; };

  for (const Mark& mark : marks) {
    auto text = [&](int n) { return lines.GetView(mark.at + n); };
    switch (mark.kind) {
      case Mark::page:
        if (inPages()) {
          TPage& to = set.TagPages[page];
          to.Name = text(1);
          to.Count = mark.numbers[0];
          written.pages[page] = true;
        }
        tag = 0;
        break;
      case Mark::tag:
        if (inTags()) {
          // Only the fields: attribute definitions already in the slot stay.
          TTag& to = set.TagPages[page].Tags[tag];
          to.Name = text(1);
          to.Kind = mark.numbers[0];
          to.Define = text(3);
          to.ElemName = text(4);
          to.Format = text(5);
          to.Show = mark.numbers[1];
          to.Image = text(7);
          to.Hint = text(8);
          to.HelpNo = text(9);
          to.ColCount = mark.numbers[2];
          written.tags[page][tag] = true;
        }
        col = 0;
        break;
      case Mark::tagCol:
        if (inCols()) {
          TTagOpt& to = set.TagPages[page].Tags[tag].Cols[col];
          to.Name = text(1);
          to.Kind = static_cast<std::uint8_t>(static_cast<std::uint32_t>(mark.numbers[0]) & 0xFF);
          to.Quote = mark.numbers[1];
          to.Hint = text(4);
          to.List = text(5);
          written.cols[page][tag][col] = true;
        }
        break;
      case Mark::endPage: ++page; break;
      case Mark::endTag: ++tag; break;
      case Mark::endTagCol: ++col; break;
    }
  }
  return page;
}

bool emptyOpt(const TTagOpt& opt) {
  static const TTagOpt none;
  return opt.Name.empty() && opt.Kind == none.Kind && opt.Quote == none.Quote &&
         opt.Hint.empty() && opt.List.empty();
}

bool emptyTag(const TTag& tag) {
  // Made once: an empty slot holds some fifty strings.
  static const TTag none;
  return tag.Name.empty() && tag.Kind == none.Kind && tag.Define.empty() &&
         tag.ElemName.empty() && tag.Format.empty() && tag.Show == none.Show &&
         tag.Image.empty() && tag.Hint.empty() && tag.HelpNo.empty() &&
         tag.ColCount == none.ColCount && std::all_of(tag.Cols.begin(), tag.Cols.end(), emptyOpt);
}

}  // namespace

const std::string& NotATagFileMessage() {
  return platform::sj("\r\nこのファイルはタグ定義ファイルではありません");
}

bool ParseTagFile(std::string_view text, TTagSet& set) {
  text::TLightStrings lines;
  lines.SetText(text);
  // The whole file is checked before the set is touched, so that the set is read into
  // where it lies: a second set of every slot costs more than keeping the markers.
  std::optional<std::vector<Mark>> marks = scanMarkers(lines);
  if (!marks) return false;
  for (TPage& page : set.TagPages) {
    page.Name.clear();
    page.Count = 0;
    // A slot already empty, as every slot of a new set, is left as it is.
    for (TTag& tag : page.Tags)
      if (!emptyTag(tag)) tag = TTag();
  }
  auto written = std::make_unique<Written>();
  settle(set, readBlocks(lines, *marks, set, *written), *written);
  return true;
}

std::string TagFileText(const TTagSet& set) {
  std::string out;
  auto line = [&out](std::string_view s) {
    out += s;
    out += "\r\n";
  };
  auto number = [&line](std::int32_t n) { line(std::to_string(n)); };
  line(kVersion);
  // Counts outside the slots would give a file that does not read back as written.
  int pages = std::clamp<std::int32_t>(set.PageCount, 0, kMaxPages);
  for (int p = 0; p < pages; ++p) {
    const TPage& page = set.TagPages[p];
    int tags = std::clamp<std::int32_t>(page.Count, 0, kMaxTags);
    line(kPage);
    line(page.Name);
    number(tags);
    for (int t = 0; t < tags; ++t) {
      const TTag& tag = page.Tags[t];
      int cols = std::clamp<std::int32_t>(tag.ColCount, 0, kMaxCols);
      line(kTag);
      line(tag.Name);
      number(tag.Kind);
      line(tag.Define);
      line(tag.ElemName);
      line(tag.Format);
      number(tag.Show);
      line(tag.Image);
      line(tag.Hint);
      line(tag.HelpNo);
      number(cols);
      for (int c = 0; c < cols; ++c) {
        const TTagOpt& opt = tag.Cols[c];
        line(kTagCol);
        line(opt.Name);
        number(opt.Kind);
        number(opt.Quote);
        line(opt.Hint);
        line(opt.List);
        line(kEndTagCol);
      }
      line(kEndTag);
    }
    line(kEndPage);
  }
  return out;
}

bool ReadTagFile(TTagSet& live, const std::string& folder, const std::string& fileName) {
  return ParseTagFile(TagFileBytes(folder, fileName), live);
}

std::string TagFileBytes(const std::string& folder, const std::string& fileName) {
  RequireBareName(fileName);
  return platform::readFileBytes(platform::toOsPath(folder + fileName));
}

void WriteTagFile(const TTagSet& set, const std::string& folder, const std::string& fileName) {
  RequireBareName(fileName);
  platform::writeFileAtomically(platform::toOsPath(folder + fileName), TagFileText(set));
}

}  // namespace tags
