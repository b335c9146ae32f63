#include "support/placement.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sjis_codec.h"

using namespace support;
using platform::sj;

TEST(Placement, MessageBoxOverTheMainWindow) {
  const Rect main{259, 225, 710, 556};
  struct Case {
    std::size_t bytes;
    Point at;
  } cases[] = {
      {sj("\r\nファイルが存在しないためにリロードできません").size(), {477, 448}},
      {sj("\r\n指定したフォルダが存在しません").size(), {492, 448}},
      // 40 bytes still take 5.2: d = 38 * 5.2 - 42 = 155.6 -> 156; 41 take 4.2:
      // d = 39 * 4.2 - 43 = 120.8 -> 121.
      {40, {614 - 156, 448}},
      {41, {614 - 121, 448}},
      // The shortest text, a line break alone: d = 0 * 5.2 - 4 = -4.
      {2, {618, 448}},
  };
  for (const auto& c : cases) EXPECT_EQ(messageBoxOrigin(c.bytes, main), c.at) << c.bytes;
  EXPECT_EQ(sj("\r\nファイルが存在しないためにリロードできません").size(), 46u);
  EXPECT_EQ(sj("\r\n指定したフォルダが存在しません").size(), 32u);
}

TEST(Placement, MessageBoxLeftGoesNegativeOffTheLeftEdge) {
  // Window dragged partly off the left of the screen: the caller keeps the screen-centred
  // left, the top is still 55 above the centre.
  Point p = messageBoxOrigin(46, Rect{-400, 10, 500, 300});
  EXPECT_LT(p.x, 0);
  EXPECT_EQ(p.x, -400 + 250 - 137);
  EXPECT_EQ(p.y, 10 + 150 - 55);
}

TEST(Placement, HalvesRoundToTheEvenNeighbour) {
  struct Case {
    int value, half;
  } cases[] = {{710, 355}, {5, 2}, {7, 4}, {1, 0}, {3, 2}, {-3, -2}, {-5, -2}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(halfRoundedEven(c.value), c.half) << c.value;
  EXPECT_EQ(roundHalfEvenTenths(1368), 137);
  EXPECT_EQ(roundHalfEvenTenths(-1368), -137);
  EXPECT_EQ(roundHalfEvenTenths(-15), -2);
}

TEST(Placement, CentreOverPutsCentreOnCentre) {
  // 710 / 2 = 355, 301 / 2 = 150.5 -> 150; 556 / 2 = 278, 201 / 2 = 100.5 -> 100.
  EXPECT_EQ(centreOverOrigin(Rect{259, 225, 710, 556}, 301, 201), (Point{259 + 355 - 150, 225 + 278 - 100}));
  // 303 / 2 = 151.5 -> 152.
  EXPECT_EQ(centreOverOrigin(Rect{0, 0, 100, 100}, 303, 100), (Point{50 - 152, 0}));
}
