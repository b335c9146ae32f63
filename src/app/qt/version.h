#pragma once
// The About dialog: the program's icon, name line and version, and an OK button.
#include <QDialog>

class QLabel;
class QPushButton;

namespace app {

class TVersionForm : public QDialog {
  Q_OBJECT
 public:
  explicit TVersionForm(QWidget* parent = nullptr);

  QLabel* Image1;
  QLabel* AppNamelab;
  QLabel* Verlab;
  QPushButton* Button1;

 public slots:
  void Button1Click();
};

}  // namespace app
