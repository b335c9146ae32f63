/*
 * Builds a fixed-size dialog in code: an icon, two bold labels and a default OK button that
 * accepts it. The constructor gives the labels no text; they are public members, to be filled in
 * from outside.
 */
#include "app/qt/version.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "platform/qt/error_report.h"
#include "platform/qt/sjis_qt.h"

namespace app {

TVersionForm::TVersionForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("VersionForm"));
  setWindowTitle(platform::tr8("バージョン情報"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(445, 239);
  QFont font(platform::tr8("ＭＳ Ｐゴシック"));
  // Pixels rather than points, so that the text keeps its proportion to the fixed pixel geometry
  // at any screen resolution.
  font.setPixelSize(12);
  setFont(font);
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, Qt::black);
  setPalette(pal);

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(16, 16, 33, 33);
  Image1->setPixmap(QApplication::windowIcon().pixmap(32, 32));
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setAccessibleName(platform::tr8("アイコン"));

  QFont bold = font;
  bold.setBold(true);
  bold.setPixelSize(19);
  auto label = [&](const char* name, int x) {
    auto* l = new QLabel(this);
    l->setObjectName(QLatin1String(name));
    l->setFont(bold);
    // Only a position is given: Qt fits a child that was never resized to its contents when it is
    // first shown.
    l->move(x, 24);
    return l;
  };
  AppNamelab = label("AppNamelab", 64);
  Verlab = label("Verlab", 272);

  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(336, 22, 81, 22);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, platform::guard([this](bool) { Button1Click(); }));
}

void TVersionForm::Button1Click() { accept(); }

}  // namespace app
