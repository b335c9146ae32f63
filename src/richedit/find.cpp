/*
 * Searches forward by trying each character start in turn and comparing whole characters, so
 * Shift_JIS trail bytes are never taken for letters.
 */
#include "richedit/find.h"

#include <algorithm>

#include "platform/sjis_codec.h"
#include "richedit/rich_text_model.h"
#include "richedit/words.h"

namespace richedit {
namespace {

inline unsigned char ub(char c) { return static_cast<unsigned char>(c); }

}  // namespace

std::size_t findText(const RichTextModel& m, std::string_view what, std::size_t from,
                     std::size_t to, FindOptions options) {
  std::size_t size = m.size();
  to = std::min(to, size);
  // The order matters: from < to is settled before the unsigned subtraction, which could otherwise
  // wrap.
  if (what.empty() || from >= to || what.size() > to - from) return RichTextModel::npos;
  std::string_view all = m.text();
  const char* p = all.data();
  unsigned char first = ub(what[0]);
  bool foldFirst = !options.matchCase && isAsciiLetter(first);
  std::size_t k = m.snap(from);
  // snap may step back into the character that from cuts; the search then begins at the next one.
  if (k < from) k = m.nextChar(k);
  while (k + what.size() <= to) {
    unsigned char c = ub(p[k]);
    // Setting bit 0x20 folds case: 'A' 0x41 and 'a' 0x61 both give 0x61. As first is a letter
    // here, no other byte can match.
    bool candidate = c == first || (foldFirst && (c | 0x20) == (first | 0x20));
    // A line break is one character: no match starts between its CR and LF.
    std::size_t n = p[k] == '\r' && k + 1 < size && p[k + 1] == '\n'
                        ? 2
                        : platform::sjisCharLength(all, k);
    if (candidate) {
      // Compare character by character so that case folding never touches a trail byte.
      std::size_t i = 0, t = k, lastStart = k;
      bool ok = true;
      while (i < what.size()) {
        std::size_t tn = platform::sjisCharLength(all, t);
        std::size_t wn = platform::sjisCharLength(what, i);
        if (tn != wn || t + tn > to) { ok = false; break; }
        if (tn == 1) {
          unsigned char a = ub(p[t]), b = ub(what[i]);
          if (a != b && (options.matchCase || !isAsciiLetter(a) || (a | 0x20) != (b | 0x20))) {
            ok = false;
            break;
          }
        } else if (p[t] != what[i] || p[t + 1] != what[i + 1]) {
          ok = false;
          break;
        }
        lastStart = t;
        t += tn;
        i += wn;
      }
      std::size_t end = t;
      // Refuses a match that ends between CR and LF: a search for a lone CR skips the one in a CR
      // LF pair.
      if (ok && end < size && p[end] == '\n' && p[end - 1] == '\r') ok = false;
      if (ok && options.wholeWord) {
        // The neighbours are read from the whole text, even outside [from, to), so a range that
        // cuts a word does not make its part a whole word. lastStart is needed because the last
        // character may take two bytes.
        CharClass head = classAt(m, k), tail = classAt(m, lastStart);
        if (k > 0 && isWordClass(head) && classAt(m, m.prevChar(k)) == head) ok = false;
        if (end < size && isWordClass(tail) && classAt(m, end) == tail) ok = false;
      }
      if (ok) return k;
    }
    // Moves one character on, not past the compared text, so "aab" is found at 1 in "aaab".
    k += n;
  }
  return RichTextModel::npos;
}

}  // namespace richedit
