/*
 * Keeps the tab sheets of the page control and DocumentList in step, so that one index names a
 * page, its editor and the current document. Text comes in through openDocument for a new document
 * and LoadDocumentFile for an existing one, and both end in takeDocumentText; it goes out through
 * SaveDocument. ChangeNotify is lowered around changes the program makes, so that textChanged
 * ignores them. A close asks first, then destroys the sheet with its editor, after which
 * followActivePage or afterLastDocumentClosed must bring CurrentIndex, CurrentEditor and the
 * buttons up to date.
 */
#include "app/qt/document_set.h"

#include <QComboBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <unistd.h>

#include "app/file_history.h"
#include "app/qt/controls.h"
#include "platform/paths.h"
#include "platform/qt/modal.h"
#include "platform/qt/sjis_qt.h"
#include "platform/sjis_codec.h"
#include "support/qt/activate_window.h"
#include "support/qt/message_box.h"

namespace app {

using editor::THtmlREdit;
using platform::sj;

namespace {

// Labels and patterns alternate between the bars; a pair added or moved shifts the filter indexes
// that the dialogs take and give back.
constexpr const char* kOpenFilter =
    "HTML Files(*.html,*.htm)|*.html;*.htm|Text Files(*.txt)|*.txt|All Files(*.*)|*.*";
constexpr const char* kSaveFilter =
    "HTML Files(*.html,*.htm)|*.html|Text Files(*.txt,*.doc)|*.txt;*.doc|All Files(*.*)|*.*";

std::string withLineBreak(const std::string& text) { return "\r\n" + text; }

// A tab caption shows "&" itself rather than taking it for an accelerator.
QString tabText(const std::string& fileName) {
  // "R&D.html" becomes "R&&D.html", which the tab shows as "R&D.html". The tool tip and the
  // accessible name take the name undoubled.
  return platform::toQString(platform::fileNamePart(fileName))
      .replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Asked before a file that is open already is opened once more.
std::string alreadyOpenQuestion(const std::string& file) {
  return withLineBreak(platform::fileNamePart(file) +
                       sj("はすでに開かれています。構わずに開きますか？"));
}

}  // namespace

DocumentSet::DocumentSet(ProgramState& program, DocumentHost& host, QWidget* window,
                         PageControl* pages, CommandButtons buttons)
    : program_(program), host_(host), window_(window), pages_(pages), buttons_(buttons) {}

// ---- Operations --------------------------------------------------------------------

THtmlREdit* DocumentSet::NewDocument(const std::string& name) {
  const Settings& s = settings();
  auto* sheet = new QWidget;
  sheet->hide();
  sheet->setObjectName(QStringLiteral("TabSheet"));
  // The page goes to the end of the tabs just as the editor goes to the end of DocumentList below.
  // The two places must match, since one index serves both.
  pages_->addTab(sheet, QString());

  auto* editor = new THtmlREdit(sheet);
  auto* fill = new QVBoxLayout(sheet);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(editor);
  editor->setObjectName(QStringLiteral("RichEdit1"));
  editor->setMaxLength(kMaxDocumentBytes);
  applyFont(editor);
  applyColouring(editor);
  editor->setWordWrap(s.WordWrap);
  editor->setHideSelection(false);
  editor->SetUndoBufferSize(s.UBufSize);
  editor->OnceUpdate = s.OnceUpdate;
  editor->SetImeColors(s.ImeTextColor, s.ImeBgColor);
  host_.connectEditor(editor);

  // ExitRewrite stays down until the method ends, while the document is still being set up. The
  // list entry must exist before the caption is written, because setTabCaption finds the editor
  // through DocumentList.
  program_.ExitRewrite = false;
  DocumentList.append(editor);
  CurrentIndex = static_cast<int>(DocumentList.size()) - 1;
  CurrentEditor = editor;

  std::string fileName = name;
  if (fileName.empty()) {
    // DocumentList already holds the new editor, so the names gathered include its own, which is
    // assigned only after this block.
    std::vector<std::string> open;
    for (THtmlREdit* e : DocumentList) open.push_back(e->FileName);
    fileName = untitledName(program_.programFolder, open);
    const ProgramLists& lists = program_.lists;
    // -1 covers both a template that is not wanted and a name that is not found. Names and paths
    // are parallel lists, so the position is checked against the count of paths as well.
    int t = s.ReadTemplChk ? lists.TemplateNames.IndexOf(s.ReadTemplName) : -1;
    if (t >= 0 && t < lists.TemplatePaths.Count())
      LoadDocumentFile(editor, lists.TemplatePaths[t], LoadMode::Write);
  }
  // Assigned after the template is read, so the document goes by its untitled name and a save does
  // not aim at the template's path.
  editor->FileName = fileName;
  setTabCaption(CurrentIndex, fileName);

  pages_->setCurrentWidget(sheet);
  sheet->show();
  editor->setFocus();

  buttons_.Savebtm->setEnabled(false);
  buttons_.Closebtm->setEnabled(true);
  buttons_.Cutbtm->setEnabled(false);
  buttons_.Copybtm->setEnabled(false);
  buttons_.Pastebtm->setEnabled(true);
  buttons_.Undobtn->setEnabled(false);
  buttons_.Redobtn->setEnabled(false);

  // The flag starts out false, and from here on edits count. Loading a template has raised it
  // already; without one, this line does.
  ChangeNotify = true;
  program_.InspectRequest = true;
  host_.RichEdit1SelectionChange(editor);
  program_.ExitRewrite = true;
  return editor;
}

void DocumentSet::showWriteForm(int index) {
  // takeDocumentText passes on what indexOf returns, which is -1 for an editor that is not listed;
  // the tabs are then left alone.
  if (index < 0 || index >= DocumentList.size()) return;
  const THtmlREdit* editor = DocumentList[index];
  WriteForm form = writeFormFor(settings().KanjiWrite, editor->FileCode, editor->FileUtf8Form);
  pages_->setTabToolTip(index, platform::toQString(editor->FileName + sj("\n保存する形式: ") +
                                                   writeFormName(form)));
}

void DocumentSet::setTabCaption(int index, const std::string& fileName) {
  pages_->setTabText(index, tabText(fileName));
  showWriteForm(index);
  // A screen reader names the editor by its document.
  DocumentList[index]->setAccessibleName(platform::toQString(platform::fileNamePart(fileName)));
}

void DocumentSet::LoadDocumentFile(THtmlREdit* editor, const std::string& path, LoadMode mode) {
  if (!platform::fileExists(path)) {
    support::MessageBoxOver(window_,
                            withLineBreak(platform::fileNamePart(path) + sj("が存在しません")),
                            support::mtError, support::mbOK);
    return;
  }
  DocumentText file;
  try {
    file = readDocumentFile(path, settings().KanjiRead);
    // An insertion replaces the selection, so the selected text does not count towards the limit:
    // 1000 bytes with 200 selected and a file of 500 make 1300.
    if (mode == LoadMode::Insert &&
        editor->textLength() - editor->selLength() + file.text.size() > kMaxDocumentBytes)
      throw DocumentTooLarge(path);
  } catch (const DocumentRefused& e) {
    support::MessageBoxOver(window_, e.what(), support::mtError, support::mbOK);
    return;
  }
  takeDocumentText(editor, path, std::move(file), mode);
}

void DocumentSet::takeDocumentText(THtmlREdit* editor, const std::string& path,
                                   DocumentText file, LoadMode mode) {
  editor->FileCode = file.fileCode;
  editor->FileUtf8Form = file.utf8;
  showWriteForm(DocumentList.indexOf(editor));

  // The old undo records go before the new text arrives, as they describe the text being replaced.
  // The modified flag is cleared after the text is set, so that setting it cannot leave the
  // document marked as changed.
  if (mode == LoadMode::Write) {
    ChangeNotify = false;
    editor->ClearUndo();
    if (settings().EmphChk) editor->SetColoredText(file.text);
    else editor->setText(file.text);
    editor->setModified(false);
    ChangeNotify = true;
    if (addToHistory(program_.lists.HistoryList, path)) host_.historyChanged();
    return;
  }
  ChangeNotify = false;
  {
    // The inner braces end the bulk edit before ChangeNotify is raised again.
    editor::THtmlREdit::BulkEdit bulk(*editor, file.text.size());
    // A selection that the file replaces is recorded first, so that undoing the
    // insertion gives it back and the records go on describing the text.
    editor->ReplaceRecorded(file.text, 0);
    editor->setModified(true);
  }
  ChangeNotify = true;
}

bool DocumentSet::askFileName(bool save, const std::string& preset, int filterIndex,
                              std::string& chosen) {
  platform::FileDialogRequest r;
  r.parent = window_;
  r.filters = platform::nameFilters(save ? kSaveFilter : kOpenFilter);
  r.filterIndex = filterIndex;
  r.fileName = platform::toQString(preset);
  r.overwritePrompt = save;
  platform::FileDialogResult answer =
      save ? platform::modal().saveFile(r) : platform::modal().openFiles(r);
  if (!answer.accepted) return false;
  // Kept as soon as the dialog is accepted, even if the name is then found unusable; a cancelled
  // dialog leaves the former filter.
  if (!save) openFilterIndex_ = answer.filterIndex;
  if (answer.files.isEmpty() || answer.files.front().isEmpty()) return false;
  return platform::chosenFileName(answer.files.front(), chosen);
}

bool DocumentSet::SaveDocument(SaveMode mode, int index, const std::string& fileName,
                               std::uint8_t kanjiCode) {
  if (index < 0 || index >= DocumentList.size()) return false;
  THtmlREdit* editor = DocumentList[index];
  const Settings& s = settings();
  std::string path = fileName;
  // The dialog puts its choice into path, so the backup, the write, the new name and the history
  // all use the chosen file. Cancelling returns before anything is touched.
  if (asksForName(mode, platform::fileExists(path))) {
    SavePreset preset = saveDialogPreset(path, program_.programFolder);
    if (!askFileName(true, preset.fileName, preset.filterIndex, path)) return false;
  }
  // A failed copy is passed over.
  if (mode != SaveMode::WriteOnly && s.BackupChk) makeBackup(path, s);
  // A failure here ends the save with the document as it was: name, flag and history.
  writeDocumentFile(path, editor->text(),
                    writeFormFor(kanjiCode, editor->FileCode, editor->FileUtf8Form));
  // In other modes the document keeps its name and its modified flag, so one with unsaved changes
  // is still asked about on closing.
  if (mode == SaveMode::Save || mode == SaveMode::SaveAs) {
    editor->FileName = path;
    setTabCaption(index, path);
    editor->setModified(false);
    buttons_.Savebtm->setEnabled(false);
  }
  if (mode != SaveMode::WriteOnly && addToHistory(program_.lists.HistoryList, path))
    host_.historyChanged();
  return true;
}

int DocumentSet::AskSaveChanges(THtmlREdit* editor) {
  // With AnswerNone callers need to test for Cancel and Yes only; an unmodified document falls
  // through both tests and is closed.
  if (!editor->modified()) return AnswerNone;
  return support::MessageBoxOver(
      window_,
      withLineBreak(platform::fileNamePart(editor->FileName) + sj("への変更を保存しますか？")),
      support::mtConfirmation, support::mbYesNoCancel);
}

void DocumentSet::UpdateCutCopy(QObject* control) {
  // The cast gives null for a null control as well as for one of another class, so both buttons
  // then stay as they are.
  if (auto* editor = qobject_cast<THtmlREdit*>(control)) {
    bool selected = editor->selLength() > 0;
    buttons_.Cutbtm->setEnabled(selected);
    buttons_.Copybtm->setEnabled(selected);
  } else if (qobject_cast<QComboBox*>(control)) {
    buttons_.Cutbtm->setEnabled(true);
    buttons_.Copybtm->setEnabled(true);
  }
}

std::optional<DocumentText> DocumentSet::readForEditing(const std::string& file) {
  try {
    // Only a refusal is turned into a message here; other errors pass on to the caller.
    return readDocumentFile(file, settings().KanjiRead);
  } catch (const DocumentRefused& e) {
    support::MessageBoxOver(window_, e.what(), support::mtError, support::mbOK);
    return std::nullopt;
  }
}

bool DocumentSet::refusedForEditing(const std::string& file) {
  // A missing file is not a refusal and is not read. The text of one that can be read is dropped,
  // so the caller reads it again.
  return platform::fileExists(file) && !readForEditing(file);
}

bool DocumentSet::openDocument(const std::string& name, const std::string& file) {
  if (!platform::fileExists(file)) {
    NewDocument(name);
    LoadDocumentFile(CurrentEditor, file, LoadMode::Write);  // says that it is missing
    return true;
  }
  // The text counts, not the file: LF line ends grow into CR LF. Reading it before the
  // document is made also lets a file that cannot be read fail without one.
  std::optional<DocumentText> text = readForEditing(file);
  if (!text) return false;
  // NewDocument leaves the new editor in CurrentEditor, which is how the text reaches it. The name
  // given becomes the document's FileName, while the file's path goes into the history.
  NewDocument(name);
  takeDocumentText(CurrentEditor, file, std::move(*text), LoadMode::Write);
  return true;
}

// ---- Commands ------------------------------------------------------------------------

void DocumentSet::textChanged() {
  if (!ChangeNotify) return;
  buttons_.Savebtm->setEnabled(true);
  buttons_.Undobtn->setEnabled(true);
}

void DocumentSet::openChosenFile() {
  std::string name;
  if (askFileName(false, "", openFilterIndex_, name)) openFile(name);
}

void DocumentSet::openFile(const std::string& file) {
  for (THtmlREdit* e : DocumentList) {
    // Names are compared without regard to case. The first match settles the matter: No gives up,
    // any other answer leaves the loop and opens a second document on the same file.
    if (!sameTextIgnoringCase(e->FileName, file)) continue;
    if (support::MessageBoxOver(window_, alreadyOpenQuestion(file), support::mtConfirmation,
                                support::mbYesNo) == platform::AnswerNo)
      return;
    break;
  }
  openDocument(file, file);
}

void DocumentSet::saveCurrent(SaveMode mode, std::uint8_t kanjiCode) {
  if (CurrentIndex < 0) return;
  SaveDocument(mode, CurrentIndex, CurrentEditor->FileName, kanjiCode);
}

void DocumentSet::saveAll() {
  // Unmodified documents are written too. A cancelled file dialog skips its document and the loop
  // goes on, whereas a write that throws ends it.
  for (int i = 0; i < DocumentList.size(); ++i)
    SaveDocument(SaveMode::Save, i, DocumentList[i]->FileName, settings().KanjiWrite);
}

void DocumentSet::insertChosenFile() {
  if (CurrentIndex < 0) return;
  std::string file;
  if (!askFileName(false, "", openFilterIndex_, file)) return;
  LoadDocumentFile(CurrentEditor, file, LoadMode::Insert);
  // The insertion runs with ChangeNotify off, so its own notifications leave Save and Undo alone;
  // this call enables them.
  textChanged();
}

void DocumentSet::destroySheet(int index) {
  // removeTab takes the page out of the tabs without deleting it, hence the delete at the end. The
  // list entry goes first, so DocumentList does not hold a pointer to a destroyed editor.
  QWidget* sheet = pages_->widget(index);
  pages_->removeTab(index);
  if (index < DocumentList.size()) DocumentList.removeAt(index);
  delete sheet;  // and its editor with it
}

void DocumentSet::destroyAll() {
  while (pages_->count() > 0) destroySheet(0);
  DocumentList.clear();
}

void DocumentSet::afterLastDocumentClosed() {
  for (QToolButton* b : {buttons_.Undobtn, buttons_.Redobtn, buttons_.Savebtm, buttons_.Closebtm,
                         buttons_.Pastebtm, buttons_.Copybtm, buttons_.Cutbtm})
    b->setEnabled(false);
  // The index and the pointer are reset together: the commands test CurrentIndex and then use
  // CurrentEditor without a check of its own.
  CurrentIndex = -1;
  CurrentEditor = nullptr;
  host_.ClearInspector();
}

void DocumentSet::closeCurrent() {
  // Held in locals because switching the page below may already move the current document on.
  int index = CurrentIndex;
  if (index < 0) return;
  THtmlREdit* editor = CurrentEditor;
  int answer = AskSaveChanges(editor);
  if (answer == platform::AnswerCancel) return;
  // A document that was to be saved and was not (its file dialog cancelled) stays open:
  // closing it would lose its text.
  if (answer == platform::AnswerYes &&
      !SaveDocument(SaveMode::Save, index, editor->FileName, settings().KanjiWrite))
    return;
  // A neighbour is activated before the sheet goes: closing page 3 activates page 2, and closing
  // page 0 activates page 1, which then becomes page 0.
  if (pages_->count() > 1) pages_->setCurrentIndex(index != 0 ? index - 1 : 1);
  destroySheet(index);
  for (const std::string& file : program_.lists.PreviewFiles) program_.previewCopies.remove(file);
  if (pages_->count() > 0) {
    // Removing a sheet shifts the pages after it, so the current index is read again from the page
    // control. After closing page 0 the active page has moved from 1 to 0.
    followActivePage();
    host_.RichEdit1SelectionChange(CurrentEditor);
    CurrentEditor->setFocus();
  } else {
    afterLastDocumentClosed();
  }
}

void DocumentSet::closeAll() {
  if (DocumentList.isEmpty()) return;
  // All questions come before the first sheet is destroyed, so a Cancel at the third document
  // still leaves every one open. Those saved up to then stay saved.
  for (int i = 0; i < DocumentList.size(); ++i) {
    THtmlREdit* editor = DocumentList[i];
    int answer = AskSaveChanges(editor);
    if (answer == platform::AnswerCancel) return;
    // As with Cancel, all stay open when one that was to be saved was not.
    if (answer == platform::AnswerYes &&
        !SaveDocument(SaveMode::Save, i, editor->FileName, settings().KanjiWrite))
      return;
  }
  StringList& previews = program_.lists.PreviewFiles;
  // The names of the preview copies derive from the editors' file names, so they are worked out
  // while the editors still exist.
  for (THtmlREdit* editor : DocumentList) {
    std::string preview = preview::copyName(editor->FileName, 0, program_.programFolder);
    if (previews.IndexOf(preview) >= 0) program_.previewCopies.remove(preview);
  }
  destroyAll();
  previews.Clear();
  afterLastDocumentClosed();
}

void DocumentSet::followActivePage() {
  int index = pages_->currentIndex();
  // A page can exist before its editor is listed, as within NewDocument; the current document then
  // stays as it was.
  if (index < 0 || index >= DocumentList.size()) return;
  CurrentIndex = index;
  THtmlREdit* editor = CurrentEditor = DocumentList[index];
  buttons_.Savebtm->setEnabled(editor->modified());
  using editor::TUndoState;
  TUndoState state = editor->UndoState();
  // Both enables the two buttons, NothingToRedo only Undo and NothingToUndo only Redo; any other
  // state disables both.
  buttons_.Undobtn->setEnabled(state == TUndoState::Both || state == TUndoState::NothingToRedo);
  buttons_.Redobtn->setEnabled(state == TUndoState::NothingToUndo || state == TUndoState::Both);
  UpdateCutCopy(editor);
  program_.InspectRequest = true;
  program_.ExitRewrite = false;
  host_.RichEdit1SelectionChange(editor);
  program_.ExitRewrite = true;
  editor->setFocus();
}

bool DocumentSet::changeReadingCode(std::uint8_t code) {
  // Reading again replaces the text and clears the undo records, so one modified document is
  // enough to refuse, before the setting or any text has changed.
  for (THtmlREdit* e : DocumentList)
    if (e->modified()) {
      support::MessageBoxOver(window_, sj("\r\nすべての文書を保存してから変更してください。"),
                              support::mtWarning, support::mbOK);
      return false;
    }
  // Must precede the loop, since LoadDocumentFile takes the code from the settings. A document
  // whose file does not exist keeps its text and gives the message that it is missing.
  program_.settings.KanjiRead = code;
  for (int i = 0; i < DocumentList.size(); ++i)
    LoadDocumentFile(DocumentList[i], DocumentList[i]->FileName, LoadMode::Write);
  return true;
}

void DocumentSet::setWordWrap(bool on) {
  // Restores the value found rather than setting true, so the flag stays false while no document
  // has been made.
  bool notify = ChangeNotify;
  ChangeNotify = false;
  for (THtmlREdit* editor : DocumentList) editor->setWordWrap(on);
  ChangeNotify = notify;
}

QFont editorFont(const Settings& s) {
  QFont font(platform::toQString(s.FontName));
  font.setPointSize(s.FontSize > 0 ? s.FontSize : 11);
  font.setBold(s.Bold);
  font.setItalic(s.Italic);
  return font;
}

void DocumentSet::applyFont(THtmlREdit* editor) {
  const Settings& s = settings();
  editor->FontName = s.FontName;
  // The editor is told the size as set, while its QFont gets the substitute: a size of 0 gives
  // FontSize 0 and a font of 11 points.
  editor->FontSize = s.FontSize;
  editor->FontStyle = static_cast<std::uint8_t>((s.Bold ? editor::fsBold : 0) |
                                                (s.Italic ? editor::fsItalic : 0));
  // Also while the text is coloured, which names its own font: a later switch to plain
  // text shows this one.
  editor->setFont(editorFont(s));
}

void DocumentSet::applyColouring(THtmlREdit* editor) {
  const Settings& s = settings();
  editor->TagColor = s.TagColor;
  editor->OptColor = s.OptColor;
  editor->ValueColor = s.ValueColor;
  editor->ComColor = s.ComColor;
  editor->MarkColor = s.MarkColor;
  editor->SetColoring(s.EmphChk);
}

template <class F>
void DocumentSet::changeEveryEditor(F change) {
  for (THtmlREdit* editor : DocumentList) {
    // The flag is read before the change and put back while notifications are still off, so
    // neither it nor the Save button shows the change. ChangeNotify ends as true whatever it was
    // before.
    const bool modified = editor->modified();
    ChangeNotify = false;
    change(editor);
    editor->setModified(modified);
    ChangeNotify = true;
  }
}

void DocumentSet::recolourAll() {
  changeEveryEditor([this](THtmlREdit* editor) {
    applyColouring(editor);
    // A copy: the view into the text would not outlive its replacing.
    editor->SetColoredText(std::string(editor->text()));
  });
}

void DocumentSet::applyFontToAll() {
  changeEveryEditor([this](THtmlREdit* editor) {
    applyColouring(editor);
    editor->beginUpdate();
    applyFont(editor);
    // Coloured text names its own font and has to be built again to show the new one; for plain
    // text setFont is enough.
    if (editor->Coloring) editor->SetColoredText(std::string(editor->text()));
    editor->endUpdate();
  });
}

void DocumentSet::setOnceUpdate(bool on) {
  for (THtmlREdit* editor : DocumentList) editor->OnceUpdate = on;
}

void DocumentSet::setImeColors(std::uint32_t text, std::uint32_t background) {
  for (THtmlREdit* editor : DocumentList) editor->SetImeColors(text, background);
}

void DocumentSet::openDropped(const std::vector<std::string>& files) {
  const std::string caption = platform::fromQString(window_->windowTitle());
  for (const std::string& dropped : files) {
    if (!platform::folderExists(platform::folderPart(dropped)) || !platform::fileExists(dropped))
      continue;
    // The long form of the path is what gets compared and what becomes the document's name, so the
    // same file dropped under a short path is still recognised.
    std::string name = LongPathName(dropped);
    bool open = true;
    for (int i = 0; i < DocumentList.size(); ++i) {
      if (!sameTextIgnoringCase(DocumentList[i]->FileName, name)) continue;
      support::ActivateWindow(caption, "", static_cast<std::uint32_t>(::getpid()));
      int answer = support::MessageBoxOver(window_, alreadyOpenQuestion(name),
                                           support::mtConfirmation, support::mbYesNoCancel);
      // Cancel gives up this file and all those after it, while No passes over this one alone.
      if (answer == platform::AnswerCancel) return;
      open = answer == platform::AnswerYes;
    }
    // A refused file has shown its message and made no document; the loop goes on with the next
    // one.
    if (open && openDocument(name, name))
      support::ActivateWindow(caption, "", static_cast<std::uint32_t>(::getpid()));
  }
}

}  // namespace app
