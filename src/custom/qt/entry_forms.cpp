/*
 * Connects the two dialogs to one EntryListEditor, which holds the entries and decides what each
 * action does. The list form owns the editor and lends it to the entry form through a plain
 * pointer. Handlers change the editor first, then call refresh() when rows changed or
 * showSelection() when only the selection or the buttons did. The entry form's OK writes into the
 * same editor and has the list redrawn through OnEntered. Nothing goes out to the caller until the
 * list form's OK runs OnSave.
 */
#include "custom/qt/entry_forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <limits>

#include "platform/qt/error_report.h"
#include "platform/qt/help.h"
#include "platform/qt/modal.h"
#include "platform/qt/sjis_qt.h"
#include "platform/sjis_codec.h"
#include "support/qt/message_box.h"

namespace custom {

using platform::tr8;

// ---- The entry dialog ----------------------------------------------------------------

EntryForm::EntryForm(const EntryFormLook& look, QWidget* mainWindow)
    : QDialog(mainWindow), look_(look), mainWindow_(mainWindow) {
  setUpForm(*this, look.name, look.caption, look.width, look.height);
  titleEdit = lineEdit(this, look.titleEdit);
  titleLabel = support::label(this, look.titleLabel, titleEdit);
  pathEdit = lineEdit(this, look.pathEdit);
  pathLabel = support::label(this, look.pathLabel, pathEdit);
  browseButton = button(this, look.browse, [this] { RefbtmClick(); });
  okButton = button(this, look.ok, [this] { OkbtmClick(); });
  cancelButton = button(this, look.cancel, [this] { CancelbtmClick(); });
  // Enter in a field is OK, never the browse button that follows the fields.
  browseButton->setAutoDefault(false);
  cancelButton->setAutoDefault(false);
  okButton->setDefault(true);
  // The tab order follows the fields from top to bottom, then the buttons.
  setTabOrder(titleEdit, pathEdit);
  setTabOrder(pathEdit, browseButton);
  setTabOrder(browseButton, okButton);
  setTabOrder(okButton, cancelButton);
}

void EntryForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Qt does not support exceptions thrown through its event handlers, so the form's own code runs
  // inside guarded().
  platform::guarded([this] { FormShow(); });
}

void EntryForm::FormShow() { titleEdit->setFocus(); }

void EntryForm::RefbtmClick() {
  platform::FileDialogRequest r;
  r.parent = this;
  r.filters = platform::nameFilters(look_.openFilter);
  r.executablesOnly = look_.executablesOnly;
  platform::FileDialogResult answer = platform::modal().openFiles(r);
  std::string path;
  // A cancelled dialog, an empty answer or a name that cannot be taken over leaves the path field
  // as it was.
  if (!answer.accepted || answer.files.isEmpty() || !platform::chosenFileName(answer.files.front(), path))
    return;
  pathEdit->setText(platform::toQString(path));
}

void EntryForm::OkbtmClick() {
  const char* warning = nullptr;
  // `lists` must be set by now; the list form does that in setLists() and takes it back in its
  // destructor.
  switch (lists->acceptEntry(platform::fromQString(titleEdit->text()),
                             platform::fromQString(pathEdit->text()))) {
    case EntryRefusal::None: break;
    case EntryRefusal::EmptyPath: warning = look_.emptyPathWarning; break;
    case EntryRefusal::NoSuchPath: warning = look_.missingPathWarning; break;
  }
  // A refusal has changed no entry. The dialog stays open with the typed text, and the focus goes
  // to the path because both refusals concern it.
  if (warning) {
    support::MessageBoxOver(mainWindow_, "\r\n" + platform::sj(warning), support::mtWarning,
                            support::mbOK);
    pathEdit->setFocus();
    return;
  }
  // The entry is already stored, so the list behind shows it before this dialog closes.
  if (OnEntered) OnEntered();
  accept();
}

void EntryForm::CancelbtmClick() { reject(); }

// ---- The list dialog -----------------------------------------------------------------

EntryListForm::EntryListForm(const ListFormLook& look, EntryForm& entry, QWidget* mainWindow)
    : QDialog(mainWindow), look_(look), entry_(entry) {
  setUpForm(*this, look.name, look.caption, look.width, look.height);
  list = place(new EntryListBox(this), look.list);
  label = support::label(this, look.label, list);
  // Each property pairs an event with a handler name: "OnClick" holds the list's name followed by
  // "Click".
  for (const char* event : {"Click", "DblClick", "KeyDown", "StartDrag", "DragOver", "DragDrop"})
    list->setProperty((QByteArray("On") + event).constData(), QByteArray(look.list.name) + event);
  okButton = button(this, look.ok, [this] { OkbtmClick(); });
  cancelButton = button(this, look.cancel, [this] { CancelbtmClick(); });
  addButton = button(this, look.add, [this] { AddbtmClick(); });
  modifyButton = button(this, look.modify, [this] { FixbtmClick(); });
  deleteButton = button(this, look.remove, [this] { DelbtmClick(); });
  helpButton = button(this, look.help, [this] { HelpbtmClick(); });
  // Enter in the list modifies the selected row, and nothing when none is: no button
  // takes it unless it has the focus.
  for (QPushButton* b : {okButton, cancelButton, addButton, modifyButton, deleteButton, helpButton})
    b->setAutoDefault(false);

  list->OnDblClick = [this] { platform::guarded([this] { ListDblClick(); }); };
  list->OnKeyDown = [this](int key) {
    // Stays false if the handler throws before giving its answer.
    bool used = false;
    platform::guarded([&] { used = ListKeyDown(key); });
    return used;
  };
  list->OnStartDrag = [this] { platform::guarded([this] { ListStartDrag(); }); };
  list->OnDragOver = [this](support::DragListBox*, int y) {
    bool accepted = false;
    platform::guarded([&] { accepted = ListDragOver(y); });
    return accepted;
  };
  list->OnDragDrop = [this](support::DragListBox*) {
    platform::guarded([this] { ListDragDrop(); });
  };
  // The selection the handlers make is no click: they change it with the signals held.
  connect(list, &QListWidget::itemSelectionChanged, this, platform::guard([this] {
    QList<QListWidgetItem*> chosen = list->selectedItems();
    // The editor must know the row before ListClick() runs, because that ends by drawing the
    // selection from the editor.
    lists_->select(chosen.isEmpty() ? -1 : list->row(chosen.front()));
    ListClick();
  }));

  // The entry form is not owned here, so this link and its `lists` pointer have to be undone in
  // the destructor.
  entry_.OnEntered = [this] { refresh(); };
  // An empty editor exists from the start, so the handlers never meet a null lists_; the largest
  // capacity leaves adding enabled.
  setLists({}, {}, std::numeric_limits<int>::max());
}

EntryListForm::~EntryListForm() {
  // The entry form may live longer than this form, and both members would then refer to destroyed
  // objects.
  entry_.lists = nullptr;
  entry_.OnEntered = nullptr;
}

void EntryListForm::setLists(std::vector<std::string> titles, std::vector<std::string> paths,
                             int capacity) {
  // This destroys the previous editor along with its selection and button states. Until the next
  // statement the entry form still holds the old pointer, so the two belong together.
  lists_ = std::make_unique<EntryListEditor>(look_.kind, std::move(titles), std::move(paths),
                                             capacity);
  entry_.lists = lists_.get();
  refresh();
}

void EntryListForm::refresh() {
  {
    // Clearing the list would otherwise signal a changed selection, and the handler would set the
    // editor's row to -1 before showSelection() could restore it.
    QSignalBlocker quiet(list);
    list->clear();
    for (const std::string& title : lists_->titles())
      list->addItem(platform::toQString(title));
  }
  showSelection();
}

void EntryListForm::showSelection() {
  {
    QSignalBlocker quiet(list);
    // The selection model sends signals of its own, so blocking the list alone would not keep the
    // view's selection handling quiet.
    QSignalBlocker quietSelection(list->selectionModel());
    int row = lists_->selected();
    if (row >= 0) {
      list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
      list->scrollToItem(list->item(row));
    } else {
      list->clearSelection();
    }
  }
  // With the selection model silenced the view is not told of the change, so the repaint is
  // requested here.
  list->viewport()->update();
  addButton->setEnabled(lists_->addEnabled());
  modifyButton->setEnabled(lists_->modifyEnabled());
  deleteButton->setEnabled(lists_->deleteEnabled());
}

void EntryListForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  platform::guarded([this] { FormShow(); });
}

void EntryListForm::FormShow() {
  if (look_.focusListOnShow) list->setFocus();
}

void EntryListForm::ListClick() {
  lists_->click();
  // The rows are the same as before, so the list need not be filled again.
  showSelection();
}

void EntryListForm::ListDblClick() { FixbtmClick(); }

bool EntryListForm::ListKeyDown(int key) {
  // The editor only names the action; running the button handlers here keeps keys and buttons on
  // one path.
  switch (lists_->keyDown(key)) {
    case EntryListEditor::KeyAction::None: return false;
    case EntryListEditor::KeyAction::Modify: FixbtmClick(); return true;
    case EntryListEditor::KeyAction::Delete: DelbtmClick(); return true;
  }
  return false;
}

void EntryListForm::ListStartDrag() { lists_->startDrag(); }

bool EntryListForm::ListDragOver(int y) {
  bool accepted = lists_->dragOver(y);
  // Drawn whatever the answer, since dragOver() can move the selection even where a drop is
  // refused.
  showSelection();
  return accepted;
}

void EntryListForm::ListDragDrop() {
  lists_->dragDrop();
  // The order of the rows may have changed, so the list is filled again and not just reselected.
  refresh();
}

void EntryListForm::OkbtmClick() {
  // If saving throws, accept() is not reached and the dialog stays open with the edits.
  if (OnSave) OnSave(*lists_);
  accept();
}

// The edits remain in lists_ but are not passed to OnSave; setLists() replaces them with fresh
// lists.
void EntryListForm::CancelbtmClick() { reject(); }

void EntryListForm::AddbtmClick() {
  // Must come before the dialog opens: with the mode left over from an earlier modification, OK
  // would overwrite that row instead of adding one.
  lists_->beginAdd();
  entry_.titleEdit->clear();
  entry_.pathEdit->clear();
  // The result is not needed, because the entry form's OK has already stored the entry and
  // refreshed the list.
  platform::modal().showModal(entry_);
  list->setFocus();
}

void EntryListForm::FixbtmClick() {
  std::optional<Entry> fields = lists_->beginModify();
  // Reached with no row selected, for example by a double-click; the entry form then stays closed.
  if (!fields) return;
  entry_.titleEdit->setText(platform::toQString(fields->title));
  entry_.pathEdit->setText(platform::toQString(fields->path));
  platform::modal().showModal(entry_);
}

void EntryListForm::DelbtmClick() {
  // Does nothing when no row is selected; otherwise the editor picks the next row, which refresh()
  // then shows.
  lists_->deleteSelected();
  refresh();
}

void EntryListForm::HelpbtmClick() {
  platform::showHelp(helpFile, platform::HelpContext, look_.helpTopic);
}

}  // namespace custom
