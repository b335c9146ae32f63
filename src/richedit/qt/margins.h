#pragma once
// The blank edge around the control's text, in pixels.

namespace richedit {

constexpr int kMarginX = 2;
constexpr int kMarginY = 1;

}  // namespace richedit
