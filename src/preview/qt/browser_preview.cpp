/*
 * Joins the browser commands to the main window: it passes itself to them as their PreviewUi, so
 * their questions and errors come back here as message boxes.
 */
#include "preview/qt/browser_preview.h"

#include <QCoreApplication>

#include "preview/browser_conversation.h"
#include "support/qt/message_box.h"

namespace preview {

BrowserPreview::BrowserPreview(QWidget* window, PreviewDocuments& documents,
                               PreviewCopies& copies)
    : window_(window),
      documents_(documents),
      copies_(copies),
      // The window keeps painting while a browser comes up; the user's input waits, so
      // that no second command starts inside this one.
      DdeClientConv1_(std::make_unique<BrowserConversation>(
          [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); })) {}

BrowserPreview::~BrowserPreview() = default;

void BrowserPreview::reload(Browser browser, const PreviewSettings& settings,
                            const std::string& programFolder) {
  // The qualified name is needed: a plain reload would find this member and not the free function.
  preview::reload(browser, settings, programFolder, documents_, *this, copies_, *DdeClientConv1_);
}

void BrowserPreview::start(Browser browser, const PreviewSettings& settings) {
  startBrowser(browser, settings, *this);
}

// The former client is destroyed here, so references taken from DdeClientConv1() end with it; do
// not call this during a reload.
void BrowserPreview::setDdeClient(std::unique_ptr<platform::DdeClient> client) {
  DdeClientConv1_ = std::move(client);
}

void BrowserPreview::showError(const std::string& text) {
  support::MessageBoxOver(window_, text, support::mtError, support::mbOK);
}

bool BrowserPreview::confirm(const std::string& text) {
  return support::MessageBoxOver(window_, text, support::mtConfirmation, support::mbYesNo) ==
         platform::AnswerYes;
}

// Unlike the wait for a browser, this lets user input through as well.
void BrowserPreview::processPendingMessages() { QCoreApplication::processEvents(); }

}  // namespace preview
