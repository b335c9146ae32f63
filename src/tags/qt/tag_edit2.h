#pragma once
// The tag dialog TTagEditForm2, which edits one tag of the tag set editor, and the
// attribute dialog TTagEditForm3, which edits one attribute definition of that tag.
#include <QDialog>

#include <functional>
#include <memory>
#include <string>

#include "tags/tag_definition.h"
#include "tags/tag_set_editor.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace support {
class DragListBox;
}

namespace tags {

// What the tag set editor's dialogs need of the program.
struct TagEditContext {
  QWidget* mainWindow = nullptr;  // parents the dialogs and their messages
  std::string programFolder;      // with a trailing separator
  std::string helpFile;
  // The program as the message that refuses a tag file from elsewhere names it.
  std::string programName;
  std::string* tagFile = nullptr;       // the setting TagFile
  std::function<void()> saveSettings;   // writes all settings
};

class TTagEditForm3 : public QDialog {
  Q_OBJECT
 public:
  explicit TTagEditForm3(const TagEditContext& context);

  // The list the definition goes into, set by the tag dialog before it shows this one;
  // told when OK has put a definition in.
  AttributeList* list = nullptr;
  std::function<void()> OnEntered;

  QLabel* Label1;
  QLineEdit* TagColFmtEdit;
  QLabel* Label2;
  QComboBox* TagColKindCB;
  QLabel* Label7;
  QComboBox* TagColKugiCB;
  QLabel* Label3;
  QLineEdit* TagColHintEdit;
  QLabel* ListLabel;
  QPlainTextEdit* ListREdit;
  QPushButton* TagColOkbtm;
  QPushButton* TagColCanbtm;
  QPushButton* Helpbtm;

  // Empty for adding, or filled from a definition to modify.
  void clear();
  void fill(const TTagOpt& opt);

  void FormShow();
  void TagColKindCBChange();
  void TagColOkbtmClick();
  void TagColCanbtmClick();
  void HelpbtmClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  const TagEditContext& context_;
};

class TTagEditForm2 : public QDialog {
  Q_OBJECT
 public:
  TTagEditForm2(const TagEditContext& context, TTagEditForm3& attribute);
  ~TTagEditForm2() override;

  // The editor whose EditTag this dialog edits, set by the tag set editor; told when
  // OK has stored the tag.
  TagSetEditor* editor = nullptr;
  std::function<void()> OnEntered;

  QLabel* Label1;
  QLineEdit* TagNameEdit;
  QLabel* Label2;
  QComboBox* TagKindCom;
  QLabel* Definelab;
  QLineEdit* TagDefineEdit;
  QLabel* Label4;
  QComboBox* TagShowCom;
  QLabel* Label5;
  QToolButton* Viewbtm;
  QPushButton* Button1;
  QLabel* Label6;
  QLineEdit* HintEdit;
  QLabel* Label3;
  QPlainTextEdit* TagFormatEdit;
  QGroupBox* OptGBox;
  support::DragListBox* TagColList;
  QPushButton* TagColAddbtm;
  QPushButton* TagColfixbrm;
  QPushButton* TagColDelbtm;
  QPushButton* TagOkbtm;
  QPushButton* TagCanbtm;
  QPushButton* Helpbtm;
  QLineEdit* HelpNoEdit;

  // Cleared for adding a tag, or filled from EditTag to modify one.
  void clear();
  void fill();
  // The picture chosen in this showing; empty at each showing.
  const std::string& NewImageName() const { return newImageName_; }

  void FormShow();
  void TagKindComChange();
  void Button1Click();
  void TagColListClick();
  bool TagColListKeyDown(int key);
  void TagColAddbtmClick();
  void TagColfixbrmClick();
  void TagColDelbtmClick();
  void TagOkbtmClick();
  void TagCanbtmClick();
  void HelpbtmClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  std::string imageFolder() const;
  void showPicture(const std::string& name);
  // The attribute list and its buttons as the list now is.
  void showAttributes();

  const TagEditContext& context_;
  TTagEditForm3& attribute_;
  std::unique_ptr<AttributeList> attributes_;
  std::string newImageName_;
};

}  // namespace tags
