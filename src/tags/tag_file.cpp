#include "tags/tag_file.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>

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

// The fields of the marker at line `at`: `count` lines that must all be there.
class Fields {
 public:
  Fields(const text::TLightStrings& lines, int at, int count)
      : lines_(lines), at_(at), complete_(at + count < lines.FCount()) {}
  bool complete() const { return complete_; }
  std::string text(int n) const { return lines_.Get(at_ + n); }
  bool integer(int n, std::int32_t& number) const {
    return parseInteger(lines_.GetView(at_ + n), number);
  }

 private:
  const text::TLightStrings& lines_;
  int at_;
  bool complete_;
};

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

// Reads the blocks of the file: into `set` (all of its slots empty), noting the slots
// written in `written`, or only checking them when `set` is null. Gives the number of
// "//EndPage//" lines, or nothing when a block is not whole.
std::optional<std::int64_t> readBlocks(const text::TLightStrings& lines, TTagSet* set,
                                       Written* written) {
  // The indexes grow without bound; only slots within the limits are written.
  std::int64_t page = 0, tag = 0, col = 0;
  auto inPages = [&] { return set && page < kMaxPages; };
  auto inTags = [&] { return inPages() && tag < kMaxTags; };
  auto inCols = [&] { return inTags() && col < kMaxCols; };

  for (int i = 0; i < lines.FCount(); ++i) {
    std::string_view line = lines.GetView(i);
    if (line == kPage) {
      Fields f(lines, i, 2);
      std::int32_t count = 0;
      if (!f.complete() || !f.integer(2, count)) return std::nullopt;
      if (inPages()) {
        TPage& to = set->TagPages[page];
        to.Name = f.text(1);
        to.Count = count;
        written->pages[page] = true;
      }
      tag = 0;
    } else if (line == kTag) {
      Fields f(lines, i, 10);
      std::int32_t kind = 0, show = 0, colCount = 0;
      if (!f.complete() || !f.integer(2, kind) || !f.integer(6, show) || !f.integer(10, colCount))
        return std::nullopt;
      if (inTags()) {
        // Only the fields: attribute definitions already in the slot stay.
        TTag& to = set->TagPages[page].Tags[tag];
        to.Name = f.text(1);
        to.Kind = kind;
        to.Define = f.text(3);
        to.ElemName = f.text(4);
        to.Format = f.text(5);
        to.Show = show;
        to.Image = f.text(7);
        to.Hint = f.text(8);
        to.HelpNo = f.text(9);
        to.ColCount = colCount;
        written->tags[page][tag] = true;
      }
      col = 0;
    } else if (line == kTagCol) {
      Fields f(lines, i, 5);
      std::int32_t kind = 0, quote = 0;
      if (!f.complete() || !f.integer(2, kind) || !f.integer(3, quote)) return std::nullopt;
      if (inCols()) {
        TTagOpt& to = set->TagPages[page].Tags[tag].Cols[col];
        to.Name = f.text(1);
        to.Kind = static_cast<std::uint8_t>(static_cast<std::uint32_t>(kind) & 0xFF);
        to.Quote = quote;
        to.Hint = f.text(4);
        to.List = f.text(5);
        written->cols[page][tag][col] = true;
      }
    } else if (line == kEndPage) {
      ++page;
    } else if (line == kEndTag) {
      ++tag;
    } else if (line == kEndTagCol) {
      ++col;
    }
  }
  return page;
}

}  // namespace

const std::string& NotATagFileMessage() {
  return platform::sj("\r\nこのファイルはタグ定義ファイルではありません");
}

bool ParseTagFile(std::string_view text, TTagSet& set) {
  text::TLightStrings lines;
  lines.SetText(text);
  // The whole file is checked before the set is touched, so that the set is read into
  // where it lies: a second set of every slot costs more than reading the lines twice.
  if (!readBlocks(lines, nullptr, nullptr)) return false;
  for (TPage& page : set.TagPages) {
    page.Name.clear();
    page.Count = 0;
    for (TTag& tag : page.Tags) tag = TTag();
  }
  auto written = std::make_unique<Written>();
  settle(set, *readBlocks(lines, &set, written.get()), *written);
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
  RequireBareName(fileName);
  return ParseTagFile(platform::readFileBytes(platform::toOsPath(folder + fileName)), live);
}

void WriteTagFile(const TTagSet& set, const std::string& folder, const std::string& fileName) {
  RequireBareName(fileName);
  platform::writeFileAtomically(platform::toOsPath(folder + fileName), TagFileText(set));
}

}  // namespace tags
