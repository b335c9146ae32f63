#pragma once
// Opening the help pages in the desktop's browser.
#include <QUrl>

#include <string>

#include "platform/help.h"

namespace platform {

// Shows the help file's page for a command (see help.h). Throws platform::Error when no
// page set is found or the desktop cannot open it.
void showHelp(const std::string& sjisHelpFile, int command, long data = 0);

// The URL showHelp opens.
QUrl helpUrl(const std::string& sjisHelpFile, int command, long data);

// Where the URLs go: the desktop's browser, or a test's recorder. Returns the previous.
using UrlOpener = bool (*)(const QUrl&);
UrlOpener setUrlOpener(UrlOpener opener);

}  // namespace platform
