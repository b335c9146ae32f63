#include "app/align.h"

#include <algorithm>

namespace app {

void AlignControls(const TRect& client, std::vector<TAlignedControl>& controls) {
  int left = client.left, top = client.top;
  int right = client.left + std::max(client.width, 0);
  int bottom = client.top + std::max(client.height, 0);
  auto place = [&](TAlign kind) {
    for (auto& c : controls) {
      if (c.align != kind) continue;
      TRect& b = c.bounds;
      int w = right - left, h = bottom - top;
      switch (kind) {
        case TAlign::alTop:
          b = {left, top, w, std::clamp(b.height, 0, h)};
          top += b.height;
          break;
        case TAlign::alBottom:
          b.height = std::clamp(b.height, 0, h);
          b = {left, bottom - b.height, w, b.height};
          bottom -= b.height;
          break;
        case TAlign::alLeft:
          b = {left, top, std::clamp(b.width, 0, w), h};
          left += b.width;
          break;
        case TAlign::alRight:
          b.width = std::clamp(b.width, 0, w);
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
