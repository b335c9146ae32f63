#include "app/align.h"

#include <algorithm>

namespace app {

void alignControls(const Rect& client, std::vector<AlignedControl>& controls) {
  int left = client.left, top = client.top;
  int right = client.left + std::max(client.width, 0);
  int bottom = client.top + std::max(client.height, 0);
  // An edge control keeps its own width or height even where the container is too small
  // for it (it is clipped), so that widening the container again gives back the layout.
  auto place = [&](Align kind) {
    for (auto& c : controls) {
      if (c.align != kind) continue;
      Rect& b = c.bounds;
      int w = std::max(right - left, 0), h = std::max(bottom - top, 0);
      switch (kind) {
        case Align::Top:
          b = {left, top, w, b.height};
          top += b.height;
          break;
        case Align::Bottom:
          b = {left, bottom - b.height, w, b.height};
          bottom -= b.height;
          break;
        case Align::Left:
          b = {left, top, b.width, h};
          left += b.width;
          break;
        case Align::Right:
          b = {right - b.width, top, b.width, h};
          right -= b.width;
          break;
        case Align::Client:
          b = {left, top, w, h};
          break;
        case Align::NotAligned:
          break;
      }
    }
  };
  for (Align kind : {Align::Top, Align::Bottom, Align::Left, Align::Right,
                      Align::Client})
    place(kind);
}

}  // namespace app
