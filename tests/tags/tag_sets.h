#pragma once
// Tag sets for tests: comparing two sets slot by slot, and tag file texts built from
// lines, with blocks whose counts need not match what follows them.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tags/tag_set.h"

namespace qmtest {

inline std::string shown(const std::string& s) { return s; }
inline std::string shown(long long n) { return std::to_string(n); }

// "" when the sets are equal in every field of every slot; otherwise where they first
// differ, with both values.
inline std::string firstDifference(const tags::TTagSet& a, const tags::TTagSet& b) {
  std::ostringstream out;
  int p = -1, t = -1, c = -1;  // where the comparison is, named only when it fails
  auto check = [&](const char* field, const auto& x, const auto& y) {
    if (out.tellp() != 0 || x == y) return;
    if (p >= 0) out << "page " << p << " ";
    if (t >= 0) out << "tag " << t << " ";
    if (c >= 0) out << "col " << c << " ";
    out << field << ": '" << shown(x) << "' vs '" << shown(y) << "'";
  };
  check("PageCount", a.PageCount, b.PageCount);
  for (p = 0; p < tags::kMaxPages; ++p) {
    const tags::TPage &pa = a.TagPages[p], &pb = b.TagPages[p];
    t = c = -1;
    check("Name", pa.Name, pb.Name);
    check("Count", pa.Count, pb.Count);
    for (t = 0; t < tags::kMaxTags; ++t) {
      const tags::TTag &ta = pa.Tags[t], &tb = pb.Tags[t];
      c = -1;
      check("Name", ta.Name, tb.Name);
      check("Kind", ta.Kind, tb.Kind);
      check("Define", ta.Define, tb.Define);
      check("ElemName", ta.ElemName, tb.ElemName);
      check("Format", ta.Format, tb.Format);
      check("Show", ta.Show, tb.Show);
      check("Image", ta.Image, tb.Image);
      check("Hint", ta.Hint, tb.Hint);
      check("HelpNo", ta.HelpNo, tb.HelpNo);
      check("ColCount", ta.ColCount, tb.ColCount);
      for (c = 0; c < tags::kMaxCols; ++c) {
        const tags::TTagOpt &oa = ta.Cols[c], &ob = tb.Cols[c];
        check("Name", oa.Name, ob.Name);
        check("Kind", oa.Kind, ob.Kind);
        check("Quote", oa.Quote, ob.Quote);
        check("Hint", oa.Hint, ob.Hint);
        check("List", oa.List, ob.List);
      }
    }
  }
  return out.str();
}

// "" when every count lies within its slots and every slot beyond a count is empty;
// otherwise what breaks that.
inline std::string unsettled(const tags::TTagSet& set) {
  auto outOf = [](const std::string& what, int n, int max) {
    return n < 0 || n > max ? what + " " + std::to_string(n) : std::string();
  };
  if (std::string e = outOf("PageCount", set.PageCount, tags::kMaxPages); !e.empty()) return e;
  auto emptied = std::make_unique<tags::TTagSet>(set);
  for (int p = 0; p < tags::kMaxPages; ++p) {
    tags::TPage& page = emptied->TagPages[p];
    if (p >= set.PageCount) {
      page = tags::TPage();
      continue;
    }
    if (std::string e = outOf("page " + std::to_string(p) + " Count", page.Count, tags::kMaxTags);
        !e.empty())
      return e;
    for (int t = 0; t < tags::kMaxTags; ++t) {
      tags::TTag& tag = page.Tags[t];
      if (t >= page.Count) {
        tag = tags::TTag();
        continue;
      }
      if (tag.ColCount < 0 || tag.ColCount > tags::kMaxCols)
        return "page " + std::to_string(p) + " tag " + std::to_string(t) + " ColCount " +
               std::to_string(tag.ColCount);
      for (int c = tag.ColCount; c < tags::kMaxCols; ++c) tag.Cols[c] = tags::TTagOpt();
    }
  }
  return firstDifference(set, *emptied);
}

inline const char* const kMarkers[] = {"//Page//",    "//Tag//",    "//TagCol//",
                                "//EndPage//", "//EndTag//", "//EndTagCol//"};

inline bool isMarker(const std::string& s) {
  for (const char* m : kMarkers)
    if (s == m) return true;
  return false;
}

// Whether a field in use is a marker, which makes the written set read otherwise.
inline bool holdsMarker(const tags::TTagSet& set) {
  for (int p = 0; p < set.PageCount; ++p) {
    const tags::TPage& page = set.TagPages[p];
    if (isMarker(page.Name)) return true;
    for (int t = 0; t < page.Count; ++t) {
      const tags::TTag& tag = page.Tags[t];
      for (const std::string* f : {&tag.Name, &tag.Define, &tag.ElemName, &tag.Format, &tag.Image,
                                   &tag.Hint, &tag.HelpNo})
        if (isMarker(*f)) return true;
      for (int c = 0; c < tag.ColCount; ++c)
        for (const std::string* f : {&tag.Cols[c].Name, &tag.Cols[c].Hint, &tag.Cols[c].List})
          if (isMarker(*f)) return true;
    }
  }
  return false;
}

inline std::unique_ptr<tags::TTagSet> emptySet() { return std::make_unique<tags::TTagSet>(); }

inline std::unique_ptr<tags::TTagSet> copyOf(const tags::TTagSet& set) {
  return std::make_unique<tags::TTagSet>(set);
}

// The lines, each followed by CR LF.
inline std::string crlfLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// Blocks as the file holds them, with fixed fields where a test does not care.
inline std::string colBlock(const std::string& name, const std::string& kind = "0") {
  return crlfLines({"//TagCol//", name, kind, "0", "hint " + name, "", "//EndTagCol//"});
}
inline std::string tagBlock(const std::string& name, const std::string& colCount,
                            const std::string& cols = "") {
  return crlfLines({"//Tag//", name, "0", "<" + name + ">", name, "<" + name + ">", "0",
                    name + ".png", "hint " + name, "", colCount}) +
         cols + crlfLines({"//EndTag//"});
}
inline std::string pageBlock(const std::string& name, const std::string& count,
                             const std::string& tags = "") {
  return crlfLines({"//Page//", name, count}) + tags + crlfLines({"//EndPage//"});
}

}  // namespace qmtest
