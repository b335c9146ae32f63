/*
 * Edits a tag set in place through a list of pages and a list of tags, with a small dialog for
 * page names. The widgets decide little themselves: clicks, keys and drags go to a TagSetEditor,
 * and showLists() then redraws both lists and the buttons from it. Adding and modifying open
 * dialogs lent by the caller, which hand their result to the same editor and call OnEntered for a
 * redraw. OK and save write the set into the program folder, while Cancel just rejects the dialog.
 */
#include "tags/qt/tag_edit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/help_topics.h"
#include "platform/paths.h"
#include "platform/qt/error_report.h"
#include "platform/qt/help.h"
#include "platform/qt/modal.h"
#include "platform/qt/sjis_qt.h"
#include "platform/sjis_codec.h"
#include "support/qt/form_parts.h"
#include "support/qt/message_box.h"
#include "tags/tag_file.h"

namespace tags {

using platform::sj;
using support::button;
using support::label;
using support::lineEdit;
using support::place;

namespace {

const char* const kTagFileFilter = "tagﾌｧｲﾙ(*.tag)|*.tag";

}  // namespace

// ---- The page name dialog --------------------------------------------------------------

TTagEditForm1::TTagEditForm1(const TagEditContext& context)
    : QDialog(context.mainWindow), context_(context) {
  support::setUpForm(*this, "TagEditForm1", "タグ編集", 292, 79);
  PageNameEdit = lineEdit(this, {"PageNameEdit", nullptr, 96, 16, 177, 21});
  Label1 = label(this, {"Label1", "ページ名(&P)", 16, 19, 0, 0}, PageNameEdit);
  TagOkbtm = button(this, {"TagOkbtm", "OK", 120, 48, 72, 23}, [this] { TagOkbtmClick(); });
  TagCanbtm = button(this, {"TagCanbtm", "ｷｬﾝｾﾙ", 200, 48, 72, 23}, [this] { TagCanbtmClick(); });
  // Qt lets a focused auto-default button take Enter; with that off for Cancel, Enter stays OK.
  TagCanbtm->setAutoDefault(false);
  TagOkbtm->setDefault(true);
}

void TTagEditForm1::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  platform::guarded([this] { FormShow(); });
}

void TTagEditForm1::FormShow() { PageNameEdit->setFocus(); }

void TTagEditForm1::TagOkbtmClick() {
  // editor is null while no tag set editor exists; OK then does nothing and the dialog stays open.
  if (!editor) return;
  // The editor judges the name. On a refusal the dialog stays open with its text, so the user can
  // correct it.
  EditRefusal refusal = editor->acceptPageName(platform::fromQString(PageNameEdit->text()));
  if (refusal != EditRefusal::None) {
    support::MessageBoxOver(context_.mainWindow, EditRefusalMessage(refusal), support::mtWarning,
                            support::mbOK);
    PageNameEdit->setFocus();
    return;
  }
  if (OnEntered) OnEntered();
  accept();
}

void TTagEditForm1::TagCanbtmClick() { reject(); }

// ---- The tag set editor ----------------------------------------------------------------

TTagEditForm::TTagEditForm(const TagEditContext& context, TTagSet& set, TTagEditForm1& pageName,
                           TTagEditForm2& tag)
    : QDialog(context.mainWindow),
      context_(context),
      set_(set),
      editor_(set),
      pageName_(pageName),
      tag_(tag) {
  support::setUpForm(*this, "TagEditForm", "タグ編集 - ページ", 430, 276);
  TagPageList = place(new support::DragListBox(this), {"TagPageList", nullptr, 16, 24, 105, 241});
  Label2 = label(this, {"Label2", "ページ(&P)", 16, 8, 0, 0}, TagPageList);
  AllTagList = place(new support::DragListBox(this), {"AllTagList", nullptr, 128, 24, 201, 241});
  Label1 = label(this, {"Label1", "タグ(&T)", 128, 8, 0, 0}, AllTagList);
  AllTagOkbtm = button(this, {"AllTagOkbtm", "OK", 344, 24, 75, 23}, [this] { AllTagOkbtmClick(); });
  AllTagCanbtm = button(this, {"AllTagCanbtm", "ｷｬﾝｾﾙ", 344, 48, 75, 23}, [this] { AllTagCanbtmClick(); });
  TagAddbtm = button(this, {"TagAddbtm", "追加(&A)...", 344, 80, 75, 23}, [this] { TagAddbtmClick(); });
  TagFixbtm = button(this, {"TagFixbtm", "修正(&E)...", 344, 104, 75, 23}, [this] { TagFixbtmClick(); });
  TagDelbtm = button(this, {"TagDelbtm", "削除(&D)", 344, 128, 75, 23}, [this] { TagDelbtmClick(); });
  SetRedbtm = button(this, {"SetRedbtm", "読込み(&R)...", 344, 160, 75, 23}, [this] { SetRedbtmClick(); });
  SetSavebtm = button(this, {"SetSavebtm", "保存(&S)...", 344, 184, 75, 23}, [this] { SetSavebtmClick(); });
  Helpbtm = button(this, {"Helpbtm", "ﾍﾙﾌﾟ", 344, 216, 75, 23}, [this] { HelpbtmClick(); });
  // Enter in a list is the list's own key; no button takes it unless it has the focus.
  for (QPushButton* b : {AllTagOkbtm, AllTagCanbtm, TagAddbtm, TagFixbtm, TagDelbtm, SetRedbtm,
                         SetSavebtm, Helpbtm})
    b->setAutoDefault(false);

  wireList(TagPageList, EditList::Pages);
  wireList(AllTagList, EditList::Tags);
  // A tag can be dropped on a page, a page only among the pages.
  AllTagList->setDropTargets({TagPageList, AllTagList});

  // Both dialogs are borrowed: they must outlive this editor, whose destructor unhooks them again.
  // The callbacks hold `this`, and the pointers lead to a member of it.
  pageName_.editor = &editor_;
  pageName_.OnEntered = [this] { showLists(); };
  tag_.editor = &editor_;
  tag_.OnEntered = [this] { showLists(); };

  editor_.fill();
  showLists();
}

// Without this the dialogs would keep a pointer to a destroyed editor and callbacks into a
// destroyed form.
TTagEditForm::~TTagEditForm() {
  pageName_.editor = nullptr;
  pageName_.OnEntered = nullptr;
  tag_.editor = nullptr;
  tag_.OnEntered = nullptr;
}

void TTagEditForm::wireList(support::DragListBox* list, EditList which) {
  const QByteArray name = list->objectName().toLatin1();
  // The properties merely name the handlers: for TagPageList, OnClick becomes "TagPageListClick".
  // The calls themselves are made by the connections below and by eventFilter().
  for (const char* event : {"Enter", "Click", "DblClick", "KeyDown", "StartDrag", "DragOver", "DragDrop"})
    list->setProperty((QByteArray("On") + event).constData(), name + event);
  list->installEventFilter(this);
  auto click = platform::guard([this, which] {
    which == EditList::Pages ? TagPageListClick() : AllTagListClick();
  });
  // A selection moved by mouse or keyboard comes through the first signal; pressing the row
  // already selected changes no selection and comes through the second, which still makes this
  // list the active one.
  connect(list, &QListWidget::itemSelectionChanged, this, click);
  connect(list, &QListWidget::pressed, this, [click](const QModelIndex&) mutable { click(); });
  list->OnDblClick = [this] { platform::guarded([this] { TagFixbtmClick(); }); };
  list->OnKeyDown = [this, which](int key) {
    // Stays false when the handler is cut short by an exception, so the key then counts as unused.
    bool used = false;
    platform::guarded([&] { used = ListKeyDown(which, key); });
    return used;
  };
  list->OnStartDrag = [this, which] { platform::guarded([&] { editor_.startDrag(which); }); };
  // The editor follows the drag at each move, and the redraw shows at once what it changed. Its
  // answer tells the list whether a drop is accepted here.
  list->OnDragOver = [this, which](support::DragListBox* source, int y) {
    bool accepted = false;
    platform::guarded([&] {
      accepted = which == EditList::Pages ? editor_.dragOverPages(listOf(source), y)
                                          : editor_.dragOverTags(listOf(source), y);
      showLists();
    });
    return accepted;
  };
  list->OnDragDrop = [this, which](support::DragListBox* source) {
    platform::guarded([&] {
      if (which == EditList::Pages)
        warn(editor_.dropOnPages(listOf(source)));
      else
        editor_.dropOnTags();
      showLists();
    });
  };
}

// Whatever is not the page list counts as the tag list, so a drag source must be one of these two.
EditList TTagEditForm::listOf(support::DragListBox* list) const {
  return list == TagPageList ? EditList::Pages : EditList::Tags;
}

bool TTagEditForm::eventFilter(QObject* watched, QEvent* e) {
  // Entering a list is the user's move into it; the window coming back to the front
  // after a dialog gives the focus back without entering anything.
  if (e->type() == QEvent::FocusIn) {
    Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      if (watched == TagPageList) platform::guarded([this] { TagPageListEnter(); });
      if (watched == AllTagList) platform::guarded([this] { AllTagListEnter(); });
    }
  }
  return QDialog::eventFilter(watched, e);
}

// The one place that brings the widgets into line with the editor; to be called after whatever
// changes it. Modify and Delete share one condition.
void TTagEditForm::showLists() {
  TagPageList->showRows(editor_.pageNames(), editor_.pageSelected());
  AllTagList->showRows(editor_.tagNames(), editor_.tagSelected());
  TagFixbtm->setEnabled(editor_.fixEnabled());
  TagDelbtm->setEnabled(editor_.fixEnabled());
}

void TTagEditForm::warn(EditRefusal refusal) {
  // None is silent, so callers can pass a result on untested.
  if (refusal == EditRefusal::None) return;
  support::MessageBoxOver(context_.mainWindow, EditRefusalMessage(refusal), support::mtWarning,
                          support::mbOK);
}

void TTagEditForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  platform::guarded([this] { FormShow(); });
}

void TTagEditForm::FormShow() {
  TagPageList->setFocus();
  // Called directly: while the window is still opening, the focus may arrive with the
  // window-activation reason, which eventFilter() ignores.
  TagPageListEnter();
}

void TTagEditForm::TagPageListEnter() {
  editor_.enterPageList();
  showLists();
}

void TTagEditForm::TagPageListClick() {
  QList<QListWidgetItem*> chosen = TagPageList->selectedItems();
  // Without a selected row the editor gets -1. The choice goes in before TagPageListEnter(), whose
  // redraw shows it.
  editor_.selectPage(chosen.isEmpty() ? -1 : TagPageList->row(chosen.front()));
  TagPageListEnter();
}

void TTagEditForm::AllTagListEnter() {
  editor_.enterTagList();
  showLists();
}

void TTagEditForm::AllTagListClick() {
  QList<QListWidgetItem*> chosen = AllTagList->selectedItems();
  editor_.selectTag(chosen.isEmpty() ? -1 : AllTagList->row(chosen.front()));
  AllTagListEnter();
}

// Returns whether the key was used up; false leaves it to the list.
bool TTagEditForm::ListKeyDown(EditList list, int key) {
  switch (editor_.keyDown(list, key)) {
    case TagSetEditor::KeyAction::None: return false;
    case TagSetEditor::KeyAction::FocusTags:
      AllTagList->setFocus(Qt::TabFocusReason);
      AllTagListEnter();
      return true;
    case TagSetEditor::KeyAction::Fix: TagFixbtmClick(); return true;
    case TagSetEditor::KeyAction::Delete: TagDelbtmClick(); return true;
  }
  return false;
}

void TTagEditForm::TagAddbtmClick() {
  // The editor picks the dialog from its state: a refusal is shown first, and with no dialog named
  // just the redraw follows.
  TagSetEditor::Begin begin = editor_.beginAdd();
  warn(begin.refusal);
  if (begin.dialog == TagSetEditor::Dialog::PageName) {
    pageName_.PageNameEdit->clear();
    platform::modal().showModal(pageName_);
    TagPageList->setFocus();
  } else if (begin.dialog == TagSetEditor::Dialog::Tag) {
    // clear() builds the attribute list on the editor's EditTag, so it has to follow beginAdd().
    tag_.clear();
    platform::modal().showModal(tag_);
    AllTagList->setFocus();
  }
  showLists();
}

void TTagEditForm::TagFixbtmClick() {
  // Comes first: editPage() and the EditTag that fill() reads belong to the modification begun
  // here.
  TagSetEditor::Dialog dialog = editor_.beginFix();
  if (dialog == TagSetEditor::Dialog::PageName) {
    pageName_.PageNameEdit->setText(
        platform::toQString(set_.TagPages[editor_.editPage()].Name));
    platform::modal().showModal(pageName_);
    TagPageList->setFocus();
  } else if (dialog == TagSetEditor::Dialog::Tag) {
    tag_.fill();
    platform::modal().showModal(tag_);
    AllTagList->setFocus();
  }
  showLists();
}

void TTagEditForm::TagDelbtmClick() {
  // Noted before the deletion and its message, so that the focus returns to the list the user was
  // in.
  EditList list = editor_.activeList();
  warn(editor_.deleteSelected());
  showLists();
  (list == EditList::Pages ? TagPageList : AllTagList)->setFocus();
}

void TTagEditForm::AllTagOkbtmClick() {
  // Not empty once another tag file was read here. That file then becomes the program's tag file
  // before the write below, which would otherwise go to the previous one.
  if (!editor_.ReadFileName.empty()) {
    *context_.tagFile = editor_.ReadFileName;
    if (context_.saveSettings) context_.saveSettings();
  }
  // A write that fails throws: the editor stays open and the error is shown.
  WriteTagFile(set_, context_.programFolder, *context_.tagFile);
  accept();
}

void TTagEditForm::AllTagCanbtmClick() { reject(); }

void TTagEditForm::SetRedbtmClick() {
  platform::FileDialogRequest r;
  r.parent = this;
  r.folder = platform::toQString(context_.programFolder);
  r.filters = platform::nameFilters(kTagFileFilter);
  platform::FileDialogResult answer = platform::modal().openFiles(r);
  std::string path;
  if (!answer.accepted || answer.files.isEmpty() || !platform::chosenFileName(answer.files.front(), path))
    return;
  // Just the file name is kept and later joined to the program folder, so a choice from elsewhere
  // would name another file or none.
  if (!platform::sameTextIgnoringCase(platform::folderPart(path), context_.programFolder)) {
    support::MessageBoxOver(context_.mainWindow,
                            sj("\r\nTagﾌｧｲﾙは、") + context_.programName + sj("と同じパスに置いてください"),
                            support::mtError, support::mbOK);
    return;
  }
  std::string name = platform::fileNamePart(path);
  // A file that is no tag file does not become the one OK writes to.
  if (ReadTagFile(set_, context_.programFolder, name))
    editor_.ReadFileName = name;
  else
    support::MessageBoxOver(context_.mainWindow, NotATagFileMessage(), support::mtError, support::mbOK);
  // Done after a failed read too, so that rows and selection fit whatever the set now holds.
  editor_.fill();
  showLists();
  TagPageList->setFocus();
}

void TTagEditForm::SetSavebtmClick() {
  platform::FileDialogRequest r;
  r.parent = this;
  r.folder = platform::toQString(context_.programFolder);
  r.fileName = QStringLiteral("*.tag");
  r.filters = platform::nameFilters(kTagFileFilter);
  r.overwritePrompt = true;
  platform::FileDialogResult answer = platform::modal().saveFile(r);
  std::string path;
  if (!answer.accepted || answer.files.isEmpty() || !platform::chosenFileName(answer.files.front(), path))
    return;
  std::string name = platform::fileNamePart(path);
  // The set always goes into the program folder. The dialog asked about overwriting the
  // file it showed; a file of that name in the program folder is asked about here.
  bool elsewhere = !platform::sameTextIgnoringCase(platform::folderPart(path), context_.programFolder);
  // Tested in this order, the question appears only for a file picked elsewhere whose name exists
  // in the program folder; an answer other than Yes writes nothing.
  if (elsewhere && platform::fileExists(context_.programFolder + name) &&
      support::MessageBoxOver(context_.mainWindow,
                              sj("\r\n") + context_.programFolder + name +
                                  sj(" はすでにあります。\r\n上書きしますか？"),
                              support::mtConfirmation, support::mbYesNo) != platform::AnswerYes)
    return;
  // This saves a copy: neither the current tag file nor ReadFileName changes, so OK still writes
  // where it would have before.
  WriteTagFile(set_, context_.programFolder, name);
}

void TTagEditForm::HelpbtmClick() { platform::showHelp(context_.helpFile, platform::HelpContext,
                                                   platform::helpTopic("TagEditForm")); }

}  // namespace tags
