/*
 * Turns a UTF-8 file into Shift_JIS for editing and the edited text back into UTF-8, and throws
 * Utf8NotEditable with the line number where a character could not survive the trip. Reading
 * records in Utf8Form what the Shift_JIS text cannot show, among it which JIS forms the file used.
 * Writing needs that same form to choose between two Unicode characters that share one code.
 */
#include "platform/utf8_document.h"

#include <cstdio>

#include "platform/sjis_codec.h"
#include "text/utf8.h"

namespace platform {
namespace {

std::string byteText(unsigned char c) {
  char buffer[4];
  std::snprintf(buffer, sizeof buffer, "%02X", c);
  return buffer;
}

std::string codePointText(char32_t cp) {
  char buffer[16];
  // Four digits are the minimum and not the limit: U+005C, but U+1F600.
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
  return buffer;
}

char32_t decodeUtf8(std::string_view s, std::size_t i, std::size_t length) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  if (length == 1) return byte(0);
  // The shift leaves the payload bits of the lead byte: length 3 gives the mask 0x0F, so E3
  // contributes 3.
  char32_t cp = byte(0) & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (byte(k) & 0x3F);
  return cp;
}

void appendCode(std::string& out, std::uint16_t code) {
  if (code > 0xFF) out.push_back(static_cast<char>(code >> 8));
  out.push_back(static_cast<char>(code & 0xFF));
}

// The unit that code page 932 reads for a code.
char16_t decodedUnit(std::uint16_t code) {
  char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  // A one-byte code sits in the second element, so the view starts there; from the first it would
  // begin with a NUL.
  std::string_view s = code > 0xFF ? std::string_view(bytes, 2) : std::string_view(bytes + 1, 1);
  return decodeSjisChar(s, 0).unit;
}

// The index is also the bit number in form.jisForms and seenCp932Form, so the table can hold at
// most 16 entries.
int jisFormIndex(std::uint16_t code) {
  auto forms = jisForms();
  for (std::size_t k = 0; k < forms.size(); ++k)
    if (forms[k].code == code) return static_cast<int>(k);
  return -1;
}

}  // namespace

Utf8NotEditable::Utf8NotEditable(std::size_t line, const std::string& sjisReason)
    : Error(sjisReason), line_(line) {}

std::string Utf8FileToSjis(std::string_view bytes, Utf8Form& form) {
  form = Utf8Form{};
  if (bytes.substr(0, text::kUtf8Bom.size()) == text::kUtf8Bom) {
    form.bom = true;
    bytes.remove_prefix(text::kUtf8Bom.size());
  }
  std::size_t firstBreak = bytes.find_first_of("\r\n");
  // The first break decides for the whole file: "a\nb\r\n" counts as LF only, while a text without
  // breaks does not.
  form.lfOnly = firstBreak != std::string_view::npos && bytes[firstBreak] == '\n';

  std::string out;
  out.reserve(bytes.size());
  std::uint16_t seenCp932Form = 0;  // bit i: jisForms()[i]'s code met in its CP932 spelling
  std::size_t line = 1;
  // Reads line when it is called, so the message names the line reached by then.
  auto refuse = [&](const std::string& what) -> Utf8NotEditable {
    return Utf8NotEditable(line, std::to_string(line) + sj(" 行目の") + what);
  };
  for (std::size_t i = 0; i < bytes.size();) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      if (c == '\n') ++line;
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    std::size_t length = text::Utf8SequenceLength(bytes, i);
    if (length == 0) throw refuse(sj("バイト ") + byteText(c) + sj(" は UTF-8 の文字ではありません。"));
    char32_t cp = decodeUtf8(bytes, i, length);
    std::uint16_t code = cp <= 0xFFFF ? sjisCodeOf(static_cast<char16_t>(cp)) : 0;
    if (code == 0)
      throw refuse(sj("文字 ") + codePointText(cp) +
                   sj(" は Shift_JIS で表せないため、編集すると失われます。"));
    // Decoding the code again shows whether the character comes back. U+301C gets 0x8160, which
    // reads as U+FF5E, so it is a JIS form and sets bit 0.
    char16_t back = decodedUnit(code);
    if (back != cp) {
      int k = jisFormIndex(code);
      // Written back, 5C and 7E would turn every backslash and tilde into ¥ and ‾.
      if (k < 0 || code <= 0xFF)
        throw refuse(sj("文字 ") + codePointText(cp) +
                     sj(" は Shift_JIS では別の文字になるため、編集すると変わってしまいます。"));
      form.jisForms |= static_cast<std::uint16_t>(1u << k);
    } else if (int k = jisFormIndex(code); k >= 0) {
      seenCp932Form |= static_cast<std::uint16_t>(1u << k);
    }
    // Both spellings of one code have now been met, such as U+301C and U+FF5E for 0x8160. Checking
    // after each character makes the error name the line where the second spelling appears.
    if (form.jisForms & seenCp932Form) {
      const JisForm& both = jisForms()[static_cast<std::size_t>(
          __builtin_ctz(form.jisForms & seenCp932Form))];
      throw refuse(sj("文字 ") + codePointText(cp) + sj(" により、") +
                   codePointText(both.unit) + sj(" と ") + codePointText(decodedUnit(both.code)) +
                   sj(" の両方が使われています。Shift_JIS では同じ文字になるため、編集すると区別が失われます。"));
    }
    appendCode(out, code);
    i += length;
  }
  return out;
}

// Of form only jisForms is read here; bom and lfOnly do not alter the returned text.
std::string SjisToUtf8Text(std::string_view sjis, const Utf8Form& form) {
  std::string out;
  out.reserve(sjis.size() + sjis.size() / 2);
  std::size_t line = 1;
  for (std::size_t i = 0; i < sjis.size();) {
    unsigned char c = static_cast<unsigned char>(sjis[i]);
    if (c < 0x80) {
      if (c == '\n') ++line;
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    SjisChar ch = decodeSjisChar(sjis, i);
    if (!ch.valid)
      throw Utf8NotEditable(line, std::to_string(line) + sj(" 行目のバイト ") + byteText(c) +
                                      sj(" は文字ではないため、UTF-8 で保存できません。"));
    char16_t unit = ch.unit;
    // One-byte codes need no lookup, since reading refuses the JIS forms of 5C and 7E.
    if (ch.bytes == 2) {
      int k = jisFormIndex(static_cast<std::uint16_t>(c << 8 | static_cast<unsigned char>(sjis[i + 1])));
      // With bit 0 set, 81 60 is written as U+301C, otherwise as the U+FF5E it decodes to. This
      // holds for characters typed since the file was read as well.
      if (k >= 0 && (form.jisForms >> k & 1)) unit = jisForms()[static_cast<std::size_t>(k)].unit;
    }
    appendUtf8(out, unit);
    i += ch.bytes;
  }
  return out;
}

}  // namespace platform
