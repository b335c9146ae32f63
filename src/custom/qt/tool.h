#pragma once
// The external tools dialogs: ToolForm, the list of tools, and RegToolForm, the entry
// of one tool, its title and command line.
#include "custom/qt/entry_forms.h"

namespace custom {

const EntryFormLook& regToolLook();
const ListFormLook& toolLook();

class TRegToolForm : public EntryForm {
 public:
  explicit TRegToolForm(QWidget* mainWindow);
  QLabel* const Label2;
  QLineEdit* const ToolTitleEdit;
  QLabel* const Label1;
  QLineEdit* const ToolPathEdit;
  QPushButton* const Refbtm;
  QPushButton* const AllTagOkbtm;
  QPushButton* const AllTagCanbtm;
};

class TToolForm : public EntryListForm {
 public:
  TToolForm(TRegToolForm& entry, QWidget* mainWindow);
  QLabel* const Label1;
  EntryListBox* const AllToolList;
  QPushButton* const AllToolOkbtm;
  QPushButton* const AllToolCanbtm;
  QPushButton* const ToolAddbtm;
  QPushButton* const ToolFixbtm;
  QPushButton* const ToolDelbtm;
  QPushButton* const Helpbtm;
};

}  // namespace custom
