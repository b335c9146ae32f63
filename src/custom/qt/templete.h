#pragma once
// The templates dialogs: TempForm, the list of templates, and RegTempForm, the entry
// of one template, its name and file.
#include "custom/qt/entry_forms.h"

namespace custom {

const EntryFormLook& regTempLook();
const ListFormLook& tempLook();

class TRegTempForm : public EntryForm {
 public:
  explicit TRegTempForm(QWidget* mainWindow);
  QLabel* const Label2;
  QLineEdit* const NameEdit;
  QLabel* const Label1;
  QLineEdit* const FileEdit;
  QPushButton* const Refbtm;
  QPushButton* const Okbtm;
  QPushButton* const Cancelbtm;
};

class TTempForm : public EntryListForm {
 public:
  TTempForm(TRegTempForm& entry, QWidget* mainWindow);
  QLabel* const Label1;
  EntryListBox* const TempList;
  QPushButton* const Okbtm;
  QPushButton* const Cancelbtm;
  QPushButton* const Addbtm;
  QPushButton* const Fixbtm;
  QPushButton* const Delbtm;
  QPushButton* const Helpbtm;
};

}  // namespace custom
