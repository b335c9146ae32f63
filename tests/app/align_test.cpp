#include "app/align.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

TEST(AlignControls, EdgesTakeStripsInTheirOrderAndTheClientTheRest) {
  // The main window's client: menu and tool bar along the top, a status line along the
  // bottom, two panels along the left, one along the right, the documents in between;
  // the last control is placed by hand and keeps its bounds.
  std::vector<AlignedControl> c = {
      {Align::Client, {}},
      {Align::Left, {0, 0, 164, 5}},
      {Align::Top, {0, 0, 10, 20}},
      {Align::Bottom, {0, 0, 10, 12}},
      {Align::Left, {0, 0, 1, 5}},
      {Align::Top, {0, 0, 10, 64}},
      {Align::Right, {0, 0, 30, 5}},
      {Align::NotAligned, {145, 6, 552, 53}},
  };
  alignControls({0, 0, 710, 556}, c);
  const Rect expected[] = {
      {165, 84, 515, 460},  // client
      {0, 84, 164, 460},    {0, 0, 710, 20}, {0, 544, 710, 12},
      {164, 84, 1, 460},    {0, 20, 710, 64}, {680, 84, 30, 460},
      {145, 6, 552, 53},
  };
  for (std::size_t i = 0; i < c.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(c[i].bounds, expected[i]);
  }
}

// The controls keep their own extent (clipped by the container) so that the layout comes
// back when the container grows again; what is left for the others never goes negative.
TEST(AlignControls, AContainerTooSmallClipsTheEdgeControlsWithoutShrinkingThem) {
  std::vector<AlignedControl> c = {
      {Align::Left, {0, 0, 80, 0}},
      {Align::Left, {0, 0, 80, 0}},
      {Align::Top, {0, 0, 0, 70}},
      {Align::Right, {0, 0, 30, 0}},
      {Align::Client, {}},
  };
  alignControls({0, 0, 100, 50}, c);
  EXPECT_EQ(c[2].bounds, (Rect{0, 0, 100, 70}));
  EXPECT_EQ(c[0].bounds, (Rect{0, 70, 80, 0}));
  EXPECT_EQ(c[1].bounds, (Rect{80, 70, 80, 0}));
  EXPECT_EQ(c[3].bounds, (Rect{70, 70, 30, 0}));
  EXPECT_EQ(c[4].bounds, (Rect{160, 70, 0, 0}));
}

}  // namespace
