/*
 * Builds the modeless find window, or with withReplace the replace window, and turns its fields
 * into a FindRequest. The constructor makes the controls, lays them out and then fixes the size.
 * The buttons do no searching themselves: find, replace and help go out through callbacks, each
 * skipped while unset, and request() gives the field contents at the moment it is called. The code
 * counts on the replace controls being null in the find-only window.
 */
#include "editor/qt/find_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/error_report.h"
#include "platform/qt/sjis_line_edit.h"
#include "platform/qt/sjis_qt.h"

namespace editor {
namespace {

using platform::tr8;

// Hands the label back through the reference, for the layout to place. As the label's buddy, the
// edit gets the focus from the caption's & shortcut key; its accessible name is the caption
// without the &.
QLineEdit* field(QWidget* dialog, const char* name, QLabel*& label, const char* caption) {
  auto* edit = new QLineEdit(dialog);
  edit->setObjectName(QLatin1String(name));
  platform::keepShiftJis(edit);
  label = new QLabel(tr8(caption), dialog);
  label->setBuddy(edit);
  edit->setAccessibleName(label->text().remove(QLatin1Char('&')));
  return edit;
}

template <class F>
QPushButton* button(QWidget* dialog, const char* name, const char* caption, F handler) {
  auto* b = new QPushButton(tr8(caption), dialog);
  b->setObjectName(QLatin1String(name));
  // A dialog's push buttons are auto-default otherwise, and the focused one would take Enter from
  // the default button.
  b->setAutoDefault(false);
  QObject::connect(b, &QPushButton::clicked, dialog, platform::guard([handler](bool) { handler(); }));
  return b;
}

QCheckBox* box(QWidget* dialog, const char* name, const char* caption) {
  auto* b = new QCheckBox(tr8(caption), dialog);
  b->setObjectName(QLatin1String(name));
  return b;
}

}  // namespace

TFindDialog::TFindDialog(QWidget* parent, bool withReplace) : QDialog(parent) {
  setObjectName(withReplace ? QStringLiteral("ReplaceDialog1") : QStringLiteral("FindDialog1"));
  setWindowTitle(withReplace ? tr8("置換") : tr8("検索"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(false);
  setSizeGripEnabled(false);

  // The order of creation is also the tab order, so moving these lines changes how Tab goes
  // through the dialog.
  FindEdit = field(this, "FindEdit", FindLabel, "検索する文字列(&N):");
  if (withReplace) ReplaceEdit = field(this, "ReplaceEdit", ReplaceLabel, "置換後の文字列(&P):");
  WholeWordCheck = box(this, "WholeWordCheck", "単語単位で探す(&W)");
  MatchCaseCheck = box(this, "MatchCaseCheck", "大文字と小文字を区別する(&C)");
  FindNextbtn = button(this, "FindNextbtn", "次を検索(&F)", [this] {
    if (OnFind) OnFind();
  });
  FindNextbtn->setDefault(true);
  if (withReplace) {
    Replacebtn = button(this, "Replacebtn", "置換(&R)", [this] { replacePressed(false); });
    ReplaceAllbtn = button(this, "ReplaceAllbtn", "すべて置換(&A)", [this] { replacePressed(true); });
  }
  Cancelbtn = button(this, "Cancelbtn", "キャンセル", [this] { CloseDialog(); });
  Helpbtn = button(this, "Helpbtn", "ヘルプ(&H)", [this] {
    if (OnHelp) OnHelp();
  });

  auto* fields = new QGridLayout;
  fields->addWidget(FindLabel, 0, 0);
  fields->addWidget(FindEdit, 0, 1);
  if (withReplace) {
    fields->addWidget(ReplaceLabel, 1, 0);
    fields->addWidget(ReplaceEdit, 1, 1);
  }
  auto* left = new QVBoxLayout;
  left->addLayout(fields);
  left->addWidget(WholeWordCheck);
  left->addWidget(MatchCaseCheck);
  left->addStretch();
  auto* buttons = new QVBoxLayout;
  // The two replace buttons are null in the find-only window and are passed over.
  for (QPushButton* b : {FindNextbtn, Replacebtn, ReplaceAllbtn, Cancelbtn, Helpbtn})
    if (b) buttons->addWidget(b);
  buttons->addStretch();
  auto* all = new QHBoxLayout(this);
  all->addLayout(left, 1);
  all->addLayout(buttons);
  FindEdit->setMinimumWidth(200);
  // Polished first: the style's margins and the inherited font decide the size, and a
  // size taken before them would change at the first showing, off the centre.
  ensurePolished();
  all->activate();
  setFixedSize(sizeHint());
}

// The texts leave as Shift_JIS, so their sizes count bytes, as findStart adds them. Without a
// replace field the replacement stays empty.
FindRequest TFindDialog::request() const {
  FindRequest r;
  r.text = platform::fromQString(FindEdit->text());
  if (ReplaceEdit) r.replacement = platform::fromQString(ReplaceEdit->text());
  r.matchCase = MatchCaseCheck->isChecked();
  r.wholeWord = WholeWordCheck->isChecked();
  return r;
}

// The window it belongs to takes the keys again, as the dialog hands back to it: without
// a window manager nobody else would give it the focus.
void TFindDialog::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // A spontaneous hide comes from the window system, not from the program, and must not move the
  // focus. The parent may be a child widget, hence its window().
  if (parentWidget() && !event->spontaneous()) parentWidget()->window()->activateWindow();
}

void TFindDialog::replacePressed(bool all) {
  // Set before the call: OnReplace takes no argument, so this member alone tells the two buttons
  // apart.
  replaceAll_ = all;
  if (OnReplace) OnReplace();
}

}  // namespace editor
