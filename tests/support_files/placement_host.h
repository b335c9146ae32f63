/*
 * Lets tests run the placement settings without a real window. The fields are the whole state: a
 * test can set them beforehand and read them afterwards.
 */
#pragma once
// A main window as the settings see it: its placement, kept in fields, and a screen.
#include "app/settings.h"

namespace qmtest {

// The setters store what they are given, without holding it to the screen, so a limited value was
// limited by the caller. The screen has no setters; a test changes its fields directly.
struct FakeWindow : app::PlacementHost {
  int top = 0, left = 0, height = 556, width = 710, prop = 164;
  int screenX = 0, screenY = 0, screenW = 1280, screenH = 1024;
  int windowTop() const override { return top; }
  int windowLeft() const override { return left; }
  int windowHeight() const override { return height; }
  int windowWidth() const override { return width; }
  int propWidth() const override { return prop; }
  void setWindowTop(int v) override { top = v; }
  void setWindowLeft(int v) override { left = v; }
  void setWindowHeight(int v) override { height = v; }
  void setWindowWidth(int v) override { width = v; }
  void setPropWidth(int v) override { prop = v; }
  int screenWidth() const override { return screenW; }
  int screenHeight() const override { return screenH; }
  int screenLeft() const override { return screenX; }
  int screenTop() const override { return screenY; }
};

}  // namespace qmtest
