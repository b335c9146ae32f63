// The editing commands of the main window: clipboard, undo and redo, select all, find,
// replace and find next with their modeless dialogs, going to the first or last line,
// the date, redrawing and printing. Each does nothing while no document is open.
#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QToolButton>

#include "app/qt/main_window.h"
#include "editor/editing_commands.h"
#include "editor/qt/find_dialogs.h"
#include "editor/qt/print_text.h"
#include "platform/qt/help.h"
#include "platform/qt/modal.h"
#include "support/date_format.h"
#include "support/qt/message_box.h"

namespace app {

using editor::THtmlREdit;
using editor::TFindDialog;

// ---- The control the commands act on ------------------------------------------------

QWidget* THTMLMainForm::activeControl() const { return focusWidget(); }

// Having the focus is not enough: the editor must also be in DocumentList, so a THtmlREdit used
// elsewhere does not count. With no focus widget the cast gives null and the answer is false.
bool THTMLMainForm::activeIsDocumentEditor() const {
  auto* e = qobject_cast<THtmlREdit*>(activeControl());
  return e && documents_->DocumentList.contains(e);
}

namespace {

// The inspector's row editor that has the focus: the combo box, or its line edit.
QComboBox* rowEditorOf(QWidget* control) {
  if (auto* combo = qobject_cast<QComboBox*>(control)) return combo;
  // An editable combo box gives the focus to its line edit, whose parent is the combo. A line edit
  // with any other kind of parent gives null here, and the clipboard command then does nothing.
  if (qobject_cast<QLineEdit*>(control)) return qobject_cast<QComboBox*>(control->parentWidget());
  return nullptr;
}

}  // namespace

void THTMLMainForm::CutbtmClick(QObject* Sender) {
  if (documents_->CurrentIndex < 0) return;
  // Paste is the fallback: a sender not named in the two tests below pastes.
  enum { Cut, Copy, Paste } action = Paste;
  if (Sender == Cutbtm || Sender == CutMenu || Sender == CutMItem || Sender == CutPropPMItem)
    action = Cut;
  else if (Sender == Copybtm || Sender == CopyMenu || Sender == CopyMItem || Sender == CopyPropPMItem)
    action = Copy;
  // The focus decides the target: the document's editor first, then a row editor of the inspector.
  // With the focus anywhere else nothing happens, so a paste meant for the inspector never lands
  // in the document.
  if (activeIsDocumentEditor()) {
    THtmlREdit* e = documents_->CurrentEditor;
    if (action == Cut) e->CutToClipboard();
    else if (action == Copy) e->CopyToClipboard();
    else e->PasteFromClipboard();
  } else if (QComboBox* combo = rowEditorOf(activeControl())) {
    QLineEdit* edit = combo->lineEdit();
    // A combo box that is not editable has no line edit.
    if (!edit) return;
    if (action == Cut) edit->cut();
    else if (action == Copy) edit->copy();
    else edit->paste();
  }
}

void THTMLMainForm::UndobtnClick(QObject* Sender) {
  if (documents_->CurrentIndex < 0 || !activeIsDocumentEditor()) return;
  using editor::TUndoState;
  THtmlREdit* e = documents_->CurrentEditor;
  // One handler serves both directions: any sender other than these three means redo.
  if (Sender == Undobtn || Sender == UndoMenu || Sender == UndoMItem) {
    e->Undo();
    // An undo has just made something to redo; the undo button goes off only once the buffer
    // reports nothing left.
    Redobtn->setEnabled(true);
    if (e->UndoState() == TUndoState::NothingToUndo) Undobtn->setEnabled(false);
  } else {
    e->Redo();
    if (e->UndoState() == TUndoState::NothingToRedo) Redobtn->setEnabled(false);
  }
  refreshInspector();
}

void THTMLMainForm::SelectAllMenuClick(QObject*) {
  if (documents_->CurrentIndex < 0) return;
  documents_->CurrentEditor->selectAll();
}

// ---- Find and replace -----------------------------------------------------------------

TFindDialog* THTMLMainForm::findDialog(TFindDialog*& dialog, bool withReplace) {
  // Each dialog is made once, on first use, and kept in the member passed by reference. The main
  // window is its parent and so deletes it.
  if (dialog) return dialog;
  dialog = new TFindDialog(this, withReplace);
  // The handlers outlive this call, so they capture the window and read its members when they run,
  // not the local reference.
  dialog->OnFind = [this, withReplace] {
    withReplace ? ReplaceDialog1Find(replaceDialog_) : FindDialog1Find(findDialog_);
  };
  dialog->OnReplace = [this] { ReplaceDialog1Replace(replaceDialog_); };
  dialog->OnHelp = [this] { platform::showHelp(program.helpFile, platform::HelpFinder, 1); };
  return dialog;
}

TFindDialog* THTMLMainForm::FindDialog1() { return findDialog(findDialog_, false); }
TFindDialog* THTMLMainForm::ReplaceDialog1() { return findDialog(replaceDialog_, true); }

namespace {

void showOrRaise(QWidget* window, TFindDialog* dialog) {
  // A dialog already on screen is only brought to the front and keeps the place the user gave it.
  if (!dialog->isVisible()) {
    support::CentreOver(window, dialog);
    dialog->show();
    // Once more with the frame the window now has.
    support::CentreOver(window, dialog);
  }
  dialog->raise();
  dialog->activateWindow();
}

}  // namespace

void THTMLMainForm::FindMenuClick(QObject*) {
  if (documents_->CurrentIndex < 0) return;
  showOrRaise(this, FindDialog1());
}

void THTMLMainForm::ReplaceMenuClick(QObject*) {
  if (documents_->CurrentIndex < 0) return;
  showOrRaise(this, ReplaceDialog1());
}

// Selects the first match at or after `from`. An empty search text fails silently, while a text
// that is not found fails with a message; callers need only stop on false.
bool THTMLMainForm::findFrom(THtmlREdit* e, TFindDialog* dialog, std::size_t from) {
  const editor::FindRequest r = dialog->request();
  if (r.text.empty()) return false;
  std::size_t at = e->find(r.text, from, THtmlREdit::npos, {r.matchCase, r.wholeWord});
  if (at == THtmlREdit::npos) {
    support::MessageBoxOver(this, editor::notFoundMessage(r.text), support::mtInformation,
                            support::mbOK);
    return false;
  }
  e->select(at, r.text.size());
  return true;
}

bool THTMLMainForm::DoFind(THtmlREdit* e, TFindDialog* dialog) {
  return findFrom(e, dialog, editor::findStart(e->selStart(), dialog->request().text));
}

void THTMLMainForm::FindDialog1Find(QObject*) {
  // FindMode records the last command for NextMenuClick: 0 find, 1 replace, 2 find from the
  // replace dialog.
  FindMode = 0;
  if (documents_->CurrentIndex < 0) return;
  // The dialog closes only on a match; after a failure it stays open so that the text can be
  // changed.
  if (DoFind(documents_->CurrentEditor, FindDialog1())) FindDialog1()->CloseDialog();
}

void THTMLMainForm::ReplaceDialog1Find(QObject*) {
  FindMode = 2;
  if (documents_->CurrentIndex < 0) return;
  if (DoFind(documents_->CurrentEditor, ReplaceDialog1())) ReplaceDialog1()->CloseDialog();
}

void THTMLMainForm::replaceSelection(THtmlREdit* e, const std::string& replacement) {
  // Read before the selection is taken, since the insertion must be recorded at the place where
  // the old text began.
  const std::size_t p = e->selStart();
  e->TakeSelection();
  const std::size_t inserted = e->replaceSelection(replacement);
  // Only what really went in is recorded: if 6 of 10 bytes were inserted, the record holds the
  // first 6, so that it matches the text.
  e->RecordInsertion(p, std::string_view(replacement).substr(0, inserted));
}

void THTMLMainForm::ReplaceDialog1Replace(QObject*) {
  FindMode = 1;
  if (documents_->CurrentIndex < 0) return;
  THtmlREdit* e = documents_->CurrentEditor;
  TFindDialog* dialog = ReplaceDialog1();
  // The match is selected before the question is asked, so the user sees what would be replaced;
  // answering no leaves it selected.
  if (!DoFind(e, dialog)) return;
  dialog->CloseDialog();
  const editor::FindRequest r = dialog->request();
  const bool all = dialog->ReplaceAll();
  if (support::MessageBoxOver(this, editor::replaceQuestion(r.text, r.replacement, all),
                              support::mtConfirmation, support::mbYesNo) != platform::AnswerYes)
    return;
  replaceSelection(e, r.replacement);
  // Replacing "ab" by "x" in "abab" gives "xab" with the next search at 1, which finds the second
  // match. Because searches start after the inserted text, replacing "a" by "aa" also comes to an
  // end. The loop stops when findFrom fails, which shows its not-found message.
  if (!all) return;
  // Each further search starts at the end of the replacement: starting one find-text
  // length after it would pass over adjacent matches.
  while (findFrom(e, dialog, e->selStart())) replaceSelection(e, r.replacement);
}

void THTMLMainForm::NextMenuClick(QObject* Sender) {
  if (documents_->CurrentIndex < 0) return;
  // Modes 0 and 2 search again without closing a dialog; mode 1 runs the whole replacement again,
  // question included.
  switch (FindMode) {
    case 0: DoFind(documents_->CurrentEditor, FindDialog1()); break;
    case 1: ReplaceDialog1Replace(Sender); break;
    case 2: DoFind(documents_->CurrentEditor, ReplaceDialog1()); break;
  }
}

// ---- Going, the date, redrawing, printing ---------------------------------------------

void THTMLMainForm::MoveTopMItemClick(QObject* Sender) {
  if (documents_->CurrentIndex < 0) return;
  THtmlREdit* e = documents_->CurrentEditor;
  e->setSelStart(Sender == MoveEndMItem ? editor::lastLineStart(e->model()) : 0);
}

void THTMLMainForm::InsDateMItemClick(QObject*) {
  // Unlike select all, this needs the focus in the document, as it changes the text at the caret.
  if (documents_->CurrentIndex < 0 || !activeIsDocumentEditor()) return;
  replaceSelection(documents_->CurrentEditor,
                   support::formatDate(settings().DFormat, support::localNow()));
}

void THTMLMainForm::RefreshMenuClick(QObject*) {
  if (documents_->CurrentIndex < 0) return;
  repaint();
  THtmlREdit* e = documents_->CurrentEditor;
  e->beginUpdate();
  // Setting the whole text again disturbs the caret and the modified flag, so both are saved here
  // and put back below.
  const std::size_t c = e->selStart();
  const bool modified = e->modified();
  // Kept off until the flag is restored, so that recolouring the same text is not notified as an
  // edit.
  documents_->ChangeNotify = false;
  e->SetColoredText(std::string(e->text()));
  e->setModified(modified);
  documents_->ChangeNotify = true;
  // Through a place further on, so that the caret's line comes into view with text below.
  e->setSelStart(std::min(c + 400, e->textLength()));
  // With the caret at 1000 in a text of 1200, the line above goes to 1200, the end, and this one
  // returns to 1000.
  e->setSelStart(c);
  e->endUpdate();
}

void THTMLMainForm::Print1Click(QObject*) {
  if (documents_->CurrentIndex < 0) return;
  QPrinter printer(QPrinter::HighResolution);
  // Cancelling the dialog prints nothing; otherwise the choices made are read from `printer`
  // below.
  if (!platform::modal().choosePrinter(printer, this)) return;
  THtmlREdit* e = documents_->CurrentEditor;
  editor::PrintText(printer, e->font(), e->model(), printer.copyCount());
}

}  // namespace app
