// The tools' and the templates' list and entry dialogs as the user meets them: their
// controls, the mouse and keys in the list, the entry dialog's checks and its browsing.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

#include <functional>
#include <memory>

#include "custom/qt/templete.h"
#include "custom/qt/tool.h"
#include "platform/paths.h"
#include "platform/qt/help.h"
#include "platform/qt/modal.h"
#include "platform/qt/sjis_qt.h"
#include "platform/sjis_codec.h"
#include "support_files/sjis_files.h"

using namespace custom;
using platform::sj;
using Strings = std::vector<std::string>;

namespace {

// File names are appended to this with no separator between, so the folder string has to end in
// one.
std::string home() { return platform::programFolder(); }

// The two configurations: the tools' forms and the templates' forms, with what differs.
struct Config {
  const char* name;
  // Lets a shared test branch where the two kinds differ: the focus when the list is shown, and
  // the filters of the file dialog.
  EntryKind kind;
  std::function<std::unique_ptr<EntryForm>(QWidget*)> makeEntry;
  // The list form is built on the entry form by reference, so the entry form must outlive it.
  std::function<std::unique_ptr<EntryListForm>(EntryForm&, QWidget*)> makeList;
  // Both warnings are written here in UTF-8 and go through sj() before they are compared with the
  // text shown.
  const char* emptyPathWarning;
  const char* missingPathWarning;
  int helpTopic;
};

// One row per kind. The two factories of a row belong together, because makeList casts the entry
// form back to the type that the same row's makeEntry built.
const Config kConfigs[] = {
    {"Tools", EntryKind::Tool,
     [](QWidget* w) { return std::make_unique<TRegToolForm>(w); },
     [](EntryForm& e, QWidget* w) {
       // The static_cast checks nothing at run time. Passing the entry form of the other row would
       // be undefined behaviour rather than a failed test.
       return std::make_unique<TToolForm>(static_cast<TRegToolForm&>(e), w);
     },
     "\r\nプログラムの指定が空白のままです", "\r\n指定したプログラムは存在しません", 76},
    {"Templates", EntryKind::Template,
     [](QWidget* w) { return std::make_unique<TRegTempForm>(w); },
     [](EntryForm& e, QWidget* w) {
       return std::make_unique<TTempForm>(static_cast<TRegTempForm&>(e), w);
     },
     "\r\nファイルのパスが空白のままです", "\r\n指定したファイルが存在しません", 74},
};

// GoogleTest finds this through the argument's type and prints the name for a parameter instead of
// dumping the bytes of the struct.
void PrintTo(const Config& c, std::ostream* os) { *os << c.name; }

// recordUrl is a plain function with no fixture to write to, so the addresses land in this list.
// It outlives a single test, which is why the help test clears it before clicking.
std::vector<QUrl> opened;
bool recordUrl(const QUrl& url) {
  opened.push_back(url);
  return true;
}

class EntryForms : public ::testing::TestWithParam<Config> {
 protected:
  // Declared before the forms, so the scripted answers are in place when they are built and stay
  // until they are gone.
  platform::ScopedScriptedModal modal;
  QWidget window;
  // Members are destroyed in reverse order: the list, then the entry form it refers to, then the
  // window. A form deleted that way leaves its parent's children, so the window does not delete it
  // a second time. Moving window below the forms would break this.
  std::unique_ptr<EntryForm> entry = GetParam().makeEntry(&window);
  std::unique_ptr<EntryListForm> list = GetParam().makeList(*entry, &window);

  // A path the entry may name: a program for a tool, a text file for a template.
  std::string existing(const std::string& name) {
    // The file is made executable for both kinds, so one helper serves the tools, which name
    // programs, and the templates, which name ordinary files.
    std::string path = home() + "files/" + name;
    qmtest::putExecutable(path, "#!/bin/sh\n");
    return path;
  }
  // Titles and paths pair up by position, a with /pa and so on, so a test that moves a row can
  // check that both lists moved alike.
  void withThree() { list->setLists({"a", "b", "c"}, {"/pa", "/pb", "/pc"}, 100); }
  // Gives the titles as Shift_JIS strings, so an expected title outside ASCII has to be wrapped in
  // sj().
  Strings rows() const {
    Strings r;
    for (int i = 0; i < list->list->count(); ++i)
      r.push_back(platform::fromQString(list->list->item(i)->text()));
    return r;
  }
  // Reads the selection and not the current row, since a Qt list can have a current row that is
  // not selected. No selection gives -1.
  int selectedRow() const {
    auto items = list->list->selectedItems();
    return items.isEmpty() ? -1 : list->list->row(items.front());
  }
  // One digit per button in the order add, modify, delete: "100" means that a new entry can be
  // added but there is nothing to modify or delete.
  std::string buttons() const {
    std::string s;
    for (QPushButton* b : {list->addButton, list->modifyButton, list->deleteButton})
      s += b->isEnabled() ? '1' : '0';
    return s;
  }
  // Sends the event to the viewport, where a Qt item view receives its mouse input. Delivery is
  // synchronous, so the effect can be checked on the next line. A move names no button of its own
  // and reports the pressed one in held; a release passes NoButton there, the button being up by
  // then.
  void mouse(QEvent::Type type, int y, Qt::MouseButtons held) {
    QPoint at(30, y);
    QMouseEvent e(type, at, list->list->viewport()->mapToGlobal(at),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(list->list->viewport(), &e);
  }
  // Goes straight to the list, so the test does not depend on which window has the focus.
  void key(int qtKey) {
    QKeyEvent e(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QApplication::sendEvent(list->list, &e);
  }
  // The entry dialog's answer: its fields as shown, then the fields set and OK pressed.
  void answerEntry(std::string* shownTitle, std::string* shownPath, std::string title,
                   std::string path) {
    // The lambda runs later, when the dialog opens. It copies the title and the path, but of
    // shownTitle and shownPath just the pointers, so the caller's strings must still exist then.
    // Clicking the real OK button runs the form's own checks, and the answer is the result they
    // leave.
    modal->formAnswers.push_back([=](QDialog& d) {
      auto& form = static_cast<EntryForm&>(d);
      if (shownTitle) *shownTitle = platform::fromQString(form.titleEdit->text());
      if (shownPath) *shownPath = platform::fromQString(form.pathEdit->text());
      form.titleEdit->setText(platform::toQString(title));
      form.pathEdit->setText(platform::toQString(path));
      form.okButton->click();
      return form.result();
    });
  }
};

// Becomes the last part of the test name, as in EveryTest/Tools, where GoogleTest accepts letters,
// digits and underscores but no spaces.
std::string configName(const ::testing::TestParamInfo<Config>& info) { return info.param.name; }

// Makes one line per control: name, position, size and caption, for example "Refbtm 288,48 57x23
// 参照...". Comparing strings shows a whole form's differences in one failure.
std::string describe(QWidget* w) {
  QRect g = w->geometry();
  std::string d = w->objectName().toStdString() + " " + std::to_string(g.x()) + "," +
                  std::to_string(g.y());
  // A label's size is left out, so the expected lines for labels hold a position and a caption.
  if (!qobject_cast<QLabel*>(w)) d += " " + std::to_string(g.width()) + "x" + std::to_string(g.height());
  // Read as a property because the control classes share no text() method. A list has no such
  // property and an empty field has an empty one; both then add no caption.
  QString caption = w->property("text").toString();
  if (!caption.isEmpty()) d += " " + caption.toStdString();
  return d;
}

std::vector<std::string> describeAll(QDialog& form) {
  std::vector<std::string> d{form.objectName().toStdString() + " " +
                             form.windowTitle().toStdString() + " " +
                             std::to_string(form.width()) + "x" + std::to_string(form.height())};
  // Direct children keep out the inner parts of a list, such as its viewport and scroll bars. The
  // order is that of the parent's children, so the expected lists depend on it too.
  for (QWidget* w : form.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    d.push_back(describe(w));
  return d;
}

}  // namespace

TEST(EntryFormLayout, EveryControlStandsWhereItBelongs) {
  // The window must come first. The forms are its children and live on the stack, so they have to
  // be destroyed before it; otherwise the window would try to delete them.
  QWidget window;
  TRegToolForm regTool(&window);
  TToolForm tool(regTool, &window);
  TRegTempForm regTemp(&window);
  TTempForm temp(regTemp, &window);
  using V = std::vector<std::string>;
  EXPECT_EQ(describeAll(regTool),
            (V{"RegToolForm 外部ﾂｰﾙ登録 369x111", "ToolTitleEdit 72,16 273x21",
               "Label2 8,19 タイトル(&T)", "ToolPathEdit 72,48 209x21", "Label1 8,51 ﾌﾟﾛｸﾞﾗﾑ(&P)",
               "Refbtm 288,48 57x23 参照...", "AllTagOkbtm 112,80 72x23 OK",
               "AllTagCanbtm 192,80 72x23 ｷｬﾝｾﾙ"}));
  EXPECT_EQ(describeAll(tool),
            (V{"ToolForm 外部ﾂｰﾙ編集 315x252", "AllToolList 16,24 201x217",
               "Label1 16,8 外部ﾂｰﾙ(&T)", "AllToolOkbtm 232,24 72x23 OK",
               "AllToolCanbtm 232,48 72x23 ｷｬﾝｾﾙ", "ToolAddbtm 232,80 72x23 追加(&A)...",
               "ToolFixbtm 232,104 72x23 修正(&E)...", "ToolDelbtm 232,128 72x23 削除(&D)",
               "Helpbtm 232,160 73x23 ﾍﾙﾌﾟ"}));
  EXPECT_EQ(describeAll(regTemp),
            (V{"RegTempForm ﾃﾝﾌﾟﾚｰﾄ登録 352x112", "NameEdit 64,16 265x21", "Label2 8,19 名前(&N)",
               "FileEdit 64,48 201x21", "Label1 8,51 ﾊﾟｽ(&P)", "Refbtm 272,48 57x23 参照...",
               "Okbtm 104,80 73x23 OK", "Cancelbtm 184,80 73x23 ｷｬﾝｾﾙ"}));
  EXPECT_EQ(describeAll(temp),
            (V{"TempForm ﾃﾝﾌﾟﾚｰﾄの編集 316x254", "TempList 16,24 201x217",
               "Label1 16,8 ﾃﾝﾌﾟﾚｰﾄ(&T)", "Okbtm 232,24 72x23 OK", "Cancelbtm 232,48 72x23 ｷｬﾝｾﾙ",
               "Addbtm 232,80 72x23 追加(&A)...", "Fixbtm 232,104 72x23 修正(&E)...",
               "Delbtm 232,128 72x23 削除(&D)", "Helpbtm 232,160 73x23 ﾍﾙﾌﾟ"}));
  // The four pointers have different types, so the element type has to be spelled out for the list
  // to be formed.
  for (QDialog* form : std::initializer_list<QDialog*>{&regTool, &tool, &regTemp, &temp}) {
    // Equal minimum and maximum sizes mean that the user cannot resize the form.
    EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "not scaled";
    EXPECT_EQ(form->font().pixelSize(), 12);
    EXPECT_EQ(form->palette().color(QPalette::ButtonText), QColor(Qt::black));
  }
  // The handler names are kept as properties looked up by name. A missing property would read as
  // an empty array and fail the comparison.
  EXPECT_EQ(tool.ToolFixbtm->property("OnClick").toByteArray(), "ToolFixbtmClick");
  EXPECT_EQ(temp.TempList->property("OnDragDrop").toByteArray(), "TempListDragDrop");
}

TEST_P(EntryForms, ScreenReadersReadTheListAndFieldsByTheirLabels) {
  withThree();
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(list->list);
  ASSERT_TRUE(a);
  // The accessible name keeps the shortcut letter and loses just its marker: "外部ﾂｰﾙ(&T)" is read
  // as "外部ﾂｰﾙ(T)". The text is copied first because remove() changes the string in place.
  EXPECT_EQ(a->text(QAccessible::Name), QString(list->label->text()).remove('&'));
  EXPECT_EQ(a->role(), QAccessible::List);
  ASSERT_EQ(a->childCount(), 3);
  EXPECT_EQ(a->child(2)->text(QAccessible::Name), QStringLiteral("c"));
  // The buddy link also lets the label's Alt shortcut move the focus to the list.
  EXPECT_EQ(list->label->buddy(), list->list);
  for (QLineEdit* e : {entry->titleEdit, entry->pathEdit}) {
    QAccessibleInterface* f = QAccessible::queryAccessibleInterface(e);
    QLabel* named = e == entry->titleEdit ? entry->titleLabel : entry->pathLabel;
    EXPECT_EQ(f->text(QAccessible::Name), QString(named->text()).remove('&'));
    EXPECT_EQ(named->buddy(), e);
  }
}

TEST_P(EntryForms, AddingPutsTheEntryInAndModifyingShowsItsFields) {
  list->setLists({}, {}, 100);
  EXPECT_EQ(buttons(), "100");
  std::string ftp = existing("ftp.exe");
  // The marks are replaced when the dialog is answered, so a dialog that never opened cannot pass
  // for one with empty fields.
  std::string shownTitle = "?", shownPath = "?";
  // Text from an earlier use, which the add button has to clear before the dialog appears.
  entry->titleEdit->setText("left over");
  // The title is left empty on purpose: the row then takes the file's name without folder and
  // extension, so files/ftp.exe becomes "ftp".
  answerEntry(&shownTitle, &shownPath, "", ftp);
  list->addButton->click();
  EXPECT_EQ(shownTitle, "");
  EXPECT_EQ(shownPath, "") << "the entry dialog starts empty";
  EXPECT_EQ(rows(), Strings{"ftp"});
  EXPECT_EQ(list->lists().paths(), Strings{ftp});
  // The added row is selected at once, and that is what turns the buttons from "100" to "111".
  EXPECT_EQ(selectedRow(), 0);
  EXPECT_EQ(buttons(), "111");

  // A name outside ASCII takes the existence check through the Shift_JIS path as well.
  std::string other = existing(sj("別.txt"));
  answerEntry(&shownTitle, &shownPath, sj("名前"), other);
  list->modifyButton->click();
  // Modify fills the fields from the selected entry, including the title that was derived from the
  // file name.
  EXPECT_EQ(shownTitle, "ftp");
  EXPECT_EQ(shownPath, ftp);
  // Still one row: modifying replaces the entry where it stands.
  EXPECT_EQ(rows(), Strings{sj("名前")});
  EXPECT_EQ(list->lists().paths(), Strings{other});

  // Cancel in the entry dialog changes nothing.
  modal->formAnswers.push_back([](QDialog& d) {
    auto& form = static_cast<EntryForm&>(d);
    form.pathEdit->setText("/elsewhere");
    form.cancelButton->click();
    return form.result();
  });
  list->addButton->click();
  EXPECT_EQ(rows(), Strings{sj("名前")});
  EXPECT_EQ(modal->unscripted, 0);
}

TEST_P(EntryForms, TheEntryDialogStaysOpenOnAnEmptyOrMissingPath) {
  withThree();
  window.setGeometry(100, 100, 600, 400);
  const struct {
    std::string path;
    const char* warning;
  } cases[] = {{"", GetParam().emptyPathWarning}, {home() + "gone", GetParam().missingPathWarning}};
  for (const auto& c : cases) {
    // Cleared in each round so that the count below covers this case alone.
    modal->messages.clear();
    // Shown without its own event loop, so the click returns here and the refused dialog can be
    // inspected while it is open.
    entry->show();
    entry->titleEdit->setText("t");
    entry->pathEdit->setText(platform::toQString(c.path));
    entry->okButton->click();
    ASSERT_EQ(modal->messages.size(), 1u) << c.path;
    EXPECT_EQ(platform::fromQString(modal->messages[0].text), sj(c.warning));
    EXPECT_EQ(modal->messages[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(modal->messages[0].buttons, platform::ButtonOk);
    EXPECT_EQ(modal->messages[0].parent, &window) << "over the main window";
    EXPECT_TRUE(entry->isVisible());
    // focusWidget() answers for the form itself, so this holds even when the window system has not
    // made the form active.
    EXPECT_EQ(entry->focusWidget(), entry->pathEdit);
  }
  // The refused entries never reached the list.
  EXPECT_EQ(rows(), (Strings{"a", "b", "c"}));
  entry->hide();
}

TEST_P(EntryForms, TheMouseDragsARowToAnother) {
  withThree();
  list->show();
  // The coordinates below rest on this height: row 0 covers y 0 to 12, row 1 covers 13 to 25 and
  // row 2 covers 26 to 38.
  ASSERT_EQ(list->list->visualItemRect(list->list->item(2)).top(), 26) << "13 pixels a row";
  mouse(QEvent::MouseButtonPress, 30, Qt::LeftButton);
  EXPECT_EQ(selectedRow(), 2);
  EXPECT_EQ(buttons(), "111") << "the press is the list's click";
  // These points lie in rows 2, 1, 0 and 0 again, so the pointer climbs from "c" to the top with
  // the button held.
  for (int y : {28, 20, 5, 5}) mouse(QEvent::MouseMove, y, Qt::LeftButton);
  EXPECT_EQ(selectedRow(), 0) << "one row per move";
  mouse(QEvent::MouseButtonRelease, 5, Qt::NoButton);
  // The release moves "c" from row 2 to row 0 and pushes the others down, and the paths follow
  // their titles.
  EXPECT_EQ(rows(), (Strings{"c", "a", "b"}));
  EXPECT_EQ(list->lists().paths(), (Strings{"/pc", "/pa", "/pb"}));
  EXPECT_EQ(selectedRow(), 0);

  // A drop outside the list, or on the dragged row itself, moves nothing.
  mouse(QEvent::MouseButtonPress, 5, Qt::LeftButton);
  // The drag starts on row 0, passes row 1 and ends at 300, below the last row and beyond the
  // list's height of 217.
  for (int y : {12, 20, 300}) mouse(QEvent::MouseMove, y, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, 300, Qt::NoButton);
  mouse(QEvent::MouseButtonPress, 18, Qt::LeftButton);
  // Pressed at 18 in row 1, the pointer visits row 2 at 30 and comes back to row 1 at 16, so
  // source and target are the same row.
  for (int y : {30, 16}) mouse(QEvent::MouseMove, y, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, 16, Qt::NoButton);
  EXPECT_EQ(rows(), (Strings{"c", "a", "b"}));
  list->hide();
}

TEST_P(EntryForms, EnterDeleteAndADoubleClickInTheList) {
  withThree();
  key(Qt::Key_Return);
  EXPECT_TRUE(modal->forms.empty()) << "no row selected";
  // No mouse event takes place here, so the buttons have to follow the selection itself and not
  // just clicks.
  list->list->setCurrentRow(1);  // as the arrow keys select it
  EXPECT_EQ(buttons(), "111");
  std::string shownTitle;
  modal->formAnswers.push_back([&](QDialog& d) {
    shownTitle = platform::fromQString(static_cast<EntryForm&>(d).titleEdit->text());
    // Rejecting leaves "b" as it was; the test just needs to see which entry was opened.
    return int(QDialog::Rejected);
  });
  key(Qt::Key_Return);
  EXPECT_EQ(shownTitle, "b");
  key(Qt::Key_Delete);
  EXPECT_EQ(rows(), (Strings{"a", "c"}));
  // After row 1 is deleted the selection goes to the row above it, not to "c", which moved up into
  // its place.
  EXPECT_EQ(selectedRow(), 0);

  QPoint row(20, 16);
  // The double click is sent alone, without the press that would normally select the row. The row
  // is therefore set by hand below, and y 16 lies in the same row 1, now "c".
  QMouseEvent twice(QEvent::MouseButtonDblClick, row, list->list->viewport()->mapToGlobal(row),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  list->list->setCurrentRow(1);
  modal->formAnswers.push_back([&](QDialog& d) {
    shownTitle = platform::fromQString(static_cast<EntryForm&>(d).titleEdit->text());
    return int(QDialog::Rejected);
  });
  QApplication::sendEvent(list->list->viewport(), &twice);
  EXPECT_EQ(shownTitle, "c");
  // Enter with a row selected and the double click opened one each; the first Enter and Delete
  // opened none.
  EXPECT_EQ(modal->forms.size(), 2u);
  EXPECT_EQ(modal->unscripted, 0);
}

TEST_P(EntryForms, DeletingTheOnlyEntryDisablesModifyAndDelete) {
  list->setLists({"only"}, {"/p"}, 100);
  list->list->setCurrentRow(0);
  list->deleteButton->click();
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(buttons(), "100");
  // The key bypasses the disabled button, so the list has to cope with Delete when it is empty.
  // The modify click after it does nothing, as Qt ignores click() on a disabled button.
  key(Qt::Key_Delete);
  list->modifyButton->click();
  EXPECT_TRUE(modal->forms.empty());
}

TEST_P(EntryForms, OkStoresTheListsAndHelpOpensTheTopic) {
  withThree();
  Strings saved;
  // Stands in for the owner that stores the lists. The titles are copied out, so they can be
  // compared after the form has closed.
  list->OnSave = [&](const EntryListEditor& lists) { saved = lists.titles(); };
  list->cancelButton->click();
  // Cancel must not call OnSave, which would have filled this with the three titles.
  EXPECT_TRUE(saved.empty());
  EXPECT_EQ(list->result(), QDialog::Rejected);
  list->list->setCurrentRow(0);
  list->deleteButton->click();
  list->okButton->click();
  EXPECT_EQ(saved, (Strings{"b", "c"}));
  EXPECT_EQ(list->result(), QDialog::Accepted);

  opened.clear();
  // The earlier opener is put back right after the click and before the ASSERT, which leaves the
  // test on failure and would otherwise let the recorder stay for later tests.
  auto previous = platform::setUrlOpener(recordUrl);
  list->helpFile = home() + "Quilmar.hlp";
  list->helpButton->click();
  platform::setUrlOpener(previous);
  ASSERT_EQ(opened.size(), 1u);
  // The topic travels in the address's fragment: "topic-76" for the tools and "topic-74" for the
  // templates.
  EXPECT_EQ(opened[0].fragment(), QStringLiteral("topic-%1").arg(GetParam().helpTopic));
}

TEST_P(EntryForms, EnterInAFieldIsOk) {
  withThree();
  // The add button normally does this before opening the entry form. Here the form is shown
  // directly, so the editor has to be told that the next OK adds an entry.
  list->lists().beginAdd();
  entry->show();
  entry->pathEdit->setText(platform::toQString(existing("run")));
  entry->pathEdit->setFocus();
  // A line edit passes Return on to its dialog, which presses the default button. Push buttons in
  // a QDialog can all become the default by themselves, so the browse button could take the key in
  // place of OK.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(entry->pathEdit, &enter);
  EXPECT_FALSE(entry->isVisible());
  EXPECT_EQ(entry->result(), QDialog::Accepted);
  // The title was left empty, so the new row is named after the file "run".
  EXPECT_EQ(rows(), (Strings{"a", "b", "c", "run"}));
  EXPECT_TRUE(modal->fileDialogs.empty()) << "not the browse button";
}

TEST_P(EntryForms, ShowingFocusesTheTitleAndTheToolsList) {
  window.show();
  list->show();
  list->activateWindow();
  // Showing and activating work through queued events, so they are processed before the focus is
  // read.
  QApplication::processEvents();
  // Checked for the tools alone; nothing is required of the templates' list here.
  if (GetParam().kind == EntryKind::Tool) EXPECT_EQ(list->focusWidget(), list->list);
  list->hide();
  entry->show();
  QApplication::processEvents();
  EXPECT_EQ(entry->focusWidget(), entry->titleEdit);
  entry->hide();
}

TEST_P(EntryForms, BrowsingPutsTheChosenFileInThePathField) {
  platform::FileDialogResult chosen;
  chosen.accepted = true;
  // In Shift_JIS the second byte of 表 is 5C, the same as a backslash. Code that searched the path
  // byte by byte would cut it there, so this name shows that the path survives whole.
  chosen.files << platform::toQString(home() + sj("道具/表.exe"));
  modal->fileAnswers.push_back(chosen);
  entry->browseButton->click();
  EXPECT_EQ(platform::fromQString(entry->pathEdit->text()), home() + sj("道具/表.exe"));
  ASSERT_EQ(modal->fileDialogs.size(), 1u);
  const platform::FileDialogRequest& r = modal->fileDialogs[0];
  // The file dialog belongs to the entry form, unlike the warnings, which belong to the main
  // window.
  EXPECT_EQ(r.parent, entry.get());
  EXPECT_TRUE(r.fileName.isEmpty());
  if (GetParam().kind == EntryKind::Tool) {
    EXPECT_TRUE(r.executablesOnly);
    EXPECT_EQ(r.filters, QStringList{QString::fromUtf8("実行ﾌｧｲﾙ (*)")});
  } else {
    EXPECT_FALSE(r.executablesOnly);
    EXPECT_EQ(r.filters, (QStringList{"HTML Files(*.html,*.htm) (*.html *.htm)",
                                      "Text Files(*.txt,*.doc) (*.txt *.doc)",
                                      "All Files(*.*) (*.*)"}));
  }

  // Cancelled, or a name with no Shift_JIS form: the field keeps its text.
  entry->browseButton->click();
  // accepted is still true from the first answer, so this is a real choice that fails in the
  // conversion to Shift_JIS.
  chosen.files = QStringList{QString::fromUtf8("/tmp/😀.exe")};
  modal->fileAnswers.push_back(chosen);
  entry->browseButton->click();
  EXPECT_EQ(platform::fromQString(entry->pathEdit->text()), home() + sj("道具/表.exe"));
  // One message for two attempts: the cancelled dialog says nothing, and the name that cannot be
  // converted raises the error.
  ASSERT_EQ(modal->messages.size(), 1u);
  EXPECT_EQ(modal->messages[0].icon, platform::MessageIcon::Error);
}

// Runs each TEST_P above once per row of kConfigs. A test that passes for one kind and fails for
// the other is told apart by the name's ending.
INSTANTIATE_TEST_SUITE_P(BothConfigurations, EntryForms, ::testing::ValuesIn(kConfigs), configName);
