#pragma once
// Where message boxes and dialogs go: the arithmetic alone, in screen pixels.
#include <cstddef>

namespace support {

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
};

// tenths / 10 rounded to the nearest integer, a half going to the even neighbour.
int roundHalfEvenTenths(long long tenths);
// value * 0.5 rounded the same way.
int halfRoundedEven(int value);

// The left and top of a message box of `textBytes` bytes (the leading CR LF included)
// over `window`. A negative coordinate means: keep the screen-centred one.
Point messageBoxOrigin(std::size_t textBytes, const Rect& window);

// The left and top that put the centre of a control of the given size on the centre
// of `reference`.
Point centreOverOrigin(const Rect& reference, int width, int height);

}  // namespace support
