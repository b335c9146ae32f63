// The key assignment dialog as the user meets it: its controls, choosing commands and
// keys with the mouse and the keys, the modifier boxes, OK and Cancel, reading and saving
// key files, and its failures.
#include "custom/qt/key.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

#include <filesystem>
#include <memory>

#include "platform/paths.h"
#include "platform/qt/help.h"
#include "platform/qt/modal.h"
#include "platform/qt/sjis_qt.h"
#include "platform/sjis_codec.h"
#include "support_files/list_rows.h"
#include "support_files/permission_checks.h"
#include "support_files/sjis_files.h"

using namespace custom;
using platform::sj;
using qmtest::bytesOf;
using qmtest::clickRow;
using qmtest::put;
using Strings = std::vector<std::string>;

namespace {

std::string home() { return platform::programFolder(); }

// Delivered straight to the widget and handled before the call returns, so neither focus nor an
// event loop is needed.
void press(QWidget* w, int key) {
  QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// Shared by the whole file because recordUrl is a plain function, so a test clears it before it
// clicks Help.
std::vector<QUrl> opened;
bool recordUrl(const QUrl& url) {
  opened.push_back(url);
  return true;
}

class KeyForm : public ::testing::Test {
 protected:
  // Declared first, so it is in place before a dialog opens and outlasts the window below.
  platform::ScopedScriptedModal modal;
  QWidget window;
  // Owned by the window, which deletes it. The dialog builds its command list from this bar.
  QMenuBar* bar = new QMenuBar(&window);
  // The name of the live key file, relative to the program folder. The form gets its address and
  // changes it when OK accepts another file.
  std::string KeyFile = "Default.key";
  // Counts the calls of the form's callback, which is due when OK changes the live key file and
  // not on an ordinary save.
  int settingsWrites = 0;

  // Builds the menu that the expected results rest on. The dialog offers four of its entries, and
  // KeyList uses the same indexes: 0 新規作成, 1 上書き保存, 2 印刷, 3 ftp.
  KeyForm() {
    QMenu* file = bar->addMenu(platform::tr8("ﾌｧｲﾙ(&F)"));
    // The shortcut in brackets and the trailing dots are not part of a command's name: "印刷(&P)..."
    // is listed and saved as "印刷".
    for (const char* c : {"新規作成(&N)", "上書き保存(&S)", "印刷(&P)..."}) file->addAction(platform::tr8(c));
    file->addSeparator();
    // A numbered file entry, which must not turn up among the commands.
    file->addAction(platform::tr8(" &1　/a.html"));
    QMenu* tools = bar->addMenu(platform::tr8("ﾂｰﾙ(&L)"));
    tools->addAction(QStringLiteral("ftp(&F)"));
    // An entry that is likewise absent from the expected command list, although "ftp(&F)" beside
    // it is there.
    tools->addAction(QStringLiteral("A&B"));
    // Empties the key file, so a test begins without the assignments an earlier one wrote.
    put(home() + "Default.key", "");
  }

  // The form reads the key file while it opens, so a test has to write the file before calling
  // this. It is shown without a loop of its own, so the test goes on while it is open.
  std::unique_ptr<TKeyForm> open() {
    auto form = std::make_unique<TKeyForm>(
        KeyFormContext{bar, home(), home() + "Quilmar.hlp", &KeyFile, [this] { ++settingsWrites; }},
        &window);
    form->show();
    return form;
  }
  // The user chooses a command, then a key, by the mouse.
  void assign(TKeyForm& form, const char* command, const char* key) {
    // The command comes first, because choosing it can tick other boxes and refill the key list.
    // The key is then looked up by its text and must be among the rows offered for the boxes as
    // they stand.
    clickRow(form.BehaveListBox, qmtest::rowOf(form.BehaveListBox, sj(command)));
    clickRow(form.KeyListbox, qmtest::rowOf(form.KeyListbox, sj(key)));
  }
  // at() throws when there is no such message, so callers check the count first.
  std::string text(int message) { return platform::fromQString(modal->messages.at(message).text); }
};

}  // namespace

TEST_F(KeyForm, TheControlsAsDesigned) {
  auto form = open();
  EXPECT_EQ(form->objectName(), "KeyForm");
  EXPECT_EQ(form->windowTitle(), platform::tr8("キー割り当て"));
  EXPECT_EQ(form->size(), QSize(468, 253));
  EXPECT_EQ(form->font().family(), platform::tr8("ＭＳ Ｐゴシック"));
  EXPECT_EQ(form->font().pixelSize(), 13);
  EXPECT_EQ(form->KeyOkbtm->font().pixelSize(), 12);
  const struct {
    QWidget* control;
    const char* name;
    QRect where;  // an empty size: as large as the caption
    const char* caption;
  } controls[] = {
      {form->Label2, "Label2", {16, 8, 0, 0}, "動作(&M)"},
      {form->BehaveListBox, "BehaveListBox", {16, 24, 177, 217}, nullptr},
      {form->Label1, "Label1", {208, 8, 0, 0}, "キー(&K)"},
      {form->KeyListbox, "KeyListbox", {208, 24, 161, 161}, nullptr},
      {form->ShiftKeyCbox, "ShiftKeyCbox", {216, 192, 0, 0}, "Shift(&S)"},
      {form->CtrlKeyCbox, "CtrlKeyCbox", {304, 192, 0, 0}, "Ctrl(&C)"},
      {form->AltKeyCbox, "AltKeyCbox", {216, 216, 0, 0}, "Alt(&A)"},
      {form->KeyOkbtm, "KeyOkbtm", {384, 24, 0, 0}, "OK"},
      {form->KeyCanbtm, "KeyCanbtm", {384, 48, 0, 0}, "ｷｬﾝｾﾙ"},
      {form->KeyRedbtm, "KeyRedbtm", {384, 80, 0, 0}, "読込み(&R)..."},
      {form->KeySavebtm, "KeySavebtm", {384, 104, 0, 0}, "保存(&S)..."},
      {form->Helpbtm, "Helpbtm", {384, 136, 0, 0}, "ﾍﾙﾌﾟ"},
  };
  for (const auto& c : controls) {
    EXPECT_EQ(c.control->objectName(), c.name);
    EXPECT_EQ(c.control->pos(), c.where.topLeft()) << c.name;
    // A size of 0 by 0 counts as empty in Qt, so controls sized by their caption are checked for
    // position alone.
    if (!c.where.size().isEmpty()) EXPECT_EQ(c.control->size(), c.where.size()) << c.name;
    QString caption = c.control->property("text").toString();
    if (c.caption) EXPECT_EQ(caption, platform::tr8(c.caption)) << c.name;
    // right() is the last pixel inside a rectangle, so 467 is the limit in a form 468 wide. It
    // catches a caption-sized control that grows past the edge.
    EXPECT_LE(c.control->geometry().right(), 467) << c.name;
  }
  EXPECT_EQ(form->KeyOkbtm->property("OnClick").toByteArray(), "KeyOkbtmClick");
  // The Alt box names the Shift box's handler, so a change to that handler reaches this box as
  // well.
  EXPECT_EQ(form->AltKeyCbox->property("OnClick").toByteArray(), "ShiftKeyCboxClick");

  // The commands of the menu, and the keys without modifiers; nothing chosen.
  EXPECT_EQ(qmtest::rowsOf(form->BehaveListBox), (Strings{sj("新規作成"), sj("上書き保存"), sj("印刷"), "ftp"}));
  // Without a modifier the list offers "(なし)" and the twelve function keys, 13 rows. Row n is
  // therefore Fn, which later tests use when they click by number.
  Strings keys{sj("(なし)")};
  for (int f = 1; f <= 12; ++f) keys.push_back("F" + std::to_string(f));
  EXPECT_EQ(qmtest::rowsOf(form->KeyListbox), keys);
  // An index of -1 means that nothing is chosen, which differs from row 0, "(なし)".
  EXPECT_EQ(form->BehaveListBox->ItemIndex(), -1);
  EXPECT_EQ(form->KeyListbox->ItemIndex(), -1);
  for (QCheckBox* box : {form->ShiftKeyCbox, form->CtrlKeyCbox, form->AltKeyCbox})
    EXPECT_FALSE(box->isChecked());
}

TEST_F(KeyForm, ScreenReadersNameTheListsByTheirLabelsAndTheBoxesByTheirCaptions) {
  auto form = open();
  const struct {
    QWidget* control;
    const char* name;
    QLabel* label;
  } named[] = {
      {form->BehaveListBox, "動作", form->Label2},
      {form->KeyListbox, "キー", form->Label1},
      {form->ShiftKeyCbox, "Shift", nullptr},
      {form->CtrlKeyCbox, "Ctrl", nullptr},
      {form->AltKeyCbox, "Alt", nullptr},
  };
  for (const auto& n : named) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(n.control);
    ASSERT_NE(a, nullptr);
    // The whole shortcut part is dropped from the spoken name: "動作(&M)" is read as "動作" and
    // "Shift(&S)" as "Shift".
    EXPECT_EQ(a->text(QAccessible::Name), platform::tr8(n.name));
    // The boxes carry their own captions, so they have no label to check.
    if (!n.label) continue;
    EXPECT_EQ(n.label->buddy(), n.control);
    // The label tells what it labels; the list's own interface knows no relations.
    bool labelled = false;
    for (const auto& [other, relation] :
         QAccessible::queryAccessibleInterface(n.label)->relations(QAccessible::Labelled))
      labelled |= other->object() == n.control;
    EXPECT_TRUE(labelled) << n.name;
  }
  QAccessibleInterface* keys = QAccessible::queryAccessibleInterface(form->KeyListbox);
  ASSERT_NE(keys->tableInterface(), nullptr);
  // The same 13 rows as on the screen: "(なし)" and F1 to F12.
  EXPECT_EQ(keys->tableInterface()->rowCount(), 13);
}

TEST_F(KeyForm, ACommandGetsAKeyWithTheMouseAndOkWritesTheKeyFile) {
  auto form = open();
  clickRow(form->BehaveListBox, 1);  // 上書き保存, no key yet
  EXPECT_EQ(form->CurrentBehaviour, 1);
  // A command without a key selects "(なし)" and not -1, so the next key click has a command to go
  // to.
  EXPECT_EQ(form->KeyListbox->ItemIndex(), 0) << "(なし)";
  form->CtrlKeyCbox->click();
  // "(なし)" and 75 keys. An ASSERT, because the row looked up below makes sense just when the list
  // was refilled.
  ASSERT_EQ(form->KeyListbox->count(), 76);
  EXPECT_EQ(form->KeyListbox->ItemIndex(), 0);
  clickRow(form->KeyListbox, qmtest::rowOf(form->KeyListbox, "Ctrl+S"));
  EXPECT_EQ(form->assignments.KeyList[1], "Ctrl+S");
  form->KeyOkbtm->click();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  // The value is the key's code plus 16384 for Ctrl: 16384 + 83 for S gives 16467. Commands
  // without a key are not written at all.
  EXPECT_EQ(bytesOf(home() + "Default.key"), sj("上書き保存=16467\r\n"));
  // The live file kept its name, so there was no setting to store.
  EXPECT_EQ(settingsWrites, 0);
  EXPECT_EQ(KeyFile, "Default.key");

  // Reopened, the command shows its key among the keys of its modifiers.
  form = open();
  clickRow(form->BehaveListBox, 1);
  // Choosing the command sets the boxes from its key, and the list is refilled to match before the
  // row is found.
  EXPECT_TRUE(form->CtrlKeyCbox->isChecked());
  EXPECT_FALSE(form->ShiftKeyCbox->isChecked());
  EXPECT_EQ(form->KeyListbox->count(), 76);
  EXPECT_EQ(form->KeyListbox->currentItem()->text(), "Ctrl+S");
  clickRow(form->BehaveListBox, 0);  // 新規作成, no key: the list stays as it is
  EXPECT_EQ(form->KeyListbox->count(), 76);
  EXPECT_TRUE(form->CtrlKeyCbox->isChecked());
  EXPECT_EQ(form->KeyListbox->ItemIndex(), 0);
}

TEST_F(KeyForm, TheArrowKeysChooseAsTheMouseDoes) {
  auto form = open();
  form->BehaveListBox->setFocus();
  press(form->BehaveListBox, Qt::Key_Down);
  press(form->BehaveListBox, Qt::Key_Down);
  // Compared with the list's own index and not with a fixed row, so the test does not depend on
  // where the first Down lands when nothing was chosen.
  EXPECT_EQ(form->CurrentBehaviour, form->BehaveListBox->ItemIndex());
  ASSERT_GE(form->CurrentBehaviour, 0);
  int command = form->CurrentBehaviour;
  // Ticking a box refills the list and puts the choice back on "(なし)", row 0. The Down key below
  // therefore reaches row 1, Shift+A.
  form->ShiftKeyCbox->click();
  EXPECT_EQ(form->KeyListbox->count(), 76);
  EXPECT_EQ(form->KeyListbox->item(0)->text(), platform::tr8("(なし)"));
  EXPECT_EQ(form->KeyListbox->item(75)->text(), "Shift+Del");
  press(form->KeyListbox, Qt::Key_Down);
  EXPECT_EQ(form->assignments.KeyList[command], "Shift+A");
  // Each step of the selection assigns at once, so the key under End replaces Shift+A without any
  // confirmation.
  press(form->KeyListbox, Qt::Key_End);
  EXPECT_EQ(form->assignments.KeyList[command], "Shift+Del");
}

TEST_F(KeyForm, ChoosingAKeyChangesOnlyTheCommandChosen) {
  // 16467 is Ctrl+S, so the command at index 1 starts with a key.
  put(home() + "Default.key", sj("上書き保存=16467\r\n"));
  auto form = open();
  // A key clicked before any command is chosen changes nothing.
  clickRow(form->KeyListbox, 5);
  // With no command chosen there is no entry of KeyList to write to, and the index must stay -1.
  EXPECT_EQ(form->CurrentBehaviour, -1);
  EXPECT_EQ(form->assignments.KeyList, (Strings{"", "Ctrl+S", "", ""}));

  // The boxes change the list, not the assignment.
  clickRow(form->BehaveListBox, 1);
  // Choosing the command had ticked Ctrl, so this click clears it. Ctrl+S is not among the 13 keys
  // without modifiers, and the list falls back to "(なし)" although the command still has its key.
  form->CtrlKeyCbox->click();
  EXPECT_FALSE(form->CtrlKeyCbox->isChecked());
  EXPECT_EQ(form->KeyListbox->count(), 13);
  EXPECT_EQ(form->KeyListbox->ItemIndex(), 0);
  EXPECT_EQ(form->assignments.KeyList[1], "Ctrl+S");
  // "(なし)", chosen already, clicked: the command loses its key.
  clickRow(form->KeyListbox, 0);
  // Row 0 was already selected, so a handler that waited for the selection to change would miss
  // this click and the key could not be removed.
  EXPECT_EQ(form->assignments.KeyList[1], "");
  clickRow(form->KeyListbox, 5);
  // Row 5 is F5, as "(なし)" takes row 0.
  EXPECT_EQ(form->assignments.KeyList[1], "F5");
  form->KeyOkbtm->click();
  // Without a modifier the value is the bare key code, 116 for F5.
  EXPECT_EQ(bytesOf(home() + "Default.key"), sj("上書き保存=116\r\n"));
}

TEST_F(KeyForm, TheKeypadDigitsAreStoredAsTheMainRowOnesAndShownAgain) {
  auto form = open();
  clickRow(form->BehaveListBox, 0);
  form->CtrlKeyCbox->click();
  int keypad0 = qmtest::rowOf(form->KeyListbox, "Ctrl+0");
  // Row 0 is "(なし)" and rows 1 to 26 are the letters, so 27 is the first row after Z.
  EXPECT_EQ(keypad0, 27) << "after the letters: the keypad's row, the only Ctrl+0";
  clickRow(form->KeyListbox, keypad0);
  form->KeyOkbtm->click();
  // 16384 for Ctrl plus 48, the code of 0 in the main row. The keypad's own 0 would have been 96.
  EXPECT_EQ(bytesOf(home() + "Default.key"), sj("新規作成=16432\r\n"));
  form = open();
  clickRow(form->BehaveListBox, 0);
  // The stored code is that of the main row, yet reading it back must find the one Ctrl+0 row
  // again.
  EXPECT_EQ(form->KeyListbox->ItemIndex(), keypad0);

  // A key the lists do not offer leaves "(なし)" chosen among its modifiers' keys.
  put(home() + "Default.key", sj("新規作成=16519\r\n"));  // Ctrl+F24
  form = open();
  clickRow(form->BehaveListBox, 0);
  EXPECT_TRUE(form->CtrlKeyCbox->isChecked());
  EXPECT_EQ(form->KeyListbox->ItemIndex(), 0);
  // Showing "(なし)" for it is not a choice by the user, so the assignment itself stays.
  EXPECT_EQ(form->assignments.KeyList[0], "Ctrl+F24");
}

TEST_F(KeyForm, AfterSavingEveryCommandCanStillBeAssigned) {
  auto form = open();
  assign(*form, "印刷", "F5");
  // Answers are queued before the click, because the file dialog is answered from the queue while
  // the click is being handled.
  modal->fileAnswers.push_back({true, {platform::toQString(home() + "copy.key")}, 1});
  form->KeySavebtm->click();
  ASSERT_EQ(modal->fileDialogs.size(), 1u);
  const platform::FileDialogRequest& r = modal->fileDialogs[0];
  // The dialog starts in the program folder with a pattern in place of a name.
  EXPECT_EQ(platform::fromQString(r.fileName), home() + "*.key");
  EXPECT_EQ(r.filters, QStringList{platform::tr8("keyﾌｧｲﾙ(*.key) (*.key)")});
  EXPECT_TRUE(r.overwritePrompt);
  EXPECT_EQ(bytesOf(home() + "copy.key"), sj("印刷=116\r\n"));
  // Saving writes a copy and leaves the live file as it was; contrast the reading of a file, which
  // OK can make the live one.
  EXPECT_EQ(KeyFile, "Default.key");

  // A command without a key is chosen and assigned as before the save.
  clickRow(form->BehaveListBox, 0);
  // The streamed text is evaluated just when the check fails, that is when a message exists, so
  // text(0) does not throw on an empty list.
  EXPECT_TRUE(modal->messages.empty()) << text(0);
  EXPECT_EQ(form->CurrentBehaviour, 0);
  clickRow(form->KeyListbox, 2);
  EXPECT_EQ(form->assignments.KeyList[0], "F2");
  form->KeySavebtm->click();  // cancelled: nothing written
  form->KeyOkbtm->click();
  // The lines follow the order of the menu and not of assignment: 印刷 got its key first but is
  // written second.
  EXPECT_EQ(bytesOf(home() + "Default.key"), sj("新規作成=113\r\n印刷=116\r\n"));
  EXPECT_EQ(bytesOf(home() + "copy.key"), sj("印刷=116\r\n"));
}

TEST_F(KeyForm, AKeyFileReadFromTheProgramFolderBecomesTheLiveOneOnOk) {
  put(home() + "Default.key", sj("印刷=116\r\n"));
  // "FTP" differs in case from the menu's "ftp" on purpose: the name is to be matched regardless
  // of case.
  put(home() + "b.key", sj("新規作成=16462\r\nFTP=113\r\n"));
  // The cancelled round comes first. It must leave both files and the setting untouched, or the
  // second round would start from something else.
  for (bool ok : {false, true}) {
    auto form = open();
    modal->fileAnswers.push_back({true, {platform::toQString(home() + "b.key")}, 1});
    form->KeyRedbtm->click();
    const platform::FileDialogRequest& r = modal->fileDialogs.back();
    EXPECT_EQ(platform::fromQString(r.folder), home());
    EXPECT_TRUE(r.fileName.isEmpty());
    // Kept as a bare name without the folder, and it stays pending until OK.
    EXPECT_EQ(form->PendingKeyFile, "b.key");
    // The file read replaces the assignments as a whole: 印刷 had F5 from Default.key and has
    // nothing now, as b.key does not mention it.
    EXPECT_EQ(form->assignments.KeyList, (Strings{"Ctrl+N", "", "", "F2"}));
    // The lists on the screen show the new keys at the next choice.
    clickRow(form->BehaveListBox, 0);
    EXPECT_EQ(form->KeyListbox->currentItem()->text(), "Ctrl+N");
    // 印刷 has no key, so choosing it leaves the Ctrl keys of the previous command in the list. That
    // is why Ctrl+P can be found without ticking a box.
    clickRow(form->BehaveListBox, 2);
    clickRow(form->KeyListbox, qmtest::rowOf(form->KeyListbox, "Ctrl+P"));
    (ok ? form->KeyOkbtm : form->KeyCanbtm)->click();
    if (!ok) {
      EXPECT_EQ(form->result(), QDialog::Rejected);
      EXPECT_EQ(KeyFile, "Default.key") << "Cancel";
      EXPECT_EQ(settingsWrites, 0);
      EXPECT_EQ(bytesOf(home() + "Default.key"), sj("印刷=116\r\n"));
    }
  }
  EXPECT_EQ(KeyFile, "b.key");
  // One write for two rounds, made by OK alone.
  EXPECT_EQ(settingsWrites, 1);
  // The assignments go to the file that was read, not to the former live one. "ftp" is written as
  // the menu spells it, and 16464 is 16384 plus 80 for P.
  EXPECT_EQ(bytesOf(home() + "b.key"), sj("新規作成=16462\r\n印刷=16464\r\nftp=113\r\n"));
  EXPECT_EQ(bytesOf(home() + "Default.key"), sj("印刷=116\r\n"));
}

TEST_F(KeyForm, KeyFilesElsewhereAreNotRead) {
  // The file itself is well formed, so its folder is the one reason to refuse it.
  put(home() + "other/b.key", sj("新規作成=16462\r\n"));
  auto form = open();
  assign(*form, "印刷", "F5");
  modal->fileAnswers.push_back({true, {platform::toQString(home() + "other/b.key")}, 1});
  form->KeyRedbtm->click();
  ASSERT_EQ(modal->messages.size(), 1u);
  // The message names the running program's own file, which is the test program here, so the
  // expected text is put together at run time.
  EXPECT_EQ(text(0), sj("\r\nキー定義ファイルは、") +
                         platform::fromQString(QFileInfo(QCoreApplication::applicationFilePath()).fileName()) +
                         sj("と同じパスに置いてください"));
  EXPECT_EQ(modal->messages[0].icon, platform::MessageIcon::Warning);
  EXPECT_EQ(modal->messages[0].parent, &window);
  EXPECT_EQ(form->PendingKeyFile, "");
  // The refusal comes before anything is taken from the file: F5 is still there and Ctrl+N was not
  // read.
  EXPECT_EQ(form->assignments.KeyList, (Strings{"", "", "F5", ""}));
  form->KeyRedbtm->click();  // cancelled
  EXPECT_EQ(modal->messages.size(), 1u);
  form->KeyOkbtm->click();
  EXPECT_EQ(KeyFile, "Default.key");
  // With nothing pending, OK writes to the file that was live from the start.
  EXPECT_EQ(bytesOf(home() + "Default.key"), sj("印刷=116\r\n"));
}

TEST_F(KeyForm, AKeyFileThatFailsToReadIsSaid) {
  // At the opening: a bad value keeps the lines before it.
  put(home() + "Default.key", sj("印刷=116\r\n新規作成=F1\r\nftp=113\r\n"));
  auto form = open();
  ASSERT_EQ(modal->messages.size(), 1u);
  EXPECT_EQ(modal->messages[0].icon, platform::MessageIcon::Error);
  EXPECT_EQ(text(0), sj("'F1' は有効な整数値ではありません"));
  // Reading stops at the value that is not a number. 印刷 before it keeps F5, while ftp after it
  // gets no key although its own line is good.
  EXPECT_EQ(form->assignments.KeyList, (Strings{"", "", "F5", ""}));
  // The failure is reported, but the dialog opens all the same.
  EXPECT_TRUE(form->isVisible());

  // Read with the button: nothing becomes pending.
  put(home() + "b.key", sj("新規作成=16462\r\n\r\n"));
  modal->fileAnswers.push_back({true, {platform::toQString(home() + "b.key")}, 1});
  form->KeyRedbtm->click();
  ASSERT_EQ(modal->messages.size(), 2u);
  EXPECT_EQ(text(1), sj("'' は有効な整数値ではありません")) << "a blank line";
  EXPECT_EQ(form->PendingKeyFile, "");
  // The lines before the blank one have been taken and the earlier F5 is gone, so a failed reading
  // does not bring the old assignments back.
  EXPECT_EQ(form->assignments.KeyList, (Strings{"Ctrl+N", "", "", ""}));

  // A key file that cannot be read at all: the dialog opens without assignments.
  std::filesystem::remove(platform::toOsPath(home() + "Default.key"));
  // A folder under the file's name cannot be read as a file whoever runs the test, which taking
  // away read permission would not ensure for the superuser.
  std::filesystem::create_directory(platform::toOsPath(home() + "Default.key"));
  form = open();
  // The third message in all: two came from the first form, and this one from opening the second.
  ASSERT_EQ(modal->messages.size(), 3u);
  EXPECT_EQ(modal->messages[2].icon, platform::MessageIcon::Error);
  EXPECT_EQ(form->assignments.KeyList, (Strings{"", "", "", ""}));
  // The commands come from the menu, so they are listed even when there is no key file to read.
  EXPECT_EQ(form->BehaveListBox->count(), 4);
}

TEST_F(KeyForm, AKeyFileThatCannotBeWrittenKeepsTheDialogOpen) {
  qmtest::PermissionChecks checks;
  auto form = open();
  assign(*form, "印刷", "F5");
  // Changed after the form has opened: reading still works at this mode, and the failure belongs
  // to OK.
  ASSERT_EQ(::chmod(platform::toOsPath(home() + "Default.key").c_str(), 0444), 0);
  form->KeyOkbtm->click();
  ASSERT_EQ(modal->messages.size(), 1u);
  EXPECT_EQ(modal->messages[0].icon, platform::MessageIcon::Error);
  EXPECT_TRUE(form->isVisible());
  // The failed attempt left the file as the fixture made it, empty.
  EXPECT_EQ(bytesOf(home() + "Default.key"), "");
  // The assignments are still there to be written once the file may be.
  ::chmod(platform::toOsPath(home() + "Default.key").c_str(), 0644);
  // The same form is used again, which shows that the failure did not lose the choice of F5.
  form->KeyOkbtm->click();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(bytesOf(home() + "Default.key"), sj("印刷=116\r\n"));
}

TEST_F(KeyForm, HelpAndTheChoiceOfNoCommand) {
  auto form = open();
  opened.clear();
  auto previous = platform::setUrlOpener(recordUrl);
  form->Helpbtm->click();
  // Put back before the ASSERT, which would leave the test early on failure and keep the recorder
  // for later tests.
  platform::setUrlOpener(previous);
  ASSERT_EQ(opened.size(), 1u);
  // The whole address is compared with the one helpUrl builds for this help file and context 78.
  EXPECT_EQ(opened[0], platform::helpUrl(home() + "Quilmar.hlp", platform::HelpContext, 78));

  // A click that chose no command.
  form->BehaveListBoxClick();
  // The handler was called directly while no row was chosen, a state that clicking a row cannot
  // produce. It reports this and leaves the command at -1.
  ASSERT_EQ(modal->messages.size(), 1u);
  EXPECT_EQ(text(0), sj("該当しません"));
  EXPECT_FALSE(modal->messages[0].left.has_value()) << "the plain box, not the positioned one";
  EXPECT_EQ(form->CurrentBehaviour, -1);
}
