#pragma once
// The key assignment dialog: the commands of the main menu on the left, the keys that can
// be given to the chosen one on the right, with the modifiers below them. OK writes the
// assignments to the live key file; another key file can be read from the program
// folder or saved anywhere.
#include <QDialog>
#include <QListWidget>

#include <functional>
#include <string>
#include <vector>

#include "custom/key_assignment.h"

class QCheckBox;
class QLabel;
class QMenuBar;
class QPushButton;

namespace custom {

// The commands of a menu bar as the command list reads them.
std::vector<MenuNode> menuNodes(const QMenuBar* bar);

// A list box whose click is the user's choice of a row: a press of the mouse (on the
// row already chosen too), the arrow keys, or a selection made by assistive technology.
// Rows set by the program are no click.
class ListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit ListBox(QWidget* parent);

  int ItemIndex() const;  // -1 when no row is chosen
  void setItemIndex(int row);
  void setRows(const QStringList& rows);

 signals:
  void click();

 protected:
  void mousePressEvent(QMouseEvent* e) override;

 private:
  bool quiet_ = false;
  int pressedOn_ = -1;
};

// What the dialog works with from the program.
struct KeyFormContext {
  const QMenuBar* mainMenu;
  std::string programFolder;  // Shift_JIS, with its trailing separator
  std::string helpFile;
  std::string* keyFile;                 // the setting KeyFile, a bare name
  std::function<void()> writeSettings;  // saves every setting
};

class TKeyForm : public QDialog {
  Q_OBJECT
 public:
  // `mainWindow` parents the form and its messages. Creating the form runs FormCreate.
  TKeyForm(KeyFormContext context, QWidget* mainWindow);

  QLabel *Label2, *Label1;
  ListBox *BehaveListBox, *KeyListbox;
  QCheckBox *ShiftKeyCbox, *CtrlKeyCbox, *AltKeyCbox;
  QPushButton *KeyOkbtm, *KeyCanbtm, *KeyRedbtm, *KeySavebtm, *Helpbtm;

  // The dialog's state: the commands with their shortcut texts, the position of the
  // command being edited (-1 for none), and the key file read during this opening.
  KeyAssignments assignments;
  int CurrentBehaviour = -1;
  std::string PendingKeyFile;

  void FormCreate();
  void FormClose();
  // Fills KeyListbox with "(なし)" and the keys for these modifiers (the bits of
  // platform/shortcut_keys.h), sets the three boxes to them and chooses row 0.
  void FillKeyList(unsigned modifiers);
  void BehaveListBoxClick();
  void KeyListboxClick();
  void ShiftKeyCboxClick();
  void KeyOkbtmClick();
  void KeyCanbtmClick();
  void KeyRedbtmClick();
  void KeySavebtmClick();
  void HelpbtmClick();

  void done(int result) override;

 private:
  std::string liveKeyFile() const;  // OS path

  KeyFormContext context_;
  QWidget* mainWindow_;
};

}  // namespace custom
