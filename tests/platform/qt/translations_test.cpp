/*
 * Installs the Japanese translation of Qt's own texts and looks up two button captions to prove it
 * is used.
 */
#include "platform/qt/translations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

TEST(Translations, QtsOwnTextsComeInJapanese) {
  ASSERT_TRUE(platform::installJapaneseQtTranslation());
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("キャンセル"));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"), QString::fromUtf8("保存"));
}
