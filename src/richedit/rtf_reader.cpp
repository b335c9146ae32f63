/*
 * Reads RTF into a text model, and takes input that does not begin as RTF for plain text. One loop
 * walks the bytes: braces save and restore the group's state, control words change it, and other
 * bytes become text, table entries or nothing, depending on the group's destination. Text and one
 * style index per byte collect in two buffers that grow together, and a style is resolved only
 * when text needs it. The finished buffers and style table go to the model in a single assign(),
 * so listeners hear one reset.
 */
#include "richedit/rtf_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sjis_codec.h"
#include "richedit/rich_text_model.h"
#include "text/scan.h"

namespace richedit {

using platform::utf16ToSjis;

namespace {

// Where a group's bytes go. It is part of State, so a closing brace brings back the outer
// destination.
enum class Dest : std::uint8_t { Text, Skip, FontTable, ColorTable };

enum class Word : std::uint8_t {
  Unknown, Par, Line, Tab, Cf, Plain, F, Fs, B, I, FontTbl, ColorTbl, Red, Green, Blue,
  FCharset, Deff, AnsiCpg, U, Uc, Bin, SkipDest, Emdash, Endash, Bullet, LQuote, RQuote,
  LDblQuote, RDblQuote, Space, Sect, Page, Pard, Ul, UlNone,
};

const std::unordered_map<std::string_view, Word>& words() {
  // Built once, on first use. The keys are views of string literals, which live as long as the
  // program.
  static const std::unordered_map<std::string_view, Word> table = [] {
    std::unordered_map<std::string_view, Word> m = {
        {"par", Word::Par}, {"line", Word::Line}, {"tab", Word::Tab}, {"cf", Word::Cf},
        {"plain", Word::Plain}, {"f", Word::F}, {"fs", Word::Fs}, {"b", Word::B},
        {"i", Word::I}, {"fonttbl", Word::FontTbl}, {"colortbl", Word::ColorTbl},
        {"red", Word::Red}, {"green", Word::Green}, {"blue", Word::Blue},
        {"fcharset", Word::FCharset}, {"deff", Word::Deff}, {"ansicpg", Word::AnsiCpg},
        {"u", Word::U}, {"uc", Word::Uc}, {"bin", Word::Bin}, {"emdash", Word::Emdash},
        {"endash", Word::Endash}, {"bullet", Word::Bullet}, {"lquote", Word::LQuote},
        {"rquote", Word::RQuote}, {"ldblquote", Word::LDblQuote},
        {"rdblquote", Word::RDblQuote}, {"emspace", Word::Space}, {"enspace", Word::Space},
        {"qmspace", Word::Space}, {"sect", Word::Sect}, {"page", Word::Page},
        {"pard", Word::Pard},
    };
    // Destinations whose content is not text of the document.
    for (const char* d :
         {"info", "stylesheet", "pict", "object", "header", "headerl", "headerr", "headerf",
          "footer", "footerl", "footerr", "footerf", "footnote", "annotation", "fldinst",
          "xe", "tc", "txe", "rxe", "listtable", "listoverridetable", "revtbl", "rsidtbl",
          "generator", "themedata", "colorschememapping", "latentstyles", "datastore",
          "xmlnstbl", "filetbl", "pgdsctbl", "mmathPr", "nonshppict", "bkmkstart",
          "bkmkend", "comment", "userprops", "docvar", "picprop", "atnid", "atnauthor",
          "template", "fchars", "lchars", "keywords", "buptim", "printim", "revtim",
          "creatim", "author", "operator", "title", "subject", "doccomm", "company"})
      m.emplace(d, Word::SkipDest);
    return m;
  }();
  return table;
}

// The words our colouring writes for every tag are looked up without hashing.
Word lookup(std::string_view name) {
  // A shortcut beside the table: a word named here must mean the same in words(). Other names of
  // these lengths, such as "xe", break out and reach the lookup below.
  switch (name.size()) {
    case 1:
      switch (name[0]) {
        case 'f': return Word::F;
        case 'b': return Word::B;
        case 'i': return Word::I;
        case 'u': return Word::U;
        default: break;
      }
      break;
    case 2:
      if (name == "cf") return Word::Cf;
      if (name == "fs") return Word::Fs;
      if (name == "uc") return Word::Uc;
      break;
    case 3:
      if (name == "par") return Word::Par;
      break;
    case 5:
      if (name == "plain") return Word::Plain;
      break;
    default:
      break;
  }
  auto it = words().find(name);
  return it == words().end() ? Word::Unknown : it->second;
}

// Windows-1252 bytes 80-9F (0 where undefined); A0-FF are Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
    0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// Byte classes for the scanning loops.
struct ByteTables {
  // Signed, so that a negative value can mark a byte that is no hex digit.
  std::int8_t hex[256];
  bool letter[256];
  bool special[256];  // ends a run of plain text
  constexpr ByteTables() : hex{}, letter{}, special{} {
    for (int c = 0; c < 256; ++c) {
      hex[c] = static_cast<std::int8_t>(text::hexDigitValue(static_cast<char>(c)));
      letter[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      // Raw control bytes other than line ends are text: a form feed or a stray control
      // character of the document must come back from its own RTF.
      special[c] = c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n';
    }
  }
};
constexpr ByteTables kBytes;
constexpr const std::int8_t* kHex = kBytes.hex;
constexpr const bool* kLetter = kBytes.letter;
constexpr const bool* kSpecial = kBytes.special;

struct Font {
  std::string name;
  // -1 while no \fcharset was read; foreignCodePage() counts that as ANSI.
  int charset = -1;
};

// What a brace group inherits and gives back at its end. The code page, default font and skip
// count live in Reader and are not restored by a brace.
struct State {
  Dest dest = Dest::Text;
  int font = -1;  // -1: the default font
  // Half points, so 24 is 12 points; \plain and an \fs without a positive number return to it.
  int halfPoints = 24;
  bool bold = false;
  bool italic = false;
  int color = 0;  // index into the colour table
  int uc = 1;
};

class Reader {
 public:
  // Both the input view and the model must outlive run(), which moves the buffers out and so
  // serves one reading.
  Reader(std::string_view in, RichTextModel& model) : in_(in), model_(model) {}

  RtfReadResult run() {
    // A few bytes beyond the maximum length show that the text was cut, and where.
    const std::size_t most = model_.maxLength();
    // The test keeps the addition from wrapping when the limit is near the largest size.
    cap_ = most > std::numeric_limits<std::size_t>::max() - 8 ? most : most + 8;
    // Our own documents never give more text than RTF; foreign ones can (a Latin-1 byte
    // becomes two Shift_JIS bytes), and the buffers grow for them.
    const std::size_t first = std::min(cap_, in_.size());
    // The buffers are sized ahead and written by index; length_ tells how much of them is real
    // text.
    text_.resize(first);
    styles_.resize(first);
    parse();
    RtfReadResult result;
    // Decided before assign() makes the cut: at a limit of 10, a length of 12 counts as truncated
    // even though it fitted under the cap of 18.
    result.truncated = overflow_ || length_ > model_.maxLength();
    text_.resize(length_);
    styles_.resize(length_);
    // No runs are given, so assign() reads the style of each byte.
    model_.assign({std::move(text_), std::move(styles_), std::move(table_)});
    return result;
  }

 private:
  void parse() {
    std::size_t n = in_.size();
    const char* p = in_.data();
    std::size_t i = 0;
    while (i < n) {
      char c = p[i];
      if (c == '{') {
        // The current state is saved but not cleared, so the inner group starts with the outer
        // formatting.
        stack_.push_back(state_);
        skipCount_ = 0;
        ++i;
      } else if (c == '}') {
        skipCount_ = 0;
        // Saves a font whose name lacked the closing semicolon; after a semicolon this does
        // nothing.
        if (state_.dest == Dest::FontTable) commitFont();
        // readRtf() took off the first opening brace, so its partner finds the stack empty.
        // Whatever follows it is ignored.
        if (stack_.empty()) return;  // the document's closing brace
        state_ = stack_.back();
        stack_.pop_back();
        styleDirty_ = true;
        ++i;
      } else if (c == '\\') {
        // put() does not write a waiting paragraph mark, so with one pending the slower way
        // through symbol() is taken. Invalid hex digits go there too.
        if (i + 3 < n && p[i + 1] == '\'' && plainRun() && !pendingPar_) {
          // Runs of \'hh, the double-byte text of our documents, straight in.
          int hi = kHex[static_cast<unsigned char>(p[i + 2])];
          int lo = kHex[static_cast<unsigned char>(p[i + 3])];
          if (hi >= 0 && lo >= 0) {
            // \'82 gives 8 * 16 + 2, the byte 82. The halves of a double-byte character arrive as
            // two such escapes and are stored one after the other.
            put(static_cast<char>(hi * 16 + lo), currentStyle());
            i += 4;
            continue;
          }
        }
        i = controlAt(i + 1);
      } else if (c == '\r' || c == '\n') {
        // Raw line ends only wrap the RTF source; breaks in the text come from control words.
        ++i;
      } else {
        if (plainRun()) {
          // Fast path over a run of ordinary bytes.
          std::size_t j = i;
          while (j < n && !kSpecial[static_cast<unsigned char>(p[j])]) ++j;
          if (j == i) {
            ++i;  // a control byte: nothing
            continue;
          }
          // The waiting CR LF has to go in before the bytes that follow it.
          flushParagraph();
          append(p + i, j - i, currentStyle());
          i = j;
        } else {
          // Byte by byte, since each may be skipped, belong to a table or need converting.
          textByte(static_cast<unsigned char>(c));
          ++i;
        }
      }
    }
  }

  // Parses the control word or symbol after a backslash at i; returns where to go on.
  std::size_t controlAt(std::size_t i) {
    std::size_t n = in_.size();
    const char* p = in_.data();
    if (i >= n) return n;
    if (!kLetter[static_cast<unsigned char>(p[i])]) return symbol(i);
    std::size_t start = i;
    while (i < n && kLetter[static_cast<unsigned char>(p[i])]) ++i;
    std::string_view name(p + start, i - start);
    bool hasParam = false;
    long param = 0;
    bool negative = false;
    // A minus counts as a sign only before a digit; otherwise it stays in the input as text.
    if (i + 1 < n && p[i] == '-' && p[i + 1] >= '0' && p[i + 1] <= '9') {
      negative = true;
      ++i;
    }
    while (i < n && p[i] >= '0' && p[i] <= '9') {
      hasParam = true;
      // Later digits are read but dropped. The largest result is 99999999 * 10 + 9 = 999999999,
      // which still fits a 32-bit int.
      if (param < 100000000) param = param * 10 + (p[i] - '0');
      ++i;
    }
    if (negative) param = -param;
    // One space ends the word and belongs to it; a second one is text.
    if (i < n && p[i] == ' ') ++i;
    return word(name, hasParam, static_cast<int>(param), i);
  }

  std::size_t symbol(std::size_t i) {
    const char* p = in_.data();
    std::size_t n = in_.size();
    char c = p[i];
    switch (c) {
      case '\'': {
        int hi = i + 1 < n ? text::hexDigitValue(p[i + 1]) : -1;
        int lo = i + 2 < n ? text::hexDigitValue(p[i + 2]) : -1;
        // Only the \' is dropped; the bytes after it are read again as ordinary input.
        if (hi < 0 || lo < 0) return i + 1;
        textByte(static_cast<unsigned char>(hi * 16 + lo));
        return i + 3;
      }
      case '*':
        // \* marks a destination that readers may ignore, so the group's content is passed over.
        state_.dest = Dest::Skip;
        return i + 1;
      case '\\':
      case '{':
      case '}':
        textByte(static_cast<unsigned char>(c));
        return i + 1;
      case '~':
        textByte(' ');
        return i + 1;
      case '_':
        textByte('-');
        return i + 1;
      // A backslash before a line end means \par. With CR LF the CR makes the paragraph and
      // parse() drops the LF, so only one results.
      case '\r':
      case '\n':
        paragraph();
        return i + 1;
      default:  // \- \: \| and others
        // These symbols give no text, yet each uses up one fallback character.
        if (skipCount_ > 0) --skipCount_;
        return i + 1;
    }
  }

  std::size_t word(std::string_view name, bool hasParam, int param, std::size_t next) {
    Word w = lookup(name);
    if (skipCount_ > 0 && state_.dest == Dest::Text && w != Word::Bin) {
      --skipCount_;
      return next;
    }
    switch (w) {
      case Word::Par:
      case Word::Sect:
      case Word::Page:
        paragraph();
        break;
      case Word::Line:
        // Unlike \par, the break goes in at once, so one at the very end of the document does add
        // a line.
        emit("\r\n");
        break;
      case Word::Tab:
        emit("\t");
        break;
      case Word::Cf:
        state_.color = hasParam ? param : 0;
        styleDirty_ = true;
        break;
      case Word::Plain:
        state_.font = -1;
        state_.halfPoints = 24;
        state_.bold = state_.italic = false;
        state_.color = 0;
        styleDirty_ = true;
        break;
      case Word::F:
        if (state_.dest == Dest::FontTable) {
          // Fonts may follow each other without braces, so a new number first saves the font
          // before it.
          commitFont();
          fontNumber_ = param;
          fontName_.clear();
          fontCharset_ = -1;
        } else {
          state_.font = param;
          styleDirty_ = true;
        }
        break;
      case Word::FCharset:
        if (state_.dest == Dest::FontTable) fontCharset_ = param;
        break;
      case Word::Fs:
        state_.halfPoints = hasParam && param > 0 ? param : 24;
        styleDirty_ = true;
        break;
      case Word::B:
        // A bare \b switches on, \b0 switches off.
        state_.bold = !hasParam || param != 0;
        styleDirty_ = true;
        break;
      case Word::I:
        state_.italic = !hasParam || param != 0;
        styleDirty_ = true;
        break;
      case Word::FontTbl:
        state_.dest = Dest::FontTable;
        // No font is open yet, so bytes before the first \f are not taken for a name.
        fontNumber_ = -1;
        break;
      case Word::ColorTbl:
        state_.dest = Dest::ColorTable;
        red_ = green_ = blue_ = 0;
        colorSet_ = false;
        break;
      case Word::Red:
        red_ = param & 0xFF;
        colorSet_ = true;
        break;
      case Word::Green:
        green_ = param & 0xFF;
        colorSet_ = true;
        break;
      case Word::Blue:
        blue_ = param & 0xFF;
        colorSet_ = true;
        break;
      case Word::Deff:
        defaultFont_ = param;
        // The number behind "default font" has changed. Cached styles stay good, as their keys
        // hold the resolved number.
        styleDirty_ = true;
        break;
      case Word::AnsiCpg:
        codePage_ = param;
        break;
      case Word::Uc:
        state_.uc = hasParam && param >= 0 ? param : 1;
        break;
      case Word::U: {
        // RTF writes the unit as a signed 16-bit number: -243 stands for 65293, U+FF0D.
        int unit = param < 0 ? param + 65536 : param;
        unicode(static_cast<char16_t>(unit & 0xFFFF));
        break;
      }
      case Word::Bin: {
        std::size_t len = hasParam && param > 0 ? static_cast<std::size_t>(param) : 0;
        // The data is jumped over unread, so braces or backslashes in it cannot upset the group
        // stack.
        return std::min(in_.size(), next + len);
      }
      case Word::SkipDest:
        state_.dest = Dest::Skip;
        break;
      case Word::Emdash:
        // Shift_JIS bytes. The trail byte 5C is also the ASCII backslash, which does not matter
        // here because emit() bypasses the parser.
        emit("\x81\x5c");
        break;
      case Word::Endash:
        emit("-");
        break;
      case Word::Bullet:
        emit("\x81\x45");
        break;
      case Word::LQuote:
        emit("\x81\x65");
        break;
      case Word::RQuote:
        emit("\x81\x66");
        break;
      case Word::LDblQuote:
        emit("\x81\x67");
        break;
      case Word::RDblQuote:
        emit("\x81\x68");
        break;
      case Word::Space:
        emit(" ");
        break;
      // An unknown word is ignored but the text of its group is kept. A new destination whose
      // content should stay out of the text must be listed in words(), unless it is marked with
      // \*.
      default:
        break;
    }
    return next;
  }

  // What does not fit within the cap lies beyond the maximum length and is cut anyway.
  void put(char c, RichTextModel::StyleIndex style) {
    if (length_ < text_.size() || roomFor(1) > 0) {
      text_[length_] = c;
      styles_[length_] = style;
      ++length_;
    } else {
      overflow_ = true;
    }
  }
  void append(const char* bytes, std::size_t n, RichTextModel::StyleIndex style) {
    // May be more than n, or less once the buffers have reached the cap; then the part that fits
    // is stored.
    std::size_t room = roomFor(n);
    if (n > room) {
      overflow_ = true;
      n = room;
    }
    if (n == 0) return;
    std::memcpy(text_.data() + length_, bytes, n);
    // memset fills single bytes, so this is right only while a style index is one byte wide.
    std::memset(styles_.data() + length_, style, n);
    length_ += n;
  }

  // The bytes free for n more, growing the buffers up to the cap.
  std::size_t roomFor(std::size_t n) {
    if (text_.size() - length_ < n && text_.size() < cap_) {
      // Growing by half keeps repeated appends cheap: a full buffer of 100 asked for 1 more goes
      // to 100 + 50 + 64 = 214, if the cap allows.
      std::size_t want = std::max(length_ + n, text_.size() + text_.size() / 2 + 64);
      want = std::min(want, cap_);
      text_.resize(want);
      styles_.resize(want);
    }
    return text_.size() - length_;
  }

  // A paragraph mark becomes CR LF only once something follows it, so that the mark
  // that closes the document adds no line.
  void paragraph() {
    if (state_.dest != Dest::Text) return;
    // Writes an earlier mark that still waits, so two \par in a row leave an empty line between
    // them.
    flushParagraph();
    pendingPar_ = true;
    // The style is kept from the mark itself, since the state may have changed by the time the CR
    // LF is written.
    pendingParStyle_ = currentStyle();
  }

  void flushParagraph() {
    if (!pendingPar_) return;
    pendingPar_ = false;
    append("\r\n", 2, pendingParStyle_);
  }

  void emit(std::string_view bytes) {
    if (state_.dest != Dest::Text) return;
    flushParagraph();
    RichTextModel::StyleIndex s = currentStyle();
    append(bytes.data(), bytes.size(), s);
  }

  void unicode(char16_t unit) {
    if (state_.dest != Dest::Text) return;
    bool lossless = true;
    std::string sjis;
    // A surrogate alone is no character, so sjis stays empty and the fallback text is used.
    if (unit < 0xD800 || unit > 0xDFFF) sjis = utf16ToSjis(std::u16string_view(&unit, 1), &lossless, "");
    if (!lossless || sjis.empty()) return;  // the fallback that follows stands for it
    emit(sjis);
    skipCount_ = state_.uc;
  }

  // Whether text bytes go straight into the text: our own documents, almost always.
  bool plainRun() const {
    // Without a \ansicpg, or with 932, the bytes already are Shift_JIS and need no conversion.
    return state_.dest == Dest::Text && skipCount_ == 0 && (codePage_ < 0 || codePage_ == 932);
  }

  void textByte(unsigned char c) {
    if (plainRun() && !pendingPar_) {
      put(static_cast<char>(c), currentStyle());
      return;
    }
    if (skipCount_ > 0 && state_.dest == Dest::Text) {
      --skipCount_;
      return;
    }
    switch (state_.dest) {
      case Dest::Skip:
        return;
      case Dest::FontTable:
        // Shift_JIS trail bytes start at 40, so a semicolon (3B) is never half of a character in
        // the name.
        if (c == ';') commitFont();
        else if (fontNumber_ >= 0) fontName_.push_back(static_cast<char>(c));
        return;
      case Dest::ColorTable:
        if (c == ';') {
          // \red255\green128\blue0 gives 0x000080FF. An entry without components, usually the
          // first, becomes the automatic colour.
          colors_.push_back(colorSet_ ? static_cast<ColorRef>(red_ | green_ << 8 | blue_ << 16)
                                      : kAutoColor);
          forgetStyles();
          red_ = green_ = blue_ = 0;
          colorSet_ = false;
        }
        return;
      case Dest::Text:
        break;
    }
    flushParagraph();
    if (c >= 0x80 && foreignCodePage()) {
      // From A0 up the byte is its own code point, E9 being U+00E9; below that the table decides,
      // and an undefined byte becomes "?".
      char16_t u = c >= 0xA0 ? c : kCp1252High[c - 0x80];
      std::string sjis = u ? utf16ToSjis(std::u16string_view(&u, 1), nullptr, "?") : "?";
      emit(sjis);
      return;
    }
    // ASCII, and bytes of a font whose charset is not ANSI, go in unchanged.
    put(static_cast<char>(c), currentStyle());
  }

  // Bytes of a font with an ANSI charset in a document that names a code page other
  // than Shift_JIS's are Windows-1252; everything else is taken as Shift_JIS bytes (our
  // own documents name no code page).
  bool foreignCodePage() {
    if (codePage_ < 0 || codePage_ == 932) return false;
    // A negative number stands for the default font. A font the table does not define is treated
    // as ANSI too.
    const Font* f = fontOf(state_.font);
    return !f || f->charset <= 1;  // no \fcharset means ANSI
  }

  void commitFont() {
    // Makes a repeated call harmless: the semicolon, the next \f and the closing brace can all ask
    // for the same font.
    if (fontNumber_ < 0) return;
    while (!fontName_.empty() && fontName_.back() == ' ') fontName_.pop_back();
    Font& f = fonts_[fontNumber_];
    f.name = fontName_;
    f.charset = fontCharset_;
    fontNumber_ = -1;
    fontName_.clear();
    fontCharset_ = -1;
    forgetStyles();
  }

  // A font or colour defined after text was read changes what the numbers mean.
  void forgetStyles() {
    // Every level must go together: were lastKey_ kept, the same numbers would still return the
    // old style. Entries already in table_ stay, because bytes stored earlier refer to them.
    cache_.clear();
    recent_.fill({~std::uint64_t{0}, 0});
    lastKey_ = ~std::uint64_t{0};
    styleDirty_ = true;
  }

  const Font* fontOf(int number) const {
    auto it = fonts_.find(number < 0 ? defaultFont_ : number);
    return it == fonts_.end() ? nullptr : &it->second;
  }

  // Cheap while nothing changes, so whatever alters the formatting in state_ or the default font
  // must set styleDirty_.
  RichTextModel::StyleIndex currentStyle() { return styleDirty_ ? resolveStyle() : style_; }

  RichTextModel::StyleIndex resolveStyle() {
    styleDirty_ = false;
    int font = state_.font < 0 ? defaultFont_ : state_.font;
    // Font in bits 0-31, size from 32, colour from 48, bold 62, italic 63. Font 0, size 24, colour
    // 2 and bold give 0x4002001800000000. The casts come first because an int cannot be shifted
    // that far.
    std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(font)) |
                        static_cast<std::uint64_t>(state_.halfPoints & 0xFFFF) << 32 |
                        static_cast<std::uint64_t>(state_.color & 0x3FFF) << 48 |
                        static_cast<std::uint64_t>(state_.bold) << 62 |
                        static_cast<std::uint64_t>(state_.italic) << 63;
    // The state was touched but came back to the same values, as after a group; style_ still
    // belongs to this key.
    if (key == lastKey_) return style_;
    lastKey_ = key;
    // A tag's few styles alternate: look among the recent ones before hashing.
    for (const auto& [k, index] : recent_)
      if (k == key) return style_ = index;
    auto it = cache_.find(key);
    if (it != cache_.end()) {
      remember(key, it->second);
      return style_ = it->second;
    }
    TextStyle s;
    const Font* f = fontOf(font);
    // An undefined font leaves the name empty, which means the control's font.
    if (f) s.font = f->name;
    // Without \fs this is 24, not 0, so StyleFonts sets bold and italic from the style rather than
    // adding them to the control's.
    s.halfPoints = static_cast<std::uint16_t>(state_.halfPoints);
    s.bold = state_.bold;
    s.italic = state_.italic;
    // A number outside the colours read so far is automatic; commitFont() and each new colour
    // clear the cache, so it is looked up afresh later.
    s.color = state_.color >= 0 && static_cast<std::size_t>(state_.color) < colors_.size()
                  ? colors_[static_cast<std::size_t>(state_.color)]
                  : kAutoColor;
    style_ = table_.intern(s);
    cache_.emplace(key, style_);
    remember(key, style_);
    return style_;
  }

  void remember(std::uint64_t key, RichTextModel::StyleIndex index) {
    // A ring of eight: the ninth key replaces the oldest, and a hit does not renew an entry.
    recent_[recentNext_] = {key, index};
    recentNext_ = (recentNext_ + 1) % recent_.size();
  }

  std::string_view in_;
  RichTextModel& model_;
  std::string text_;
  std::vector<RichTextModel::StyleIndex> styles_;
  // Starts with the default style at index 0, as assign() expects of the table it takes over.
  StyleTable table_;
  std::size_t length_ = 0;
  std::size_t cap_ = 0;
  bool overflow_ = false;
  // Groups nest here and not in recursive calls, so deep nesting uses heap memory instead of the
  // call stack.
  std::vector<State> stack_;
  State state_;
  std::unordered_map<int, Font> fonts_;
  std::vector<ColorRef> colors_;
  std::unordered_map<std::uint64_t, RichTextModel::StyleIndex> cache_;
  RichTextModel::StyleIndex style_ = 0;
  std::uint64_t lastKey_ = ~std::uint64_t{0};
  std::array<std::pair<std::uint64_t, RichTextModel::StyleIndex>, 8> recent_ = [] {
    std::array<std::pair<std::uint64_t, RichTextModel::StyleIndex>, 8> r;
    // All ones marks an unused slot, the same mark that lastKey_ starts with.
    r.fill({~std::uint64_t{0}, 0});
    return r;
  }();
  std::size_t recentNext_ = 0;
  // True at the start so that the first text resolves its style.
  bool styleDirty_ = true;
  int defaultFont_ = 0;
  int codePage_ = -1;
  int skipCount_ = 0;
  bool pendingPar_ = false;
  RichTextModel::StyleIndex pendingParStyle_ = 0;
  int fontNumber_ = -1;
  int fontCharset_ = -1;
  std::string fontName_;
  int red_ = 0, green_ = 0, blue_ = 0;
  bool colorSet_ = false;
};

}  // namespace

RtfReadResult readRtf(std::string_view rtf, RichTextModel& model) {
  if (rtf.substr(0, 5) != "{\\rtf") {
    RtfReadResult result;
    result.truncated = rtf.size() > model.maxLength();
    // No styles are given, so assign() fills in index 0, the default style, for each byte.
    model.assign({std::string(rtf), {}, {}});
    return result;
  }
  // The opening brace is taken off here, so that its closing partner meets an empty stack and ends
  // the parse.
  return Reader(rtf.substr(1), model).run();
}

}  // namespace richedit
