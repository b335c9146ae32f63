/*
 * Turns a help command into a URL and hands it to the current opener. helpUrl only builds the URL,
 * so it can be checked without opening anything; showHelp adds the opening and the errors.
 */
#include "platform/qt/help.h"

#include <QDesktopServices>

#include "platform/error.h"
#include "platform/paths.h"
#include "platform/sjis_codec.h"

namespace platform {

namespace {
bool openInDesktop(const QUrl& url) { return QDesktopServices::openUrl(url); }
// One opener for the whole process. It is never null, because setUrlOpener puts the desktop's back
// when given null.
UrlOpener opener = openInDesktop;
}  // namespace

UrlOpener setUrlOpener(UrlOpener next) {
  UrlOpener previous = opener;
  opener = next ? next : openInDesktop;
  return previous;
}

QUrl helpUrl(const std::string& sjisHelpFile, int command, long data) {
  HelpPage page = helpPageFor(sjisHelpFile, command, data);
  if (page.file.empty()) return {};
  QUrl url = QUrl::fromLocalFile(QString::fromUtf8(page.file));
  // Topic 74 gives a URL that ends in "topics.html#topic-74".
  if (!page.anchor.empty()) url.setFragment(QString::fromUtf8(page.anchor));
  return url;
}

void showHelp(const std::string& sjisHelpFile, int command, long data) {
  QUrl url = helpUrl(sjisHelpFile, command, data);
  if (url.isEmpty())
    throw Error(sj("\r\nヘルプのページが見つかりません。\r\n") + folderPart(sjisHelpFile) + "help/");
  // Error texts are Shift_JIS, so the URL's path is converted before it is joined on.
  if (!opener(url))
    throw Error(sj("\r\nヘルプを表示できません。\r\n") + utf8ToSjis(url.toLocalFile().toStdString()));
}

}  // namespace platform
