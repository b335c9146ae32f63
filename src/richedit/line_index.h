#pragma once
// Where each line of a text starts. A line ends at CR LF, or at a lone CR or LF, which
// only foreign text brings. An edit re-reads only the starts it can have changed; those
// after it carry one pending shift, so that typing near the top of a megabyte does not
// rewrite the starts of every line below.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace richedit {

class GapBuffer;

class LineIndex {
 public:
  LineIndex() { clear(); }

  // There is always at least one line.
  std::size_t count() const { return starts_.size(); }
  std::size_t start(std::size_t line) const {
    return starts_[line] + (line > stepLine_ ? stepDelta_ : 0u);
  }
  // The last line that starts at pos or before.
  std::size_t lineOf(std::size_t pos) const;

  void clear();  // one line, of an empty text
  void rebuild(std::string_view text);
  // The bytes [pos, pos + removed) of the text became [pos, pos + inserted) of `text`.
  void update(const GapBuffer& text, std::size_t pos, std::size_t removed, std::size_t inserted);

 private:
  std::size_t firstStartAtOrAfter(std::size_t pos) const;
  void realizeStep();
  void shiftAfter(std::size_t line, std::uint32_t delta);

  // Line starts; those after stepLine_ still lack stepDelta_ (added modulo 2^32).
  std::vector<std::uint32_t> starts_;
  std::size_t stepLine_ = 0;
  std::uint32_t stepDelta_ = 0;
};

}  // namespace richedit
