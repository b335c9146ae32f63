// The browser commands of the main window: reload in a browser, and start one.
#include <QAction>

#include "app/qt/main_window.h"

namespace app {
namespace {

// The documents as the browser commands see them: the current one, saved through the
// window's SaveDocument.
class WindowDocuments : public preview::PreviewDocuments {
 public:
  explicit WindowDocuments(THTMLMainForm& window) : window_(window) {}

  bool hasDocument() const override { return !documents().DocumentList.isEmpty(); }
  std::string currentFileName() const override { return documents().CurrentEditor->FileName; }
  bool currentModified() const override { return documents().CurrentEditor->modified(); }
  void saveCurrentCopy(const std::string& name) override { save(SaveMode::WriteOnly, name); }
  void saveCurrent() override { save(SaveMode::Save, currentFileName()); }
  void addPreviewFile(const std::string& path) override {
    window_.program.lists.PreviewFiles.Add(path);
  }

 private:
  DocumentSet& documents() const { return window_.documents(); }
  void save(SaveMode mode, const std::string& name) {
    window_.SaveDocument(mode, documents().CurrentIndex, name, window_.settings().KanjiWrite);
  }
  THTMLMainForm& window_;
};

preview::PreviewSettings previewSettings(const Settings& s) {
  return {s.NNPath, s.IEPath, s.TempReLoad, s.TempSetIdx, s.DocSetIdx};
}

}  // namespace

void THTMLMainForm::createBrowserPreview() {
  previewDocuments_ = std::make_unique<WindowDocuments>(*this);
  browserPreview_ =
      std::make_unique<preview::BrowserPreview>(this, *previewDocuments_, program.previewCopies);
}

// The items of the menu and of the editor's popup menu share the handler; the sender
// names the browser.
void THTMLMainForm::NetscapeMenuClick(QObject* Sender) {
  bool ie = Sender == IExploreMenu || Sender == PIExploreMenu;
  browserPreview_->reload(ie ? preview::Browser::IExplore : preview::Browser::Netscape,
                          previewSettings(settings()), program.programFolder);
}

void THTMLMainForm::KNNN1Click(QObject* Sender) {
  browserPreview_->start(Sender == KIE1 ? preview::Browser::IExplore : preview::Browser::Netscape,
                         previewSettings(settings()));
}

}  // namespace app
