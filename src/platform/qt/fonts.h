#pragma once
// The Japanese font names that settings and forms carry by default are Windows fonts;
// they are mapped once at start-up onto the IPA fonts, which keep ASCII and kanji at 1 : 2.
#include <QFont>
#include <QString>

#include <thread>

namespace platform {

// Reads the system's font configuration on a thread of its own, begun before the
// application and waited for before the first text is measured, so that the reading
// runs alongside the application's start rather than after it.
class FontConfigurationReader {
 public:
  FontConfigurationReader();
  ~FontConfigurationReader() { wait(); }
  FontConfigurationReader(const FontConfigurationReader&) = delete;
  FontConfigurationReader& operator=(const FontConfigurationReader&) = delete;
  void wait() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

void installFontSubstitutions();

// The forms' font: "ＭＳ Ｐゴシック" 12 pixels high.
QFont formFont();

// Measures a sample in a font on a thread of its own, begun once the application and its
// font substitutions are there: the font configuration's matching and fallback search
// that this does are shared by every thread, so the window's first text finds them done.
// Qt's font database serves threads under its own lock; the thread is joined before the
// application goes.
class FontPreparer {
 public:
  FontPreparer(const QFont& font, const QString& sample);
  ~FontPreparer() { thread_.join(); }
  FontPreparer(const FontPreparer&) = delete;
  FontPreparer& operator=(const FontPreparer&) = delete;

 private:
  std::thread thread_;
};

// The family that is really used for a font name of the program's.
QString substitutedFamily(const QString& family);

}  // namespace platform
