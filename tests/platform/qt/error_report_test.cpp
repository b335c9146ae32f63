/*
 * Covers two things: guard and guarded, which turn an exception into one message box, and the
 * fonts that stand in for the Windows Japanese ones. The scripted modal seam collects the message
 * requests, so no box has to be answered.
 */
#include "platform/qt/error_report.h"

#include <gtest/gtest.h>

#include <thread>

#include <QFont>
#include <QFontInfo>

#include "platform/error.h"
#include "platform/qt/fonts.h"
#include "platform/qt/modal.h"
#include "platform/sjis_codec.h"

using namespace platform;

TEST(ErrorReport, AnErrorEndsTheHandlerAndIsShownOnce) {
  ScopedScriptedModal seam;
  QApplication::setApplicationName(QStringLiteral("Quillmark"));
  int after = 0;
  auto handler = guard([&](int n) {
    if (n > 0) throw Error(sj("ファイルを作成できません"));
    ++after;
  });
  // The first call throws before the counter and leaves one message; the second runs through, so
  // the counter ends at 1 and no message is added.
  handler(1);
  handler(0);
  ASSERT_EQ(seam->messages.size(), 1u);
  const MessageRequest& r = seam->messages[0];
  EXPECT_EQ(r.text, QString::fromUtf8("ファイルを作成できません"));
  EXPECT_EQ(r.caption, QStringLiteral("Quillmark"));
  EXPECT_EQ(r.icon, MessageIcon::Error);
  EXPECT_EQ(r.buttons, ButtonOk);
  EXPECT_EQ(after, 1);
}

TEST(ErrorReport, ForeignExceptionsAreReportedToo) {
  ScopedScriptedModal seam;
  guarded([] { throw 42; });
  guarded([] { throw std::bad_alloc(); });
  // The thrown int is only counted; the text is checked for bad_alloc alone.
  ASSERT_EQ(seam->messages.size(), 2u);
  EXPECT_EQ(seam->messages[1].text, QString::fromUtf8("メモリが不足しています"));
}

TEST(Fonts, WindowsJapaneseFontsResolveToIpaFonts) {
  installFontSubstitutions();
  struct Case {
    const char* name;
    const char* family;
  } cases[] = {{"ＭＳ ゴシック", "IPAGothic"}, {"ＭＳ Ｐゴシック", "IPAPGothic"}};
  for (const auto& c : cases) {
    QFont font(QString::fromUtf8(c.name), 11);
    EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.family)) << c.name;
  }
  // The fixed-pitch one keeps ASCII and kanji at 1 : 2.
  QFontMetrics m(QFont(QString::fromUtf8("ＭＳ ゴシック"), 12));
  EXPECT_EQ(m.horizontalAdvance(QString::fromUtf8("漢")), 2 * m.horizontalAdvance(QStringLiteral("a")));
}

// The window's text is measured while the thread still prepares the same font; both must
// come through with the widths of a font that was never prepared.
TEST(Fonts, AFontPreparedOnAThreadWhileTheWindowMeasuresIt) {
  installFontSubstitutions();
  const QFont font = formFont();
  EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("IPAPGothic"));
  EXPECT_EQ(QFontInfo(font).pixelSize(), 12);
  const QString sample = QString::fromUtf8("ﾌｧｲﾙ(&F) 編集(&E) ﾀｸﾞ(&T) 設定(&S) abc 漢字");
  // Measured before any thread starts, as the reference for all rounds.
  const int width = QFontMetrics(font).horizontalAdvance(sample);
  for (int round = 0; round < 20; ++round) {
    QFont fresh(QString::fromUtf8("ＭＳ Ｐゴシック"));
    // Sizes go 12, 13, 14, 12 and so on, so the thread prepares sometimes the very size being
    // measured and sometimes a neighbour.
    fresh.setPixelSize(12 + round % 3);
    // The thread gets its own copy of the font, so changing the size below does not touch it. The
    // jthread joins at the end of each round.
    std::jthread preparing(prepareFont, fresh, sample);
    fresh.setPixelSize(12);
    EXPECT_EQ(QFontMetrics(fresh).horizontalAdvance(sample), width);
  }
}
