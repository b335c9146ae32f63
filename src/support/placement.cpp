#include "support/placement.h"

namespace support {

int roundHalfEvenTenths(long long tenths) {
  // Floor division, so that negative values round the same way as positive ones.
  long long q = tenths / 10, r = tenths % 10;
  if (r < 0) {
    r += 10;
    --q;
  }
  if (r > 5 || (r == 5 && (q & 1) != 0)) ++q;
  return static_cast<int>(q);
}

int halfRoundedEven(int value) { return roundHalfEvenTenths(static_cast<long long>(value) * 5); }

Point messageBoxOrigin(std::size_t textBytes, const Rect& window) {
  // The factors 5.2 and 4.2 are kept in tenths so that the rounding is exact.
  long long len = static_cast<long long>(textBytes);
  long long factorTenths = len > 40 ? 42 : 52;
  int d = roundHalfEvenTenths((len - 2) * factorTenths - (len + 2) * 10);
  return {window.left + halfRoundedEven(window.width) - d,
          window.top + halfRoundedEven(window.height) - 55};
}

Point centreOverOrigin(const Rect& reference, int width, int height) {
  return {halfRoundedEven(reference.width) + reference.left - halfRoundedEven(width),
          halfRoundedEven(reference.height) + reference.top - halfRoundedEven(height)};
}

}  // namespace support
