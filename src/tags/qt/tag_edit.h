#pragma once
// The tag set editor TTagEditForm, in which the user arranges the pages and tags of the
// tag set, reads another tag file and saves the set, and the page name dialog
// TTagEditForm1. The tags themselves are edited in the dialogs of tag_edit2.h.
#include <QDialog>

#include <functional>

#include "tags/qt/tag_edit2.h"
#include "tags/tag_set_editor.h"

namespace support {
class DragListBox;
}

namespace tags {

class TTagEditForm1 : public QDialog {
  Q_OBJECT
 public:
  explicit TTagEditForm1(const TagEditContext& context);

  // The editor whose page is named, set by the tag set editor; told when OK has named it.
  TagSetEditor* editor = nullptr;
  std::function<void()> OnEntered;

  QLabel* Label1;
  QLineEdit* PageNameEdit;
  QPushButton* TagOkbtm;
  QPushButton* TagCanbtm;

  void FormShow();
  void TagOkbtmClick();
  void TagCanbtmClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  const TagEditContext& context_;
};

class TTagEditForm : public QDialog {
  Q_OBJECT
 public:
  // `set` is the set edited, in place; what OK and save write.
  TTagEditForm(const TagEditContext& context, TTagSet& set, TTagEditForm1& pageName,
               TTagEditForm2& tag);
  ~TTagEditForm() override;

  TagSetEditor& editor() { return editor_; }

  QLabel* Label2;
  support::DragListBox* TagPageList;
  QLabel* Label1;
  support::DragListBox* AllTagList;
  QPushButton* AllTagOkbtm;
  QPushButton* AllTagCanbtm;
  QPushButton* TagAddbtm;
  QPushButton* TagFixbtm;
  QPushButton* TagDelbtm;
  QPushButton* SetRedbtm;
  QPushButton* SetSavebtm;
  QPushButton* Helpbtm;

  void FormShow();
  void TagPageListEnter();
  void TagPageListClick();
  void AllTagListEnter();
  void AllTagListClick();
  bool ListKeyDown(EditList list, int key);
  void TagAddbtmClick();
  void TagFixbtmClick();
  void TagDelbtmClick();
  void AllTagOkbtmClick();
  void AllTagCanbtmClick();
  void SetRedbtmClick();
  void SetSavebtmClick();
  void HelpbtmClick();

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // Both lists and the buttons as the editor now has them.
  void showLists();
  void warn(EditRefusal refusal);
  EditList listOf(support::DragListBox* list) const;
  void wireList(support::DragListBox* list, EditList which);

  const TagEditContext& context_;
  TTagSet& set_;
  TagSetEditor editor_;
  TTagEditForm1& pageName_;
  TTagEditForm2& tag_;
};

}  // namespace tags
