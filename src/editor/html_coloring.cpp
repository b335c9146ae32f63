#include "editor/html_coloring.h"

#include <algorithm>
#include <cstring>

#include "editor/html_classifier.h"
#include "platform/sjis_codec.h"
#include "richedit/rtf_reader.h"
#include "text/scan.h"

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

// The bytes that the RTF holds as they are.
constexpr auto kAsItself = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 0x80; ++c) t[c] = c != '\\' && c != '{' && c != '}' && c != '\r' && c != '\n';
  return t;
}();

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
  const std::size_t n = bytes.size();
  for (std::size_t i = 0; i < n;) {
    // ASCII that stands for itself goes out in one copy.
    std::size_t j = i;
    while (j < n && kAsItself[static_cast<unsigned char>(bytes[j])]) ++j;
    if (j > i) out += bytes.substr(i, j - i);
    if (j < n) j += appendEscapedChar(out, bytes, j);
    i = j;
  }
}

// The document's body: each run after the switch that begins it.
class RtfBody {
 public:
  RtfBody(Sink& out, const std::string& prefix, const std::array<std::string, 6>& sw)
      : out_(out), fp_(prefix) {
    for (std::size_t k = 0; k < sw.size(); ++k) switches_[k] = prefix + sw[k];
  }

  void operator()(const ColorRun& run) {
    out_ += run.tagEnd ? fp_ : switches_[run.colorClass];
    appendEscaped(out_, run.bytes);
  }

 private:
  Sink& out_;
  const std::string& fp_;
  std::array<std::string, 6> switches_;  // each with the prefix before it
};

// The formats of the document's runs: one per class, and the bare format prefix of a run
// that begins with the ">" of a tag.
constexpr std::size_t kFormats = 7;
std::size_t formatOf(const ColorRun& run) { return run.tagEnd ? 6 : run.colorClass; }

// The style of each format as the document loads it, read back from the document of a
// sample that has a run of each: the font name, size and colours then go through the
// reader's own rules (a font name ends at its first ";", loses its trailing spaces, ...).
std::array<richedit::TextStyle, kFormats> loadedStyles(const ColoringFields& fields) {
  constexpr std::string_view kSample = "x<a b=c><!--d-->&e;";
  richedit::RichTextModel model;
  richedit::readRtf(ColoredRtf(kSample, fields), model);
  std::array<richedit::TextStyle, kFormats> styles;
  std::size_t at = 0;  // the sample has no line break: it comes back as it is
  WalkColorRuns(kSample, kWholeTextRules, [&](const ColorRun& run) {
    if (!run.bytes.empty()) styles[formatOf(run)] = model.style(model.styleAt(at));
    at += run.bytes.size();
  });
  return styles;
}

}  // namespace

ColoringFields::ColoringFields() : FontName(platform::sj("ＭＳ ゴシック")) {}

const ColoringFields& ColoringDefaults() {
  static const ColoringFields defaults;
  return defaults;
}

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
  // The body's first run adds the format prefix and the class-0 switch.
  out += std::string_view("\r\n\\pard");
  WalkColorRuns(text, kWholeTextRules, RtfBody(out, prefix, table.switches));
  out += std::string_view("\r\n\\par }");
  return out.take();
}

richedit::StyledText ColoredText(std::string_view text, const ColoringFields& fields) {
  const std::array<richedit::TextStyle, kFormats> styles = loadedStyles(fields);
  // Every CR is a paragraph mark of the document, which reads back as CR LF; every LF is
  // left out of it.
  const std::size_t n = text.size();
  std::size_t size = n;
  for (std::size_t i = 0; (i = text::findAnyOf3(text.data(), i, n, '\r', '\n', '\n')) < n; ++i)
    text[i] == '\r' ? ++size : --size;
  richedit::StyledText out;
  out.text.resize(size);
  char* bytes = out.text.data();
  // The reader enters a style in its table where a byte first takes it, and the closing
  // paragraph mark that of the last run.
  std::array<int, kFormats> index;
  index.fill(-1);
  auto indexOf = [&](std::size_t format) {
    if (index[format] < 0) index[format] = out.table.intern(styles[format]);
    return static_cast<richedit::StyleTable::Index>(index[format]);
  };
  std::size_t format = 0;
  WalkColorRuns(text, kWholeTextRules, [&](const ColorRun& run) {
    format = formatOf(run);
    const std::string_view b = run.bytes;
    // A run of LFs alone leaves nothing in the document, not even its style.
    if (b.empty() || (b[0] == '\n' && b.find_first_not_of('\n') == std::string_view::npos)) return;
    const char* const runStart = bytes;
    for (std::size_t i = 0; i < b.size();) {
      std::size_t j = text::findAnyOf3(b.data(), i, b.size(), '\r', '\n', '\n');
      std::memcpy(bytes, b.data() + i, j - i);
      bytes += j - i;
      if (j < b.size() && b[j] == '\r') {
        *bytes++ = '\r';
        *bytes++ = '\n';
      }
      i = j + 1;
    }
    out.runs.append(static_cast<std::size_t>(bytes - runStart), indexOf(format));
  });
  indexOf(format);
  return out;
}

std::vector<ColorChunk> ColoredChunks(std::string_view text) {
  std::vector<ColorChunk> chunks;
  WalkColorRuns(text, kPiecewiseRules, [&](const ColorRun& run) {
    if (!run.bytes.empty()) chunks.push_back({run.bytes, run.colorClass});
  });
  return chunks;
}

std::vector<std::uint8_t> ColoredClasses(std::string_view text) {
  std::vector<std::uint8_t> classes(text.size());
  WalkColorRuns(text, kPiecewiseRules, [&](const ColorRun& run) {
    // An empty text has no storage, and memset wants a real pointer even for no bytes.
    if (run.bytes.empty()) return;
    std::memset(classes.data() + (run.bytes.data() - text.data()), run.colorClass, run.bytes.size());
  });
  return classes;
}

}  // namespace editor
