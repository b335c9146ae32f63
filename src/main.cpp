#include <QIcon>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/qt/button_pictures.h"
#include "app/qt/main_window.h"
#include "app/qt/program_state.h"
#include "platform/qt/error_report.h"
#include "platform/qt/first_frame.h"
#include "platform/qt/fonts.h"
#include "platform/qt/translations.h"
#include "platform/sjis_codec.h"

int main(int argc, char** argv) {
  // The program-wide lists are freed after the application and the main window.
  std::unique_ptr<app::ProgramState> program;
  int rc;
  // The lists' defaults are Shift_JIS texts; the tables for them are built while the
  // application starts.
  std::jthread sjisTables(platform::prepareSjisTables);
  // Start-up takes the tag file from here when it is still the file it reads.
  app::TagFileAhead tagFileAhead = app::TagFileAhead::start();
  // The main menu is part of the window's layout; looking for a desktop menu bar to put
  // it in would also hold every start up for a round trip to the session bus.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  std::jthread fontConfiguration(platform::readFontConfiguration);
  {
    platform::GuardedApplication application(argc, argv);
    // Painting needs the application's set-up; the window takes the pictures a moment later.
    app::drawPicturesAhead();
    fontConfiguration.join();
    sjisTables.join();
    program = std::make_unique<app::ProgramState>();
    program->tagFileAhead = std::move(tagFileAhead);
    QApplication::setApplicationName(QStringLiteral("Quillmark"));
    QGuiApplication::setDesktopFileName(QStringLiteral("quillmark"));
    platform::installFontSubstitutions();
    // Ahead of the window's first text, with what its menu bar and captions hold.
    std::jthread formFont(platform::prepareFont, platform::formFont(),
                          QString::fromUtf8("ﾌｧｲﾙ(&F) 編集(&E) ﾀｸﾞ(&T) 設定(&S)"));
    platform::installJapaneseQtTranslation();
    // QApplication has taken its own options out of argv by now.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    {
      app::THTMLMainForm form(*program, std::move(arguments), nullptr,
                              app::HiddenParts::AfterFirstFrame);
      // Reading the picture would hold the first frame back; the window takes it just after.
      platform::afterFirstFrame(&form, [] {
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/quillmark.png")));
      });
      form.show();
      rc = application.exec();
    }
  }
  program.reset();
  return rc;
}
