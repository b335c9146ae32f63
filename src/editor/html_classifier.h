#pragma once
// The one walk through the tag grammar behind both ways of colouring: it cuts a text into
// runs of one colour class each, in text order, every byte in exactly one run. The
// whole-text rules give the runs of the RTF document, one colour switch before each; the
// piecewise rules give the insertion chunks.
#include <algorithm>
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "editor/html_coloring.h"
#include "text/scan.h"

namespace editor {

struct ColorRun {
  // Empty runs are yielded too: each stands for a colour switch of the document.
  std::string_view bytes;
  ColorClass colorClass;
  // The run begins with the ">" of a tag or comment, which returns to the default format
  // rather than switching to a class.
  bool tagEnd;
};

// Where the two ways of colouring part.
struct RunRules {
  // The reference colour starts at "&" and holds to the next run; otherwise the bytes
  // since the last cut take it when a ";" ends the reference.
  bool referenceFromAmpersand;
  // A line break right after the closing quote or the space of an attribute segment joins
  // that segment; otherwise it is a segment of its own.
  bool breakJoinsSegment;
  // An unterminated tag takes the byte that ends it, and the scan passes over the byte
  // after that one; otherwise the scan goes on at the byte that ended it.
  bool unterminatedTakesEnd;
};
inline constexpr RunRules kWholeTextRules{true, true, false};
inline constexpr RunRules kPiecewiseRules{false, false, true};

namespace classifier_detail {

// Where a tag or comment beginning at p ends.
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

// Runs are cut only next to ASCII bytes below 40 hexadecimal, which are never the trail
// byte of a double-byte character, so every run starts on a character boundary.
template <class Out>
class RunWalker {
 public:
  RunWalker(std::string_view text, const RunRules& rules, Out& out)
      : s_(text), rules_(rules), out_(out) {}

  void walk() {
    const std::string_view t = s_.t;
    bool entity = false;
    std::size_t i = 0;
    while ((i = text::findAnyOf3(t.data(), i, t.size(), '<', '&', ';')) < t.size()) {
      if (t[i] == '<') {
        i = tag(i);
      } else if (t[i] == '&') {
        cut(i);
        open(i, rules_.referenceFromAmpersand ? ccMark : ccText);
        entity = true;
        ++i;
      } else {
        if (entity) {
          if (!rules_.referenceFromAmpersand) class_ = ccMark;
          cut(i + 1);
          open(i + 1, ccText);
          entity = false;
        }
        ++i;
      }
    }
    cut(t.size());
  }

 private:
  // Sends the pending run out up to `end`.
  void cut(std::size_t end) { out_(ColorRun{s_.t.substr(last_, end - last_), class_, tagEnd_}); }
  void open(std::size_t at, ColorClass cls, bool tagEnd = false) {
    last_ = at;
    class_ = cls;
    tagEnd_ = tagEnd;
  }
  void emit(std::size_t from, std::size_t to, ColorClass cls) {
    out_(ColorRun{s_.t.substr(from, to - from), cls, false});
  }

  // The runs of the tag at p after its "<", which goes out with the text before it;
  // returns where the scan goes on.
  std::size_t tag(std::size_t p) {
    const std::string_view t = s_.t;
    std::size_t e = s_.commentEnd(p);
    if (e != std::string_view::npos) {
      cut(p + 1);
      emit(p + 1, e, ccComment);
      open(e, ccText, true);
      return e + 1;
    }
    if (p + 1 == t.size()) return p + 1;
    cut(p + 1);
    std::size_t q;
    if (!s_.tagEnd(p, q)) {
      std::size_t end = rules_.unterminatedTakesEnd ? q + 1 : q;
      emit(p + 1, end, ccTag);
      open(end, ccText);
      return rules_.unterminatedTakesEnd ? std::min(end + 1, t.size()) : end;
    }
    std::size_t k = s_.nameEnd(p, q);
    if (t[k] == '>') {
      emit(p + 1, k, ccTag);
      open(q, ccText, true);
      return q + 1;
    }
    // The name takes the space or line break after it.
    std::size_t start = t[k] == ' ' ? k + 1 : s_.afterLineBreak(k);
    emit(p + 1, start, ccTag);
    // The attributes open in their class before their first segment does.
    emit(start, start, ccOpt);
    bool quoted = false;
    for (std::size_t j = start; j < q; ++j) {
      char c = t[j];
      if (!TagScan::endsSegment(c, quoted)) continue;
      std::size_t end = c == '\r' ? s_.afterLineBreak(j)
                        : rules_.breakJoinsSegment && t[j + 1] == '\r' ? s_.afterLineBreak(j + 1)
                                                                       : j + 1;
      segment(start, end);
      start = end;
      j = end - 1;
    }
    if (start < q) segment(start, q);
    open(q, ccText, true);
    return q + 1;
  }

  // An attribute segment: up to and including its first "=" in the attribute class, the
  // rest in the value class (empty when "=" ends it); without "=", one attribute run.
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
  const RunRules& rules_;
  Out& out_;
  std::size_t last_ = 0;  // start of the pending run
  ColorClass class_ = ccText;
  bool tagEnd_ = false;
};

}  // namespace classifier_detail

// Calls out(const ColorRun&) for each run of `text` in order.
template <class Out>
void WalkColorRuns(std::string_view text, const RunRules& rules, Out&& out) {
  classifier_detail::RunWalker<std::remove_reference_t<Out>>(text, rules, out).walk();
}

}  // namespace editor
