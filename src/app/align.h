#pragma once
// The arrangement of aligned controls inside a container: a control aligned to an edge
// takes a strip of its own height (top, bottom) or width (left, right) from what is left
// of the container, and a client-aligned control fills the rest.
#include <vector>

namespace app {

enum class Align { NotAligned, Top, Bottom, Left, Right, Client };

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

struct AlignedControl {
  Align align = Align::NotAligned;
  Rect bounds;  // in: the current bounds; out: the arranged ones
};

// Edges are served in the order top, bottom, left, right, then client; controls of one
// kind in list order. Controls that are not aligned keep their bounds. An edge control
// keeps its own height (top, bottom) or width (left, right) also where the container is
// too small for it; the other extent, and the client's, never go below zero.
void alignControls(const Rect& client, std::vector<AlignedControl>& controls);

}  // namespace app
