// The document set of the main window: creating, reading, saving, switching and closing
// documents, and the commands that do so.
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <unistd.h>

#include "app/document_files.h"
#include "app/file_history.h"
#include "app/qt/controls.h"
#include "app/qt/html_control.h"
#include "platform/paths.h"
#include "platform/qt/error_report.h"
#include "platform/qt/modal.h"
#include "platform/qt/sjis_qt.h"
#include "platform/registry.h"
#include "platform/sjis_codec.h"
#include "support/qt/activate_window.h"
#include "support/qt/message_box.h"

namespace app {

using editor::THtmlREdit;
using platform::sj;

namespace {

constexpr const char* kOpenFilter =
    "HTML Files(*.html,*.htm)|*.html;*.htm|Text Files(*.txt)|*.txt|All Files(*.*)|*.*";
constexpr const char* kSaveFilter =
    "HTML Files(*.html,*.htm)|*.html|Text Files(*.txt,*.doc)|*.txt;*.doc|All Files(*.*)|*.*";

// "label|patterns|label|patterns" as Qt's name filters, "label (patterns)".
QStringList nameFilters(const char* filter) {
  // Splitting at the bars puts labels at even and patterns at odd positions.
  QStringList parts = QString::fromLatin1(filter).split(QLatin1Char('|'));
  QStringList filters;
  // Testing i + 1 leaves out a last label that has no patterns after it.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    // Qt separates patterns by spaces, so "Text Files(*.txt,*.doc)|*.txt;*.doc" becomes "Text
    // Files(*.txt,*.doc) (*.txt *.doc)". The label keeps its own brackets; Qt takes the patterns
    // from the last pair.
    filters << parts[i] + QStringLiteral(" (") + patterns.replace(QLatin1Char(';'), QLatin1Char(' ')) +
                   QLatin1Char(')');
  }
  return filters;
}

std::string withLineBreak(const std::string& text) { return "\r\n" + text; }

// A tab caption shows "&" itself rather than taking it for an accelerator.
QString tabText(const std::string& fileName) {
  return platform::toQString(platform::fileNamePart(fileName))
      .replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The position counts every action of the menu, separators included, and KA2Click stores it as the
// code itself. Reordering those menus would therefore change what the settings mean.
int positionIn(QMenu* menu, QObject* item) {
  int p = 0;
  for (QAction* a : menu->actions()) {
    if (a == item) return p;
    ++p;
  }
  return -1;
}

}  // namespace

// Run after each change of the history or of the reading and writing codes, so these are stored at
// once and not only when the program ends.
void THTMLMainForm::writeSettings() {
  SettingsIO("Write", settings(), Program.lists, *this, Program.ProgramFolder,
             platform::RegistryKey::defaultPath());
}

// ---- Operations --------------------------------------------------------------------

THtmlREdit* THTMLMainForm::NewDocument(const std::string& name) {
  const Settings& s = settings();
  auto* sheet = new QWidget;
  sheet->hide();
  sheet->setObjectName(QStringLiteral("TabSheet"));
  // Tabs and DocumentList both grow at the end, which lets one index serve for both. The sheet is
  // hidden until its editor has its text and name.
  RichEditPc->addTab(sheet, QString());

  auto* editor = new THtmlREdit(sheet);
  auto* fill = new QVBoxLayout(sheet);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(editor);
  editor->setObjectName(QStringLiteral("RichEdit1"));
  editor->setMaxLength(kMaxDocumentBytes);
  editor->FontName = s.FontName;
  editor->FontSize = s.FontSize;
  editor->FontStyle = static_cast<std::uint8_t>((s.Bold ? editor::fsBold : 0) |
                                                (s.Italic ? editor::fsItalic : 0));
  QFont font(platform::toQString(s.FontName));
  // Qt does not accept a point size of zero or less, so such a setting gives 11 points; a setting
  // of 14 is used as it is. FontSize above keeps the raw value.
  font.setPointSize(s.FontSize > 0 ? s.FontSize : 11);
  font.setBold(s.Bold);
  font.setItalic(s.Italic);
  editor->setFont(font);
  editor->TagColor = s.TagColor;
  editor->OptColor = s.OptColor;
  editor->ValueColor = s.ValueColor;
  editor->ComColor = s.ComColor;
  editor->MarkColor = s.MarkColor;
  editor->SetColoring(s.EmphChk);
  editor->setWordWrap(s.WordWrap);
  editor->setHideSelection(false);
  editor->SetUndoBufferSize(s.UBufSize);
  editor->OnceUpdate = s.OnceUpdate;
  editor->SetImeColors(s.ImeTextColor, s.ImeBgColor);
  // Connected after the setters above, so that setting up the editor calls no handler. The editor
  // is the sender, so its connections end with it and the captured pointer is not used after that.
  connect(editor, &richedit::RichEdit::selectionChanged, this,
          platform::guard([this, editor] { RichEdit1SelectionChange(editor); }));
  // Written as a lambda with named parameters because the key is handed on by reference; the
  // handler gets the sender's variable and not a copy.
  connect(editor, &richedit::RichEdit::keyDown, this,
          [this, editor](int& key, platform::ShiftState shift) {
            platform::guarded([&] { Richedit1OnKeyDown(editor, key, shift); });
          });
  connect(editor, &richedit::RichEdit::mouseDown, this,
          platform::guard([this, editor](auto&&...) { Richedit1MouseDown(editor); }));
  connect(editor, &richedit::RichEdit::textChanged, this,
          platform::guard([this, editor] { RichEdit1Change(editor); }));

  // ExitRewrite is down while the document is set up and raised at the end. The editor must be
  // listed before setTabCaption runs, as that looks it up by index.
  Program.ExitRewrite = false;
  Program.DocumentList.append(editor);
  Program.CurrentIndex = static_cast<int>(Program.DocumentList.size()) - 1;
  Program.CurrentEditor = editor;

  std::string fileName = name;
  if (fileName.empty()) {
    std::vector<std::string> open;
    // The new editor is in the list already, so its own name, assigned only after this block, is
    // gathered along with the others.
    for (THtmlREdit* e : Program.DocumentList) open.push_back(e->FileName);
    fileName = UntitledName(Program.ProgramFolder, open);
    // -1 means no template, whether switched off or not found by name. The position is also tested
    // against the paths, a separate list that could be shorter.
    int t = s.ReadTemplChk ? Program.lists.TemplateNames.IndexOf(s.ReadTemplName) : -1;
    if (t >= 0 && t < Program.lists.TemplatePaths.Count())
      LoadDocumentFile(editor, Program.lists.TemplatePaths[t], "Write");
  }
  // Comes after the template is read: the text is the template's, but the name is the untitled
  // one, so saving does not aim at the template.
  editor->FileName = fileName;
  setTabCaption(Program.CurrentIndex, fileName);

  RichEditPc->setCurrentWidget(sheet);
  sheet->show();
  editor->setFocus();

  Savebtm->setEnabled(false);
  Closebtm->setEnabled(true);
  Cutbtm->setEnabled(false);
  Copybtm->setEnabled(false);
  Pastebtm->setEnabled(true);
  Undobtn->setEnabled(false);
  Redobtn->setEnabled(false);

  // Edits count from here on. InspectRequest has to be set before the call that follows, which
  // otherwise returns at once.
  Program.ChangeNotify = true;
  Program.InspectRequest = true;
  RichEdit1SelectionChange(editor);
  Program.ExitRewrite = true;
  return editor;
}

void THTMLMainForm::setTabCaption(int index, const std::string& fileName) {
  RichEditPc->setTabText(index, tabText(fileName));
  // A screen reader names the editor by its document.
  Program.DocumentList[index]->setAccessibleName(platform::toQString(platform::fileNamePart(fileName)));
}

void THTMLMainForm::LoadDocumentFile(THtmlREdit* editor, const std::string& path,
                                     const std::string& mode) {
  // The modes are compared as exact strings, so a misspelt one ends here with a message and the
  // editor untouched. Below this point anything that is not "Write" is an insertion.
  if (mode != "Write" && mode != "Insert") {
    platform::MessageRequest r;
    r.parent = this;
    r.caption = windowTitle();
    r.text = platform::tr8("Kindが間違っています");
    r.icon = platform::MessageIcon::Information;
    platform::modal().message(r);
    return;
  }
  if (!platform::fileExists(path)) {
    support::MessageBoxOver(this, withLineBreak(platform::fileNamePart(path) + sj("が存在しません")),
                            support::mtError, support::mbOK);
    return;
  }
  DocumentText file;
  try {
    file = ReadDocumentFile(path, settings().KanjiRead);
    // What counts is the length after the insertion, which replaces the selection: 5000 bytes less
    // 1000 selected plus a file of 3000 make 7000. "Write" replaces the whole text and needs no
    // such sum.
    if (mode == "Insert" &&
        editor->textLength() - editor->selLength() + file.text.size() > kMaxDocumentBytes)
      throw DocumentTooLarge(path);
  } catch (const DocumentTooLarge& e) {
    support::MessageBoxOver(this, e.what(), support::mtError, support::mbOK);
    return;
  }
  // Set only once the file has been read and accepted, so a missing or refused file leaves the
  // document's code as it was.
  editor->FileCode = file.fileCode;

  // Undo records of the former text are dropped before it is replaced, and the modified flag is
  // cleared after it. ChangeNotify is down throughout, so the loading does not enable Save or
  // Undo.
  if (mode == "Write") {
    Program.ChangeNotify = false;
    editor->ClearUndo();
    if (settings().EmphChk) editor->SetColoredText(file.text);
    else editor->setText(file.text);
    editor->setModified(false);
    Program.ChangeNotify = true;
    // The settings are written and the menu rebuilt only when the history reports a change.
    if (AddToHistory(Program.lists.HistoryList, path)) {
      writeSettings();
      RebuildMenu("History");
    }
    return;
  }
  Program.ChangeNotify = false;
  // The start of the selection is kept before TakeSelection removes it, because the insertion is
  // recorded at that place. With 10 to 15 selected, the file's text goes in at 10 and is recorded
  // at 10.
  std::size_t p = editor->selStart();
  bool bulk = editor->BeginBulkEdit(file.text.size());
  // A selection that the file replaces is recorded first, so that undoing the insertion
  // gives it back and the records go on describing the text.
  editor->TakeSelection();
  editor->InsertText(file.text);
  editor->RecordInsertion(p, file.text);
  // Puts the caret in front of the inserted text.
  editor->setSelStart(p);
  editor->setModified(true);
  Program.ChangeNotify = true;
  if (bulk) editor->EndBulkEdit();
}

bool THTMLMainForm::askFileName(bool save, const std::string& preset, int filterIndex,
                                std::string& chosen) {
  platform::FileDialogRequest r;
  r.parent = this;
  r.filters = nameFilters(save ? kSaveFilter : kOpenFilter);
  r.filterIndex = filterIndex;
  r.fileName = platform::toQString(preset);
  r.overwritePrompt = save;
  platform::FileDialogResult answer =
      save ? platform::modal().saveFile(r) : platform::modal().openFiles(r);
  if (!answer.accepted) return false;
  // An accepted open dialog updates the filter even when no usable name follows; the save dialog
  // leaves it alone.
  if (!save) openFilterIndex_ = answer.filterIndex;
  if (answer.files.isEmpty() || answer.files.front().isEmpty()) return false;
  bool lossless = true;
  chosen = platform::fromQString(answer.files.front(), &lossless);
  // A name that Shift_JIS cannot hold would point to another file once converted, so it is refused
  // with a message that quotes it. The caller's string has been written by then and counts only
  // when the result is true.
  if (!lossless) {
    platform::showStandardError(
        platform::tr8("\nファイル名に Shift_JIS で表せない文字が含まれているため、使えません。\n") +
        answer.files.front());
    return false;
  }
  return true;
}

bool THTMLMainForm::SaveDocument(const std::string& mode, int index, const std::string& fileName,
                                 std::uint8_t kanjiCode) {
  if (index < 0 || index >= Program.DocumentList.size()) return false;
  THtmlREdit* editor = Program.DocumentList[index];
  const Settings& s = settings();
  std::string path = fileName;
  // From here on path may differ from the document's own name; backup, write and history follow
  // path. A cancelled dialog returns false before any file is touched, and the callers that close
  // documents rely on that.
  if (AsksForName(mode, platform::fileExists(path))) {
    SavePreset preset = SaveDialogPreset(path, Program.ProgramFolder);
    if (!askFileName(true, preset.fileName, preset.filterIndex, path)) return false;
  }
  // The backup has to be made before the write, which replaces the contents it is to keep.
  if (mode != kWriteOnly && s.BackupChk) MakeBackup(path, s);  // a failed copy is passed over
  // A failure here ends the save with the document as it was: name, flag and history.
  WriteDocumentFile(path, editor->text(), WriteFormFor(kanjiCode, editor->FileCode));
  // Other modes write the file but leave the document's name, caption and modified flag alone.
  if (mode == kSave || mode == kSaveAs) {
    editor->FileName = path;
    setTabCaption(index, path);
    editor->setModified(false);
    Savebtm->setEnabled(false);
  }
  if (mode != kWriteOnly && AddToHistory(Program.lists.HistoryList, path)) {
    writeSettings();
    RebuildMenu("History");
  }
  return true;
}

int THTMLMainForm::AskSaveChanges(THtmlREdit* editor) {
  // An unmodified document gives neither Yes nor Cancel, so the closing commands go straight on
  // with it.
  if (!editor->modified()) return AnswerNone;
  return support::MessageBoxOver(
      this, withLineBreak(platform::fileNamePart(editor->FileName) + sj("への変更を保存しますか？")),
      support::mtConfirmation, support::mbYesNoCancel);
}

// The app:: is needed: without it the name would find this method itself and call it without end.
std::string THTMLMainForm::LongPathName(const std::string& path) { return app::LongPathName(path); }

std::string THTMLMainForm::FileNameOf(THtmlREdit* editor) { return editor->FileName; }

void THTMLMainForm::UpdateCutCopy(QObject* control) {
  // An editor goes by its selection, a combo box enables both buttons, and any other control, or
  // null, leaves them as they are.
  if (auto* editor = qobject_cast<THtmlREdit*>(control)) {
    bool selected = editor->selLength() > 0;
    Cutbtm->setEnabled(selected);
    Copybtm->setEnabled(selected);
  } else if (qobject_cast<QComboBox*>(control)) {
    Cutbtm->setEnabled(true);
    Copybtm->setEnabled(true);
  }
}

// Tests the size of the file first and then that of the text read from it. A file of 1000 bytes
// with 50 bare LF line ends becomes a text of 1050, so the first test alone is not enough. The
// text is dropped, and LoadDocumentFile reads the file again. Errors other than the size pass on
// to the caller.
bool THTMLMainForm::refusedAsTooLarge(const std::string& file) {
  try {
    CheckDocumentSize(file);
    // The text counts, not the file: LF line ends grow into CR LF. Reading it here also
    // lets a file that cannot be read fail before a document is made for it.
    if (platform::fileExists(file)) ReadDocumentFile(file, settings().KanjiRead);
  } catch (const DocumentTooLarge& e) {
    support::MessageBoxOver(this, e.what(), support::mtError, support::mbOK);
    return true;
  }
  return false;
}

void THTMLMainForm::openDocument(const std::string& name, const std::string& file) {
  // Checked before NewDocument, so a refused file leaves no empty tab behind. A missing file still
  // gets its document, with the message from LoadDocumentFile.
  if (refusedAsTooLarge(file)) return;
  NewDocument(name);
  LoadDocumentFile(Program.CurrentEditor, file, "Write");
}

// ---- The editors' notifications --------------------------------------------------------

void THTMLMainForm::RichEdit1Change(QObject*) {
  // Without this test, loading a text would enable Save and Undo on a document nobody has edited.
  if (!Program.ChangeNotify) return;
  Savebtm->setEnabled(true);
  Undobtn->setEnabled(true);
}

void THTMLMainForm::RichEdit1SelectionChange(QObject*) {
  // The refresh of the inspector; its first step is the cut and copy state, the
  // analysis of the tag at the caret follows it there.
  if (!Program.InspectRequest || Program.CurrentIndex < 0) return;
  // Goes by the current editor and not by the sender, so a notification from an editor in the
  // background cannot set the buttons.
  UpdateCutCopy(Program.CurrentEditor);
}

void THTMLMainForm::Richedit1OnKeyDown(QObject*, int&, platform::ShiftState) {
  // Only raises the request; the refresh is left to the selectionChanged that the key may cause.
  Program.InspectRequest = true;
}

void THTMLMainForm::Richedit1MouseDown(QObject* Sender) {
  // Raised before the call, which returns without it. Unlike a key, a click refreshes at once,
  // even if the selection stays the same.
  Program.InspectRequest = true;
  RichEdit1SelectionChange(Sender);
}

void THTMLMainForm::ClearInspector() {}

// ---- Commands ------------------------------------------------------------------------

void THTMLMainForm::NewFilebtmClick(QObject*) { NewDocument(""); }

void THTMLMainForm::OpenbtmClick(QObject*) {
  std::string name;
  if (!askFileName(false, "", openFilterIndex_, name)) return;
  for (THtmlREdit* e : Program.DocumentList) {
    // The first open document with the same name, in upper or lower case, brings up the question.
    // After Yes the loop ends and the file is opened a second time as a document of its own.
    if (!sameTextIgnoringCase(e->FileName, name)) continue;
    if (support::MessageBoxOver(this,
                                withLineBreak(platform::fileNamePart(name) +
                                              sj("はすでに開かれています。構わずに開きますか？")),
                                support::mtConfirmation, support::mbYesNo) == platform::AnswerNo)
      return;
    break;
  }
  openDocument(name, name);
}

void THTMLMainForm::SavebtmClick(QObject*) {
  if (Program.CurrentIndex < 0) return;
  SaveDocument("Save", Program.CurrentIndex, Program.CurrentEditor->FileName, settings().KanjiWrite);
}

void THTMLMainForm::SaveAs1Click(QObject*) {
  if (Program.CurrentIndex < 0) return;
  SaveDocument("SaveAs", Program.CurrentIndex, Program.CurrentEditor->FileName,
               settings().KanjiWrite);
}

void THTMLMainForm::AllSaveMItemClick(QObject*) {
  // Saves unmodified documents as well. The result is not looked at, so a cancelled dialog only
  // passes over its own document.
  for (int i = 0; i < Program.DocumentList.size(); ++i)
    SaveDocument("Save", i, Program.DocumentList[i]->FileName, settings().KanjiWrite);
}

void THTMLMainForm::KJISS2Click(QObject* Sender) {
  if (Program.CurrentIndex < 0) return;
  // The code comes from the menu item: 2 for JISJ3, 3 for EUCE3 and 1 for any other sender. It
  // applies to this one save, and KanjiWrite in the settings stays as it is.
  std::uint8_t code = Sender == JISJ3 ? 2 : Sender == EUCE3 ? 3 : 1;
  SaveDocument("KanjiChg", Program.CurrentIndex, Program.CurrentEditor->FileName, code);
}

void THTMLMainForm::InsertMItemClick(QObject*) {
  if (Program.CurrentIndex < 0) return;
  std::string file;
  if (!askFileName(false, "", openFilterIndex_, file)) return;
  LoadDocumentFile(Program.CurrentEditor, file, "Insert");
  // Called directly because ChangeNotify was down during the insertion and the editor's own
  // notification was ignored.
  RichEdit1Change(Program.CurrentEditor);
}

void THTMLMainForm::destroyDocumentSheet(int index) {
  // The pointer is fetched first, as after removeTab the index names the next page. removeTab does
  // not delete the page, and the list entry is gone before the editor is destroyed.
  QWidget* sheet = RichEditPc->widget(index);
  RichEditPc->removeTab(index);
  Program.DocumentList.removeAt(index);
  delete sheet;  // and its editor with it
}

void THTMLMainForm::afterLastDocumentClosed() {
  for (QToolButton* b : {Undobtn, Redobtn, Savebtm, Closebtm, Pastebtm, Copybtm, Cutbtm})
    b->setEnabled(false);
  // Handlers take an index below zero to mean that no document is open, so it is reset along with
  // the pointer.
  Program.CurrentIndex = -1;
  Program.CurrentEditor = nullptr;
  ClearInspector();
}

void THTMLMainForm::ClosebtmClick(QObject*) {
  int index = Program.CurrentIndex;
  if (index < 0) return;
  THtmlREdit* editor = Program.CurrentEditor;
  int answer = AskSaveChanges(editor);
  if (answer == platform::AnswerCancel) return;
  // A document that was to be saved and was not (its file dialog cancelled) stays open:
  // closing it would lose its text.
  if (answer == platform::AnswerYes &&
      !SaveDocument("Save", index, editor->FileName, settings().KanjiWrite))
    return;
  // Moves to a neighbour while the sheet still exists: from page 2 to page 1, but from page 0 to
  // page 1, since nothing lies before it.
  if (RichEditPc->count() > 1) RichEditPc->setCurrentIndex(index != 0 ? index - 1 : 1);
  destroyDocumentSheet(index);
  // Removes the files of all listed previews, not just that of the closed document. The list stays
  // as it is, and a file already gone does no harm, as the result of unlink is ignored.
  for (const std::string& file : Program.lists.PreviewFiles)
    ::unlink(platform::toOsPath(file).c_str());
  if (RichEditPc->count() > 0) {
    // The pages after the closed one have moved down by one, so the current index and editor are
    // taken afresh from the page control before they are used.
    RichEditPcChange(RichEditPc);
    RichEdit1SelectionChange(Program.CurrentEditor);
    Program.CurrentEditor->setFocus();
  } else {
    afterLastDocumentClosed();
  }
}

void THTMLMainForm::AllCloseMItemClick(QObject*) {
  if (Program.DocumentList.isEmpty()) return;
  // Asks about every document before closing the first, so that Cancel or a save not carried out
  // can still keep them all open.
  for (int i = 0; i < Program.DocumentList.size(); ++i) {
    THtmlREdit* editor = Program.DocumentList[i];
    int answer = AskSaveChanges(editor);
    if (answer == platform::AnswerCancel) return;
    // As with Cancel, all stay open when one that was to be saved was not.
    if (answer == platform::AnswerYes &&
        !SaveDocument("Save", i, editor->FileName, settings().KanjiWrite))
      return;
  }
  for (THtmlREdit* editor : Program.DocumentList) {
    // The preview of "a.html" is "tmp_a.html" in the same folder. It is deleted only if listed, so
    // a file of the user's that happens to have such a name is spared.
    std::string preview = platform::folderPart(editor->FileName) + "tmp_" +
                          platform::fileNamePart(editor->FileName);
    if (Program.lists.PreviewFiles.IndexOf(preview) >= 0)
      ::unlink(platform::toOsPath(preview).c_str());
  }
  while (RichEditPc->count() > 0) destroyDocumentSheet(0);
  Program.DocumentList.clear();
  Program.lists.PreviewFiles.Clear();
  afterLastDocumentClosed();
}

void THTMLMainForm::RichEditPcChange(QObject*) {
  int index = RichEditPc->currentIndex();
  // The range is tested because the page control can briefly hold a sheet whose editor is not
  // listed yet, as in NewDocument.
  if (index < 0 || index >= Program.DocumentList.size()) return;
  Program.CurrentIndex = index;
  THtmlREdit* editor = Program.CurrentEditor = Program.DocumentList[index];
  Savebtm->setEnabled(editor->modified());
  using editor::TUndoState;
  TUndoState state = editor->UndoState();
  // Undo is possible in the states Both and NothingToRedo, Redo in Both and NothingToUndo; in any
  // other state both buttons are off.
  Undobtn->setEnabled(state == TUndoState::Both || state == TUndoState::NothingToRedo);
  Redobtn->setEnabled(state == TUndoState::NothingToUndo || state == TUndoState::Both);
  UpdateCutCopy(editor);
  Program.InspectRequest = true;
  Program.ExitRewrite = false;
  RichEdit1SelectionChange(editor);
  Program.ExitRewrite = true;
}

void THTMLMainForm::KA2Click(QObject* Sender) {
  Settings& s = settings();
  QMenu* menu = nullptr;
  // One handler serves both code menus and tells them apart by which one holds the sender; an item
  // found in neither changes nothing and writes no settings.
  int p = positionIn(ReadCodeMItem, Sender);
  if (p >= 0) {
    menu = ReadCodeMItem;
    // Choosing the code already in use skips the reading, so it is allowed even while documents
    // are modified.
    if (p != s.KanjiRead) {
      for (THtmlREdit* e : Program.DocumentList)
        if (e->modified()) {
          support::MessageBoxOver(this, sj("\r\nすべての文書を保存してから変更してください。"),
                                  support::mtWarning, support::mbOK);
          return;
        }
      // Set before the loop because LoadDocumentFile reads the code from the settings. The check
      // above has made sure that no unsaved text is replaced.
      s.KanjiRead = static_cast<std::uint8_t>(p);
      for (int i = 0; i < Program.DocumentList.size(); ++i)
        LoadDocumentFile(Program.DocumentList[i], Program.DocumentList[i]->FileName, "Write");
    }
  } else {
    p = positionIn(WriteCodeMItem, Sender);
    if (p < 0) return;
    menu = WriteCodeMItem;
    s.KanjiWrite = static_cast<std::uint8_t>(p);
  }
  // Checks the chosen item and clears the rest. A refused change returned earlier, so the marks
  // still show the code in use.
  for (QAction* a : menu->actions()) a->setChecked(a == Sender);
  writeSettings();
}

void THTMLMainForm::DropAccept1Dropped(QObject*) {
  // The list is copied: a message box below lets further drops in.
  const std::vector<std::string> files = DropAccept1->Files();
  const std::string caption = platform::fromQString(windowTitle());
  for (const std::string& dropped : files) {
    // Dropped folders and files that no longer exist are passed over without a message.
    if (!platform::folderExists(platform::folderPart(dropped)) || !platform::fileExists(dropped))
      continue;
    std::string name = LongPathName(dropped);
    bool open = true;
    for (int i = 0; i < Program.DocumentList.size(); ++i) {
      if (!sameTextIgnoringCase(Program.DocumentList[i]->FileName, name)) continue;
      support::ActivateWindow(caption, "", static_cast<std::uint32_t>(::getpid()));
      int answer = support::MessageBoxOver(
          this,
          withLineBreak(platform::fileNamePart(name) + sj("はすでに開かれています。構わずに開きますか？")),
          support::mtConfirmation, support::mbYesNoCancel);
      // Cancel ends the whole drop, with the files opened so far kept; No skips just this file.
      if (answer == platform::AnswerCancel) return;
      open = answer == platform::AnswerYes;
    }
    // The refusal has shown its own message, so the loop simply goes on to the next file, with no
    // document made for this one.
    if (!open || refusedAsTooLarge(name)) continue;
    NewDocument(name);
    LoadDocumentFile(Program.CurrentEditor, name, "Write");
    support::ActivateWindow(caption, "", static_cast<std::uint32_t>(::getpid()));
  }
}

}  // namespace app
