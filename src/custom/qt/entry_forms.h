#pragma once
// The two dialogs that edit a list of named entries, shared by the external tools and
// the templates: the list dialog (the list and its OK, Cancel, Add, Modify, Delete and
// Help buttons) and the entry dialog (a title, a path with its browse button, OK and
// Cancel). Each pair is made from a look: its names, captions, sizes and messages.
#include <QDialog>
#include <QListWidget>

#include <functional>
#include <memory>
#include <string>

#include "custom/entry_list.h"
#include "support/qt/form_parts.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace custom {

using support::ControlLook;

// The parts the program's forms are made of (support/qt/form_parts.h).
using support::button;
using support::label;
using support::lineEdit;
using support::place;
using support::setUpForm;

struct EntryFormLook {
  const char* name;     // the form's objectName
  const char* caption;  // UTF-8
  int width, height;    // client area
  ControlLook titleLabel, titleEdit, pathLabel, pathEdit, browse, ok, cancel;
  const char* emptyPathWarning;  // UTF-8, without the leading line break
  const char* missingPathWarning;
  // The browse dialog: its filter ("label|patterns|...") and whether it shows
  // executable files only. It starts with no file name.
  const char* openFilter;
  bool executablesOnly;
};

struct ListFormLook {
  EntryKind kind;
  const char* name;
  const char* caption;
  int width, height;
  ControlLook label, list, ok, cancel, add, modify, remove, help;
  int helpTopic;
  bool focusListOnShow;  // one of the two forms gives its list the focus on showing
};

using EntryListBox = support::DragListBox;

class EntryForm : public QDialog {
  Q_OBJECT
 public:
  // `mainWindow` parents the form and its messages.
  EntryForm(const EntryFormLook& look, QWidget* mainWindow);

  // The list being edited, set by the list dialog before it shows this one; told when
  // OK has put an entry in.
  EntryListEditor* lists = nullptr;
  std::function<void()> OnEntered;

  QLabel* titleLabel;
  QLineEdit* titleEdit;
  QLabel* pathLabel;
  QLineEdit* pathEdit;
  QPushButton* browseButton;
  QPushButton* okButton;
  QPushButton* cancelButton;

  void FormShow();
  void RefbtmClick();
  void OkbtmClick();
  void CancelbtmClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  const EntryFormLook& look_;
  QWidget* mainWindow_;
};

class EntryListForm : public QDialog {
  Q_OBJECT
 public:
  EntryListForm(const ListFormLook& look, EntryForm& entry, QWidget* mainWindow);
  ~EntryListForm() override;

  // The lists to edit; `capacity` is the most entries the store keeps.
  void setLists(std::vector<std::string> titles, std::vector<std::string> paths, int capacity);
  EntryListEditor& lists() { return *lists_; }
  // Run by OK before the dialog closes: the lists are stored.
  std::function<void(const EntryListEditor&)> OnSave;
  // The help file that Help opens at the form's topic.
  std::string helpFile;

  QLabel* label;
  EntryListBox* list;
  QPushButton *okButton, *cancelButton, *addButton, *modifyButton, *deleteButton, *helpButton;

  // The handlers, by the event.
  void FormShow();
  void ListClick();
  void ListDblClick();
  bool ListKeyDown(int key);
  void ListStartDrag();
  bool ListDragOver(int y);
  void ListDragDrop();
  void OkbtmClick();
  void CancelbtmClick();
  void AddbtmClick();
  void FixbtmClick();
  void DelbtmClick();
  void HelpbtmClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  // The list and the buttons shown as the lists now are.
  void refresh();
  void showSelection();

  const ListFormLook& look_;
  EntryForm& entry_;
  std::unique_ptr<EntryListEditor> lists_;
};

}  // namespace custom
