#include "app/qt/button_pictures.h"

#include <gtest/gtest.h>

#include <QIcon>

namespace {
// The themes of the desktop, as on a desktop (the tests run offscreen, which has none);
// every case leaves the application's as it found them.
struct ThemeNamed {
  QString old = QIcon::themeName(), oldFallback = QIcon::fallbackThemeName();
  QStringList oldPaths = QIcon::themeSearchPaths();
  explicit ThemeNamed(const QString& name) {
    QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
    QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
    QIcon::setThemeName(name);
  }
  ~ThemeNamed() {
    QIcon::setThemeName(old);
    QIcon::setFallbackThemeName(oldFallback);
    QIcon::setThemeSearchPaths(oldPaths);
  }
};
}  // namespace

TEST(ButtonPictures, ADesktopThemeGivesItsPictureAndTheFallbackThemeAloneGivesTheDrawnOne) {
  {
    ThemeNamed theme(QStringLiteral("Adwaita"));
    if (!QIcon::hasThemeIcon(QStringLiteral("document-new")))
      GTEST_SKIP() << "no Adwaita icon theme here";
    EXPECT_EQ(app::buttonPicture(QStringLiteral("document-new")).name(),
              QStringLiteral("document-new"));
    EXPECT_TRUE(app::buttonPicture(QStringLiteral("document-new"), true).name().isEmpty());
  }
  ThemeNamed theme(QStringLiteral("hicolor"));
  QIcon icon = app::buttonPicture(QStringLiteral("document-new"));
  EXPECT_FALSE(icon.isNull());
  EXPECT_TRUE(icon.name().isEmpty()) << "drawn, not looked for in the theme";
}
