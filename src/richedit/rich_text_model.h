#pragma once
// The text of our rich edit control, without any window: Shift_JIS bytes, a style index
// for each byte into a small table of colour + font attributes, and the line starts,
// kept up to date edit by edit so that no ordinary edit touches the whole text.
//
// Positions are byte offsets from 0. A line ends at CR LF (or at a lone CR or LF, which
// only foreign text brings). Caret positions are character boundaries: never inside a
// double-byte character, never between the CR and the LF of a line break.
//
// The bytes live in a gap buffer, the styles as runs (style_runs.h) and the line starts
// in blocks (line_index.h), so that typing anywhere in a megabyte costs what it costs in
// a kilobyte. Reading the whole text as one view closes the gap; views from text() and
// lineText() stay valid until the next change or the next call of either. Words and
// find are built on this interface (words.h, find.h).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sjis_codec.h"
#include "richedit/gap_buffer.h"
#include "richedit/line_index.h"
#include "richedit/style_runs.h"

namespace richedit {

// A colour value as the program stores it: 0x00BBGGRR (lowest byte red).
using ColorRef = std::uint32_t;
// The control's own text colour (the palette's), where no colour was set.
constexpr ColorRef kAutoColor = 0xFFFFFFFFu;

struct TextStyle {
  ColorRef color = kAutoColor;
  std::string font;              // family name in Shift_JIS; empty: the control's font
  std::uint16_t halfPoints = 0;  // size in half points; 0: the control's size
  bool bold = false;
  bool italic = false;
  bool operator==(const TextStyle&) const = default;
};

// The styles a text's bytes refer to by index. Entry 0 is the default style (everything
// automatic); when the table is full a new style maps onto the nearest existing one (same
// colour if possible).
class StyleTable {
 public:
  using Index = StyleRuns::Style;
  static constexpr std::size_t kMaxStyles = 256;

  const TextStyle& operator[](Index index) const { return styles_[index]; }
  std::size_t size() const { return styles_.size(); }
  Index intern(const TextStyle& style);
  bool operator==(const StyleTable&) const = default;

 private:
  std::vector<TextStyle> styles_{TextStyle{}};
};

// A whole content, made before it goes in: the bytes, their styles and the table those
// refer to. The styles are either runs (when `runs` holds any; bytes past them are 0)
// or one a byte in `styles` (missing ones are 0), whichever the maker finds cheaper.
struct StyledText {
  std::string text;
  std::vector<StyleTable::Index> styles;
  StyleTable table;
  StyleRuns runs{};
};

// A change of the text: the bytes [pos, pos + removed) became [pos, pos + inserted).
struct TextChange {
  std::size_t pos = 0;
  std::size_t removed = 0;
  std::size_t inserted = 0;
  std::string_view removedText;  // the bytes that went; valid while listeners are told
  std::size_t linesBefore = 0;   // the line count before the change
};

// Told of every change of a model once, after it is made, in the order of registration.
class TextListener {
 public:
  virtual void textReplaced(const TextChange& change) = 0;
  virtual void textReset() = 0;  // the whole text and the style table are new
  virtual void stylesChanged(std::size_t pos, std::size_t len) = 0;

 protected:
  ~TextListener() = default;
};

class RichTextModel {
 public:
  using StyleIndex = StyleRuns::Style;
  using StyleRun = StyleRuns::Run;
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  static constexpr std::size_t kMaxStyles = StyleTable::kMaxStyles;
  static constexpr std::size_t kDefaultMaxLength = 1048576;

  RichTextModel();

  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.size() == 0; }
  std::string_view text() const { return bytes_.all(); }
  std::string text(std::size_t pos, std::size_t len) const;
  unsigned char byteAt(std::size_t pos) const { return bytes_.byteAt(pos); }
  StyleIndex styleAt(std::size_t pos) const { return runs_.styleAt(pos); }
  // The run of one style that holds the byte at pos (pos < size()): walk a range by its
  // runs rather than byte by byte.
  StyleRun runAt(std::size_t pos) const { return runs_.runAt(pos); }
  const StyleRuns& runs() const { return runs_; }

  // The style table (see StyleTable). Entries live until the whole text is replaced.
  const TextStyle& style(StyleIndex index) const { return table_[index]; }
  std::size_t styleCount() const { return table_.size(); }
  const StyleTable& styleTable() const { return table_; }
  StyleIndex internStyle(const TextStyle& style) { return table_.intern(style); }

  // The most bytes the text may hold; insertions are cut to fit at a character boundary.
  std::size_t maxLength() const { return maxLength_; }
  void setMaxLength(std::size_t n) { maxLength_ = n; }

  // Replaces len bytes at pos (both clamped to the text) by bytes, all in one style or
  // each in its own (styles holds bytes.size() indices). Returns the number of bytes
  // actually inserted, less than bytes.size() when the maximum length cut them.
  std::size_t replace(std::size_t pos, std::size_t len, std::string_view bytes, StyleIndex style);
  std::size_t replace(std::size_t pos, std::size_t len, std::string_view bytes,
                      const StyleIndex* styles);
  void setStyle(std::size_t pos, std::size_t len, StyleIndex style);
  // Gives [pos, pos + len) the colour, each run of one style keeping its font.
  void setColor(std::size_t pos, std::size_t len, ColorRef color);
  // Replaces the whole content and the style table in one go, taking the buffers over
  // (loading): listeners hear one reset. The text is cut to maxLength.
  void assign(StyledText content);
  // Empties the text and the style table.
  void clear();

  // Lines. There is always at least one line; text ending in a line break ends in an
  // empty line.
  std::size_t lineCount() const { return lines_.count(); }
  std::size_t lineStart(std::size_t line) const { return lines_.start(line); }
  // Offset just before the line's break (or the end of the text for the last line).
  std::size_t lineEnd(std::size_t line) const;
  std::size_t lineOfOffset(std::size_t pos) const;
  // Bytes of the line without its break.
  std::string_view lineText(std::size_t line) const;
  // Bytes [pos, pos + len) in one piece: the gap moves only when it lies inside, to the
  // nearer end, so that a piece of a long line costs its own length.
  std::string_view span(std::size_t pos, std::size_t len) const;

  // Character boundaries. prev/next step over one character (CR LF counts as one);
  // snap moves a position that is not a boundary back onto the character's start.
  bool isBoundary(std::size_t pos) const;
  std::size_t snap(std::size_t pos) const;
  std::size_t prevChar(std::size_t pos) const;
  std::size_t nextChar(std::size_t pos) const;
  // Bytes of the character that starts at pos: 2 for a double-byte character, else 1
  // (a line break counts its bytes one by one here).
  std::size_t charLengthAt(std::size_t pos) const {
    return (platform::isSjisLead(byteAt(pos)) && pos + 1 < size() &&
            platform::isSjisTrail(byteAt(pos + 1)))
               ? 2
               : 1;
  }

  // Grows by one at every change (for caches).
  std::uint64_t revision() const { return revision_; }

  // Listeners stay registered until removed; the model does not own them.
  void addListener(TextListener* listener) { listeners_.push_back(listener); }
  void removeListener(TextListener* listener);

 private:
  std::size_t charStartBefore(std::size_t pos) const;
  std::size_t replaceBytes(std::size_t pos, std::size_t len, std::string_view bytes);
  void notifyReplaced(std::size_t pos, std::size_t len, std::size_t inserted, std::size_t linesBefore);
  void notifyReset();

  GapBuffer bytes_;
  StyleRuns runs_;
  LineIndex lines_;
  StyleTable table_;
  std::size_t maxLength_ = kDefaultMaxLength;
  std::uint64_t revision_ = 0;
  std::vector<TextListener*> listeners_;
  std::string removed_;  // the bytes the change being told of removed
};

}  // namespace richedit
