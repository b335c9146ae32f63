#pragma once
// The modeless find and replace dialogs of the main window. They only collect what to
// look for and report which button was pressed; the searching is the window's.
#include <QDialog>

#include <functional>

#include "editor/editing_commands.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace editor {

class TFindDialog : public QDialog {
  Q_OBJECT
 public:
  // `withReplace` gives the replace dialog: the replacement field and the replace and
  // replace-all buttons besides find.
  explicit TFindDialog(QWidget* parent, bool withReplace);

  QLabel* FindLabel;
  QLineEdit* FindEdit;
  QLabel* ReplaceLabel = nullptr;
  QLineEdit* ReplaceEdit = nullptr;
  QCheckBox* WholeWordCheck;
  QCheckBox* MatchCaseCheck;
  QPushButton* FindNextbtn;
  QPushButton* Replacebtn = nullptr;
  QPushButton* ReplaceAllbtn = nullptr;
  QPushButton* Cancelbtn;
  QPushButton* Helpbtn;

  // The handlers the window sets: find pressed, replace or replace all pressed (which
  // of the two: ReplaceAll()), help pressed.
  std::function<void()> OnFind, OnReplace, OnHelp;

  // The find text, the replacement and the two boxes, in Shift_JIS.
  FindRequest request() const;
  // Whether the button that ran OnReplace was replace all.
  bool ReplaceAll() const { return replaceAll_; }
  void CloseDialog() { hide(); }

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void replacePressed(bool all);
  bool replaceAll_ = false;
};

}  // namespace editor
