#include <QMainWindow>

#include "platform/qt/error_report.h"
#include "platform/qt/fonts.h"

int main(int argc, char** argv) {
  platform::GuardedApplication app(argc, argv);
  platform::installFontSubstitutions();
  QMainWindow w;
  w.setWindowTitle(QStringLiteral("Quillmark"));
  w.show();
  return app.exec();
}
