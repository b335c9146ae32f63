// The main window's placement as the settings store keeps it: a run that changes nothing
// must put back exactly what it found, or the window creeps from run to run.
#include <gtest/gtest.h>

#include <QApplication>

#include <array>
#include <filesystem>
#include <memory>

#include "app/qt/main_window.h"
#include "platform/qt/modal.h"
#include "platform/registry.h"

using namespace app;

namespace {

using Placement = std::array<std::string, 5>;  // Top, left, Height, Width, PropWidth

Placement storedPlacement() {
  platform::RegistryKey key(platform::RegistryKey::defaultPath());
  Placement p;
  const char* names[] = {"Top", "left", "Height", "Width", "PropWidth"};
  for (int i = 0; i < 5; ++i) p[i] = key.readString("AppInfo", names[i]).value_or("<absent>");
  return p;
}

// One run of the program that changes nothing: start, show, close.
void runUntouched() {
  platform::ScopedScriptedModal modal;
  ProgramState program;
  auto form = std::make_unique<THTMLMainForm>(program);
  // On X11 the frame is known only once the window manager has mapped the window; a
  // position given before the native window exists is taken as the frame's, after it
  // as the client area's, which would move the window down by its title bar each run.
  EXPECT_EQ(form->windowHandle(), nullptr) << "native window made before the placement";
  form->show();
  QApplication::processEvents();
  ASSERT_TRUE(form->close());
  EXPECT_TRUE(modal->messages.empty());
}

}  // namespace

TEST(MainWindowPlacement, ARunThatChangesNothingWritesBackWhatItRead) {
  struct Case {
    const char* what;
    Placement before;  // empty: a first start
  } cases[] = {
      {"first start", {}},
      {"stored", {"10", "20", "500", "800", "200"}},
      {"partly off the screen", {"-30", "-40", "300", "400", "100"}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(platform::RegistryKey::defaultPath());
    if (!c.before[0].empty()) {
      platform::RegistryKey key(platform::RegistryKey::defaultPath());
      key.writeString("AppInfo", "Version", "1.13");
      const char* names[] = {"Top", "left", "Height", "Width", "PropWidth"};
      for (int i = 0; i < 5; ++i) key.writeString("AppInfo", names[i], c.before[i]);
    }
    runUntouched();
    Placement first = storedPlacement();
    if (!c.before[0].empty()) EXPECT_EQ(first, c.before) << c.what;
    runUntouched();
    EXPECT_EQ(storedPlacement(), first) << c.what;
  }
}

TEST(MainWindowPlacement, AStoredSizeOfNothingStillGivesAWindowThatCanBeSeen) {
  {
    platform::RegistryKey key(platform::RegistryKey::defaultPath());
    key.writeString("AppInfo", "Version", "1.13");
    key.writeString("AppInfo", "Height", "0");
    key.writeString("AppInfo", "Width", "-5");
  }
  runUntouched();
  Placement stored = storedPlacement();
  EXPECT_GE(std::stoi(stored[2]), 1);
  EXPECT_GE(std::stoi(stored[3]), 1);
}
