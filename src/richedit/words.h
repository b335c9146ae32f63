#pragma once
// Character classes and words of a text: double-click, Ctrl+arrows and whole-word find
// treat a run of one word class as a word, so Japanese text breaks between kanji and kana.
#include <cstddef>
#include <cstdint>

namespace richedit {

class RichTextModel;

enum class CharClass : std::uint8_t {
  Space,       // space, tab and other control bytes
  LineBreak,
  Word,        // ASCII letters, digits, underscore
  Punct,       // other ASCII
  HalfKana,    // half-width katakana
  Hiragana,
  Katakana,    // full-width katakana and the long vowel mark
  Kanji,
  FullAlnum,   // full-width letters and digits
  FullSymbol,  // other double-byte characters
  Invalid,     // bytes that form no character
};
bool isWordClass(CharClass c);
inline bool isAsciiLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

// The class of the character starting at pos (Space at the end of the text).
CharClass classAt(const RichTextModel& m, std::size_t pos);

// The run of one class around pos (for double-click), and the Ctrl+arrow steps: to the
// start of the next word, or of this / the previous one.
std::size_t wordStart(const RichTextModel& m, std::size_t pos);
std::size_t wordEnd(const RichTextModel& m, std::size_t pos);
std::size_t nextWordStart(const RichTextModel& m, std::size_t pos);
std::size_t prevWordStart(const RichTextModel& m, std::size_t pos);

}  // namespace richedit
