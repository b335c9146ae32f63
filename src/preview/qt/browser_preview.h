#pragma once
// The browser commands in the main window: their messages go over the window, pending
// events run where the reload lets them, and the conversation with the browser is the
// window's DdeClientConv1.
#include <memory>
#include <string>

#include "preview/browser.h"

class QWidget;

namespace preview {

class BrowserPreview : private PreviewUi {
 public:
  BrowserPreview(QWidget* window, PreviewDocuments& documents, PreviewCopies& copies);
  ~BrowserPreview() override;

  void reload(Browser browser, const PreviewSettings& settings, const std::string& programFolder);
  void start(Browser browser, const PreviewSettings& settings);

  platform::DdeClient& DdeClientConv1() { return *DdeClientConv1_; }
  // Puts another conversation in the place of the browsers' (tests).
  void setDdeClient(std::unique_ptr<platform::DdeClient> client);

 private:
  void showError(const std::string& text) override;
  bool confirm(const std::string& text) override;
  void processPendingMessages() override;

  QWidget* window_;
  PreviewDocuments& documents_;
  PreviewCopies& copies_;
  std::unique_ptr<platform::DdeClient> DdeClientConv1_;
};

}  // namespace preview
