#include "app/align.h"

#include <algorithm>

namespace app {

void AlignControls(const TRect& client, std::vector<TAlignedControl>& controls) {
  int left = client.left, top = client.top;
  int right = client.left + std::max(client.width, 0);
  int bottom = client.top + std::max(client.height, 0);
  // An edge control keeps its own width or height even where the container is too small
  // for it (it is clipped), so that widening the container again gives back the layout.
  auto place = [&](TAlign kind) {
    for (auto& c : controls) {
      if (c.align != kind) continue;
      TRect& b = c.bounds;
      int w = std::max(right - left, 0), h = std::max(bottom - top, 0);
      switch (kind) {
        case TAlign::alTop:
          b = {left, top, w, b.height};
          top += b.height;
          break;
        case TAlign::alBottom:
          b = {left, bottom - b.height, w, b.height};
          bottom -= b.height;
          break;
        case TAlign::alLeft:
          b = {left, top, b.width, h};
          left += b.width;
          break;
        case TAlign::alRight:
          b = {right - b.width, top, b.width, h};
          right -= b.width;
          break;
        case TAlign::alClient:
          b = {left, top, w, h};
          break;
        case TAlign::alNone:
          break;
      }
    }
  };
  for (TAlign kind : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight,
                      TAlign::alClient})
    place(kind);
}

}  // namespace app
