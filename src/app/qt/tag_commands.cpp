// The live tag set at the main window: reading it from the tag file, the palette built
// from it, and the insertion of a tag from a palette button or a Tag menu item.
#include "app/qt/controls.h"
#include "app/qt/main_window.h"
#include "support/qt/message_box.h"
#include "tags/qt/tag_palette.h"
#include "tags/tag_file.h"

namespace app {

void THTMLMainForm::ReadTagFile() {
  // A file that cannot be read throws, and the set stays as it was.
  std::optional<TagFileRead> ahead =
      program.tagFileAhead.take(program.programFolder, settings().TagFile);
  const bool valid = ahead ? ahead->valid
                           : tags::ReadTagFile(tagSet_.get(), program.programFolder,
                                               settings().TagFile);
  if (!valid)
    support::MessageBoxOver(this, tags::NotATagFileMessage(), support::mtError, support::mbOK);
  else if (ahead)
    tagSet_.replace(std::move(ahead->set));
}

void THTMLMainForm::BuildTagPalette() {
  showPictureRefusals(tags::BuildTagPalette(
      *TagbtnPg, tagSet_.get(), program.programFolder + "Image/",
      [this](QObject* button) { bindClick(button, QM_CLICK(TagbtmClick)); }));
}

std::function<void()> THTMLMainForm::buildTagPaletteFirstPage() {
  tags::StagedTagPalette palette = tags::BuildTagPaletteStaged(
      *TagbtnPg, tagSet_.get(), program.programFolder + "Image/",
      [this](QObject* button) { bindClick(button, QM_CLICK(TagbtmClick)); });
  showPictureRefusals(palette.refusals);
  return palette.hiddenPages;
}

void THTMLMainForm::showPictureRefusals(const std::vector<std::string>& refusals) {
  // The palette is whole all the same; the pictures that were refused are named once.
  std::string text;
  for (const std::string& refusal : refusals) text += refusal;
  if (!text.empty()) support::MessageBoxOver(this, text, support::mtWarning, support::mbOK);
}

void THTMLMainForm::TagbtmClick(QObject* Sender) {
  int page = 0, tag = 0;
  if (documents_->CurrentIndex < 0 ||
      !tags::PaletteButtonIndexes(Sender->objectName().toStdString(), page, tag))
    return;
  InsertTag(page, tag, documents_->CurrentEditor);
}

void THTMLMainForm::TagItemClick(QObject* Sender) {
  int page = 0, tag = 0;
  if (documents_->CurrentIndex < 0 || !tags::TagItemIndexes(Sender, page, tag)) return;
  InsertTag(page, tag, documents_->CurrentEditor);
}

void THTMLMainForm::InsertTag(int page, int tag, editor::THtmlREdit* editor) {
  const tags::TTag* definition = tagSet_.tagAt(page, tag);
  if (!definition || !editor) return;
  const Settings& s = settings();
  tags::InsertTag(*definition, *editor, s.EmphChk, s.CurState);
  refreshInspector();
}

}  // namespace app
