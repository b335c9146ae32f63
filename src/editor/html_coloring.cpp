#include "editor/html_coloring.h"

#include <algorithm>
#include <cstring>

#include "platform/sjis_codec.h"

namespace editor {
namespace {

constexpr std::string_view kFontTableStart =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fnil MS Sans Serif;}"
    "{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\fnil\\fprq2\\fcharset128 System;}"
    "{\\f3\\fnil\\fcharset128 ";

// Japanese line breaking: the characters that may not begin a line, then those that may
// not end one.
constexpr std::string_view kLanguageBlock = R"rtf(\deflang1041{\info{\horzdoc }{\*\fchars !%),.:\'3b?]\}\'a1\'a3\'a4\'a5\'a7\'a8\'a9\'aa\'ab\'ac\'ad\'ae\'af\'b0\'de\'df\'81\'41\'81\'42\'81\'43\'81\'44\'81\'45\'81\'46\'81\'47\'81\'48\'81\'49\'81\'4a\'81\'4b\'81\'52\'81\'53\'81\'54\'81\'55\'81\'58\'81\'5b\'81\'66\'81\'68\'81\'6a\'81\'6c\'81\'6e\'81\'70\'81\'72\'81\'74\'81\'76\'81\'78\'81\'7a\'81\'8b\'81\'8c\'81\'8d\'81\'8e\'81\'91\'81\'93\'81\'f1\'82\'9f\'82\'a1\'82\'a3\'82\'a5\'82\'a7\'82\'c1\'82\'e1\'82\'e3\'82\'e5\'82\'ec\'83\'40\'83\'42\'83\'44\'83\'46\'83\'48\'83\'62\'83\'83\'83\'85\'83\'87\'83\'8e\'83\'95\'83\'96}{\*\lchars $([\{\'a2\'81\'65\'81\'67\'81\'69\'81\'6b\'81\'6d\'81\'6f\'81\'71\'81\'73\'81\'75\'81\'77\'81\'79\'81\'8f\'81\'90\'81\'92}})rtf";

constexpr std::string_view kParagraph = "\r\n\\par ";
constexpr char kHex[] = "0123456789ABCDEF";

// The output buffer: a string sized ahead and filled through a pointer, since most
// appends are of one to four bytes and a megabyte of text makes millions of them.
class Sink {
 public:
  explicit Sink(std::size_t capacity) { grow(capacity); }

  void operator+=(char c) {
    if (n_ == cap_) grow(1);
    data_[n_++] = c;
  }
  void operator+=(std::string_view s) {
    if (cap_ - n_ < s.size()) grow(s.size());
    std::memcpy(data_ + n_, s.data(), s.size());
    n_ += s.size();
  }
  void hex(unsigned char c) {
    if (cap_ - n_ < 4) grow(4);
    char* p = data_ + n_;
    p[0] = '\\';
    p[1] = '\'';
    p[2] = kHex[c >> 4];
    p[3] = kHex[c & 15];
    n_ += 4;
  }
  std::string take() {
    buf_.resize(n_);
    return std::move(buf_);
  }

 private:
  [[gnu::noinline]] void grow(std::size_t k) {
    buf_.resize(std::max(buf_.size() * 2, n_ + k));
    data_ = buf_.data();
    cap_ = buf_.size();
  }

  std::string buf_;
  char* data_ = nullptr;
  std::size_t n_ = 0, cap_ = 0;
};

inline void appendHexEscape(Sink& out, unsigned char c) { out.hex(c); }

// Both escaping rules in one step, as every text byte gets them.
inline void appendEscapedByte(Sink& out, unsigned char c) {
  switch (c) {
    case '\\':
    case '{':
    case '}':
      out += '\\';
      out += static_cast<char>(c);
      break;
    case '\r':
      out += kParagraph;
      break;
    case '\n':
      break;
    default:
      if (c >= 0x80) appendHexEscape(out, c);
      else out += static_cast<char>(c);
  }
}

// The character at t[i], escaped; returns its length. A double-byte character goes out
// whole: its trail byte is itself when it is a plain ASCII byte, but a trail "\", "{" or
// "}" (as in ソ, 表 or ボ) is written as an escape too, since readers that decode the
// escapes pairwise do not join "\'83" with a following "\\".
inline std::size_t appendEscapedChar(Sink& out, std::string_view t, std::size_t i) {
  unsigned char c = static_cast<unsigned char>(t[i]);
  if (platform::isSjisLead(c) && i + 1 < t.size() &&
      platform::isSjisTrail(static_cast<unsigned char>(t[i + 1]))) {
    unsigned char d = static_cast<unsigned char>(t[i + 1]);
    appendHexEscape(out, c);
    if (d >= 0x80 || d == '\\' || d == '{' || d == '}') appendHexEscape(out, d);
    else out += static_cast<char>(d);
    return 2;
  }
  appendEscapedByte(out, c);
  return 1;
}

// Callers cut texts only next to ASCII bytes below 40 hexadecimal, which are never trail
// bytes, so every piece starts on a character boundary.
inline void appendEscaped(Sink& out, std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) i += appendEscapedChar(out, bytes, i);
}

// Where a tag or comment beginning at p ends, shared by both ways of colouring.
struct TagScan {
  std::string_view t;
  // Where a search for "-->" or for ">" last failed: none lies at or after it, so later
  // openings need not look again (a text full of unclosed "<!--" stays one pass).
  std::size_t noCommentClose = std::string_view::npos;
  std::size_t noTagClose = std::string_view::npos;

  explicit TagScan(std::string_view text) : t(text) {}

  char at(std::size_t i) const { return i < t.size() ? t[i] : '\0'; }

  // The ">" that ends a comment or declaration starting at p, or npos.
  std::size_t commentEnd(std::size_t p) {
    constexpr std::size_t npos = std::string_view::npos;
    if (at(p + 1) != '!') return npos;
    if (at(p + 2) == '-' && at(p + 3) == '-') {
      if (p + 4 >= noCommentClose) return npos;
      for (std::size_t e = p + 4; e < t.size(); ++e)
        if (t[e] == '>' && t[e - 1] == '-' && t[e - 2] == '-') return e;
      noCommentClose = p + 4;
      return npos;
    }
    char d = at(p + 2), o = at(p + 3);
    if ((d == 'D' || d == 'd') && (o == 'O' || o == 'o')) {
      if (p + 4 >= noTagClose) return npos;
      std::size_t e = t.find('>', p + 4);
      if (e == npos) noTagClose = p + 4;
      return e;
    }
    return npos;
  }

  // For "<" at p (not the last byte): q is the ">" of a complete tag, or the "<" or last
  // byte that leaves it unterminated.
  bool tagEnd(std::size_t p, std::size_t& q) const {
    for (q = p + 1; q < t.size(); ++q) {
      if (t[q] == '>') return true;
      if (t[q] == '<' || q + 1 == t.size()) return false;
    }
    return false;  // not reached: p is not the last byte
  }

  // End of the element name of the complete tag p..q: a space, CR or the ">".
  std::size_t nameEnd(std::size_t p, std::size_t q) const {
    std::size_t k = p + 1;
    while (k < q && t[k] != ' ' && t[k] != '\r') ++k;
    return k;
  }

  // Whether c ends an attribute segment: a space outside quotes, a CR, or the quote
  // that closes one. `quoted` follows the quotes and is cleared as a segment ends.
  static bool endsSegment(char c, bool& quoted) {
    if (c != ' ' && c != '\r' && c != '"') return false;
    if (c == '"' && !quoted) {
      quoted = true;
      return false;
    }
    if (c == ' ' && quoted) return false;
    quoted = false;
    return true;
  }

  // Just past a CR at i and the LF that belongs to it. A lone CR keeps the byte after it.
  std::size_t afterLineBreak(std::size_t i) const { return at(i + 1) == '\n' ? i + 2 : i + 1; }
};

class RtfBody {
 public:
  RtfBody(Sink& out, std::string_view text, const std::string& prefix,
          const std::array<std::string, 6>& sw)
      : out_(out), s_(text), fp_(prefix), sw_(sw) {}

  void write() {
    std::string_view t = s_.t;
    bool entity = false;
    std::size_t i = 0;
    while (i < t.size()) {
      unsigned char c = static_cast<unsigned char>(t[i]);
      switch (c) {
        case '\n':
          ++i;
          break;
        case '\r':
          out_ += kParagraph;
          ++i;
          break;
        case '&':
          switchTo(ccMark);
          out_ += '&';
          entity = true;
          ++i;
          break;
        case ';':
          out_ += ';';
          if (entity) switchTo(ccText);
          entity = false;
          ++i;
          break;
        case '<':
          i = tag(i);
          break;
        default:
          i += appendEscapedChar(out_, t, i);
      }
    }
  }

 private:
  void switchTo(int colorClass) {
    out_ += fp_;
    out_ += sw_[colorClass];
  }
  // The ">" that ends a tag or comment, in the default format.
  void closeTag() {
    out_ += fp_;
    out_ += '>';
  }

  // Writes the fragment of the tag at p; returns where the scan goes on.
  std::size_t tag(std::size_t p) {
    std::string_view t = s_.t;
    std::size_t e = s_.commentEnd(p);
    if (e != std::string_view::npos) {
      out_ += '<';
      switchTo(ccComment);
      appendEscaped(out_, t.substr(p + 1, e - p - 1));
      closeTag();
      return e + 1;
    }
    if (p + 1 == t.size()) {
      out_ += '<';
      return p + 1;
    }
    std::size_t q;
    if (!s_.tagEnd(p, q)) {
      out_ += '<';
      switchTo(ccTag);
      appendEscaped(out_, t.substr(p + 1, q - p - 1));
      // Back to the default format with the class-0 switch: its space ends the control
      // word, so a letter or digit after the fragment stays text.
      switchTo(ccText);
      return q;
    }
    completeTag(p, q);
    return q + 1;
  }

  void completeTag(std::size_t p, std::size_t q) {
    std::string_view t = s_.t;
    std::size_t k = s_.nameEnd(p, q);
    out_ += '<';
    switchTo(ccTag);
    appendEscaped(out_, t.substr(p + 1, k - p - 1));
    if (t[k] == '>') {
      closeTag();
      return;
    }
    std::size_t start;
    if (t[k] == ' ') {
      out_ += ' ';
      start = k + 1;
    } else {
      out_ += kParagraph;
      start = s_.afterLineBreak(k);
    }
    switchTo(ccOpt);

    bool quoted = false, skip = false;
    for (std::size_t j = start; j <= q; ++j) {
      if (skip) {
        skip = false;
        continue;
      }
      if (j == q) {
        if (start < q) {
          switchTo(ccOpt);
          appendSegment(t.substr(start, q - start));
        }
        closeTag();
        return;
      }
      char c = t[j];
      if (!TagScan::endsSegment(c, quoted)) continue;
      switchTo(ccOpt);
      if (c == '\r') {
        appendSegment(t.substr(start, j - start));
        out_ += kParagraph;
        start = s_.afterLineBreak(j);
      } else {
        appendSegment(t.substr(start, j + 1 - start));
        if (s_.at(j + 1) == '\r') {
          // The line break after a closing quote or a space stays with the segment.
          out_ += kParagraph;
          start = s_.afterLineBreak(j + 1);
          skip = true;
        } else {
          start = j + 1;
        }
      }
    }
  }

  // An attribute segment, switched to the value colour after its first "=".
  void appendSegment(std::string_view seg) {
    std::size_t eq = seg.find('=');
    if (eq == std::string_view::npos) {
      appendEscaped(out_, seg);
      return;
    }
    appendEscaped(out_, seg.substr(0, eq + 1));
    switchTo(ccValue);
    appendEscaped(out_, seg.substr(eq + 1));
  }

  Sink& out_;
  TagScan s_;
  const std::string& fp_;
  const std::array<std::string, 6>& sw_;
};

class ChunkList {
 public:
  explicit ChunkList(std::string_view text) : s_(text) {}

  std::vector<ColorChunk> make() {
    std::string_view t = s_.t;
    std::size_t last = 0, i = 0;
    bool entity = false;
    while (i < t.size()) {
      char c = t[i];
      if (c == '<') {
        std::size_t p = i;
        emit(last, p + 1, ccText);
        last = p + 1;
        i = tag(p, last);
      } else if (c == '&') {
        emit(last, i, ccText);
        last = i;
        entity = true;
        ++i;
      } else if (c == ';' && entity) {
        emit(last, i + 1, ccMark);
        last = i + 1;
        entity = false;
        ++i;
      } else {
        ++i;
      }
    }
    emit(last, t.size(), ccText);
    return std::move(chunks_);
  }

 private:
  void emit(std::size_t from, std::size_t to, ColorClass cls) {
    if (to > from) chunks_.push_back({s_.t.substr(from, to - from), cls});
  }

  // The chunks of the tag at p after its "<"; sets `last` and returns where the scan
  // goes on.
  std::size_t tag(std::size_t p, std::size_t& last) {
    std::string_view t = s_.t;
    std::size_t e = s_.commentEnd(p);
    if (e != std::string_view::npos) {
      emit(p + 1, e, ccComment);
      last = e;
      return e + 1;
    }
    if (p + 1 == t.size()) return p + 1;
    std::size_t q;
    if (!s_.tagEnd(p, q)) {
      emit(p + 1, q + 1, ccTag);
      last = q + 1;
      return q + 2;
    }
    std::size_t k = s_.nameEnd(p, q);
    last = q;
    if (t[k] == '>') {
      emit(p + 1, k, ccTag);
      return q + 1;
    }
    std::size_t start = t[k] == ' ' ? k + 1 : s_.afterLineBreak(k);
    emit(p + 1, start, ccTag);
    bool quoted = false;
    for (std::size_t j = start; j < q; ++j) {
      char c = t[j];
      if (!TagScan::endsSegment(c, quoted)) continue;
      std::size_t end = c == '\r' ? s_.afterLineBreak(j) : j + 1;
      segment(start, end);
      start = end;
    }
    if (start < q) segment(start, q);
    return q + 1;
  }

  void segment(std::size_t from, std::size_t to) {
    std::size_t eq = s_.t.substr(from, to - from).find('=');
    if (eq == std::string_view::npos) {
      emit(from, to, ccOpt);
    } else {
      emit(from, from + eq + 1, ccOpt);
      emit(from + eq + 1, to, ccValue);
    }
  }

  TagScan s_;
  std::vector<ColorChunk> chunks_;
};

}  // namespace

ColoringFields::ColoringFields() : FontName(platform::sj("ＭＳ ゴシック")) {}

ColorValue ColoringFields::colorOf(int colorClass) const {
  switch (colorClass) {
    case ccTag: return TagColor;
    case ccOpt: return OptColor;
    case ccValue: return ValueColor;
    case ccComment: return ComColor;
    case ccMark: return MarkColor;
    default: return 0;
  }
}

std::string FormatPrefix(int fontSize, std::uint8_t fontStyle) {
  std::string s = "\\plain\\f3\\fs" + std::to_string(2LL * fontSize);  // no int overflow
  if (fontStyle & fsBold) s += "\\b";
  if (fontStyle & fsItalic) s += "\\i";
  return s;
}

ColorTable MakeColorTable(const ColoringFields& fields) {
  ColorTable table;
  table.rtf = "{\\colortbl\\red0\\green0\\blue0;";
  table.entries.push_back(0);
  table.switches[0] = " ";
  for (int k = ccTag; k <= ccMark; ++k) {
    ColorValue c = fields.colorOf(k);
    if (c == 0) {
      table.switches[k] = " ";
      continue;
    }
    std::size_t n = 1;
    while (n < table.entries.size() && table.entries[n] != c) ++n;
    if (n == table.entries.size()) {
      table.entries.push_back(c);
      table.rtf += "\\red" + std::to_string(c & 0xFF) + "\\green" +
                   std::to_string((c >> 8) & 0xFF) + "\\blue" +
                   std::to_string((c >> 16) & 0xFF) + ";";
    }
    table.switches[k] = "\\cf" + std::to_string(n) + " ";
  }
  table.rtf += "}";
  return table;
}

std::string ColoredRtf(std::string_view text, const ColoringFields& fields) {
  const std::string prefix = FormatPrefix(fields.FontSize, fields.FontStyle);
  const ColorTable table = MakeColorTable(fields);

  // Room for every double-byte character as two escapes and every line break as a
  // paragraph mark, and about two prefixes and switches per tag: enough for real pages.
  std::size_t high = 0, breaks = 0, tags = 0;
  for (char c : text) {
    high += static_cast<unsigned char>(c) >= 0x80;
    breaks += c == '\r';
    tags += c == '<';
  }
  Sink out(text.size() + 4 * high + 8 * breaks + 24 * (prefix.size() + 6) * tags / 10 + 2048);
  out += kFontTableStart;
  // Escaped like text: a "\", "{" or "}" in the name would otherwise end it early.
  appendEscaped(out, fields.FontName);
  out += std::string_view(";}}\r\n");
  out += table.rtf;
  out += std::string_view("\r\n");
  out += kLanguageBlock;
  out += std::string_view("\r\n\\pard");
  out += prefix;
  out += ' ';
  RtfBody(out, text, prefix, table.switches).write();
  out += std::string_view("\r\n\\par }");
  return out.take();
}

std::vector<ColorChunk> ColoredChunks(std::string_view text) { return ChunkList(text).make(); }

}  // namespace editor
