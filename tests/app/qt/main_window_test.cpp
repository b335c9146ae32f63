/*
 * Starts the real main window and checks what reaches its widgets, the settings store and the
 * program folder, from start-up through showing and resizing to closing. The constructor already
 * reads the settings and creates the program files, so a test that needs stored values writes them
 * before it creates the form. Geometry is read after the window has been shown and pending events
 * have run. Dialogs and message boxes go to a scripted modal, which supplies the answers and
 * records what was shown. Where a test is about the order of document operations, a subclass of
 * the form overrides them and notes each call; the other tests run the form's own code.
 */
#include "app/qt/main_window.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QToolTip>
#include <QElapsedTimer>

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/qt/controls.h"
#include "platform/paths.h"
#include "platform/qt/modal.h"
#include "platform/registry.h"
#include "support_files/permission_checks.h"

using namespace app;
namespace fs = std::filesystem;

namespace {

// The path ends with a separator: the tests append bare file names to it, and a relative name
// resolved in this folder must come out as the same string.
std::string home() { return platform::programFolder(); }

// Values put in the settings store before the window is created. With a Version the
// start is not a first start, so nothing else is written over them.
void store(std::initializer_list<std::array<const char*, 3>> values) {
  platform::RegistryKey key(platform::RegistryKey::defaultPath());
  key.writeString("AppInfo", "Version", "1.13");
  for (const auto& [section, name, value] : values) key.writeString(section, name, value);
  // Closed before the caller creates a form, which opens the same store for itself.
  key.close();
}

// An entry that is not there reads as "<absent>", so a failed comparison tells a missing value
// from an empty one.
std::string stored(const char* section, const char* name) {
  return platform::RegistryKey(platform::RegistryKey::defaultPath())
      .readString(section, name)
      .value_or("<absent>");
}

// Leaves a file of one byte. The temporary stream closes at the end of the statement, so the
// content is on disk when the function returns.
void touch(const std::string& path) { std::ofstream(path) << "x"; }

// A document as the document commands make it: a tab sheet owning its editor.
editor::THtmlREdit* addDocument(THTMLMainForm& form, const QString& name) {
  // The sheet has no parent until addTab takes it over. The editor is a child of the sheet and is
  // deleted together with it.
  auto* sheet = new QWidget;
  auto* editor = new editor::THtmlREdit(sheet);
  editor->setObjectName(name);
  form.RichEditPc->addTab(sheet, name);
  // The list, the index and the current editor have to agree, so all three are set. The index is
  // taken after the append: the first document gets 1 - 1 = 0.
  form.documents().DocumentList.append(editor);
  form.documents().CurrentIndex = static_cast<int>(form.documents().DocumentList.size()) - 1;
  form.documents().CurrentEditor = editor;
  return editor;
}

QRect rectOf(const QWidget* w) { return w->geometry(); }

// Keeps the event loop running while it waits. Hint timers fire from that loop, so a plain sleep
// would leave a hint standing past its time.
void waitMs(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The scripted modal and the program state are members, while each form is a local of its test.
// The form is therefore destroyed before the state it works on.
class MainForm : public ::testing::Test {
 protected:
  platform::ScopedScriptedModal modal;
  ProgramState program;

  // The start steps run inside this call, and a failure in them is already recorded in
  // modal->messages when it returns. Call store() first if the test needs settings.
  std::unique_ptr<THTMLMainForm> create() {
    return std::make_unique<THTMLMainForm>(program);
  }
  // One pass through the event loop delivers the show and layout events; before that the children
  // may not have their final rectangles.
  void showAndSettle(QWidget& w) {
    w.show();
    QApplication::processEvents();
  }
};

// Nothing is stored beforehand, so this start counts as the first one.
TEST_F(MainForm, FirstStartCentresTheWindowAndCreatesTheProgramFiles) {
  auto form = create();
  QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(form->size(), QSize(710, 556));
  // Half the screen less half the window: 710 / 2 = 355 and 556 / 2 = 278. On a screen 1024 wide x
  // is 512 - 355 = 157. nearbyint rounds a half to the even neighbour, which matters for an odd
  // screen size.
  EXPECT_EQ(form->x(), static_cast<int>(std::nearbyint(screen.width() * 0.5)) - 355);
  EXPECT_EQ(form->y(), static_cast<int>(std::nearbyint(screen.height() * 0.5)) - 278);
  for (const char* file : {"Quilmar.tag", "Default.key"}) {
    ASSERT_TRUE(fs::is_regular_file(home() + file)) << file;
    // The files are created empty; a default content written at the start would fail here.
    EXPECT_EQ(fs::file_size(home() + file), 0u) << file;
  }
  EXPECT_TRUE(fs::is_directory(home() + "Image"));
  EXPECT_TRUE(fs::is_directory(home() + "Temp"));
  EXPECT_EQ(program.programFolder, home());
  EXPECT_EQ(program.helpFile, home() + "Quilmar.hlp");
  EXPECT_TRUE(modal->messages.empty());
  showAndSettle(*form);
  // Asked again after showing, because the first layout must not change the size the constructor
  // gave.
  EXPECT_EQ(form->size(), QSize(710, 556));
}

TEST_F(MainForm, ExistingProgramFilesAreLeftAlone) {
  std::ofstream(home() + "Mine.tag") << "tags";
  // Three braces: the list of values, one std::array in it, and the plain array inside that.
  store({{{"AppInfo", "TagFile", "Mine.tag"}}});
  auto form = create();
  // Four bytes are the "tags" written above, so the file was neither truncated nor replaced.
  EXPECT_EQ(fs::file_size(home() + "Mine.tag"), 4u);
  // The stored TagFile takes the place of the default name, so the default file is not created
  // beside it. No key file is named in the settings, and that one still gets its default.
  EXPECT_FALSE(fs::exists(home() + "Quilmar.tag"));
  EXPECT_TRUE(fs::is_regular_file(home() + "Default.key"));
}

TEST_F(MainForm, StoredPlacementIsApplied) {
  store({{{"AppInfo", "Top", "10"}},
         {{"AppInfo", "left", "20"}},
         {{"AppInfo", "Height", "500"}},
         {{"AppInfo", "Width", "800"}},
         {{"AppInfo", "PropWidth", "200"}}});
  auto form = create();
  showAndSettle(*form);
  EXPECT_EQ(form->pos(), QPoint(20, 10));  // the frame's position
  EXPECT_EQ(form->size(), QSize(800, 500));
  // The stored inspector width moves what stands to its right: Panel1 starts at 200 and is one
  // pixel wide, the documents start at 201 and get the remaining 800 - 201 = 599.
  EXPECT_EQ(form->ProperPanel->width(), 200);
  EXPECT_EQ(form->Panel1->x(), 200);
  EXPECT_EQ(form->RichEditPc->x(), 201);
  EXPECT_EQ(form->RichEditPc->width(), 800 - 201);
}

TEST_F(MainForm, ControlsStandWhereTheyBelong) {
  auto form = create();
  showAndSettle(*form);
  // The height of the menu bar depends on style and font, so it is measured and the rows below are
  // computed from it. With a bar of 22 the tool bar ends at 22 + 64 = 86 and 556 - 86 = 470 remain
  // for the inspector and the documents.
  int menu = form->MainMenu1->height();
  ASSERT_GT(menu, 0);
  int below = menu + 64, rest = 556 - below;
  EXPECT_EQ(rectOf(form->MainMenu1), QRect(0, 0, 710, menu));
  EXPECT_EQ(rectOf(form->ControlPanel), QRect(0, menu, 710, 64));
  EXPECT_EQ(rectOf(form->Bevel1), QRect(0, 0, 710, 10));
  EXPECT_EQ(rectOf(form->Bevel2), QRect(0, 54, 710, 10));
  // The palette starts at 145 inside the tool bar and keeps 5 pixels free at the right, which
  // gives it 560 here. The same sum is used below for other window widths.
  EXPECT_EQ(rectOf(form->TagbtnPg), QRect(145, 6, 710 - 145 - 5, 53));
  EXPECT_EQ(rectOf(form->ProperPanel), QRect(0, below, 164, rest));
  EXPECT_EQ(rectOf(form->Panel1), QRect(164, below, 1, rest));
  EXPECT_EQ(rectOf(form->RichEditPc), QRect(165, below, 710 - 165, rest));
  EXPECT_EQ(form->RichEditPc->tabHeight(), 16);
  // Neither control may take the focus, or a click on a tab would draw it away from the editor.
  // The casts give the list one common pointer type.
  for (QWidget* w : {static_cast<QWidget*>(form->TagbtnPg), static_cast<QWidget*>(form->RichEditPc)})
    EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << w->objectName().toStdString();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Quillmark"));
  EXPECT_EQ(form->objectName(), QStringLiteral("HTMLMainForm"));
  EXPECT_EQ(form->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(form->font().family(), QString::fromUtf8("ＭＳ Ｐゴシック"));
  EXPECT_EQ(form->font().pixelSize(), 12);

  // Positions are relative to the tool bar. The buttons of a group stand 24 apart and are 25 wide,
  // so neighbours share one pixel. Cut, copy and paste name one handler, and so do undo and redo.
  const struct {
    const char* name;
    int left, top;
    const char* hint;
    bool enabled;
    const char* handler;
  } buttons[] = {
      {"NewFilebtm", 8, 8, "新規作成", true, "NewFilebtmClick"},
      {"Openbtm", 32, 8, "開く", true, "OpenbtmClick"},
      {"Savebtm", 8, 32, "上書き保存", false, "SavebtmClick"},
      {"Closebtm", 32, 32, "閉じる", false, "ClosebtmClick"},
      {"Cutbtm", 64, 8, "切り取り", false, "CutbtmClick"},
      {"Copybtm", 88, 8, "コピー", false, "CutbtmClick"},
      {"Pastebtm", 112, 8, "貼り付け", false, "CutbtmClick"},
      {"Undobtn", 64, 32, "元に戻す", false, "UndobtnClick"},
      {"Redobtn", 88, 32, "やり直し", false, "UndobtnClick"},
  };
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.name);
    // Searched by object name below the tool bar, so a button that was renamed or given another
    // parent is not found and stops the test before it is used.
    auto* button = form->ControlPanel->findChild<QToolButton*>(QLatin1String(b.name));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(rectOf(button), QRect(b.left, b.top, 25, 25));
    EXPECT_EQ(button->toolTip(), QString::fromUtf8(b.hint));
    EXPECT_EQ(button->isEnabled(), b.enabled);
    EXPECT_FALSE(button->icon().isNull());
    // The form keeps the handler's name in a dynamic property, so the wiring can be compared as
    // text without running any command.
    EXPECT_EQ(button->property("OnClick").toByteArray(), QByteArray(b.handler));
  }
}

TEST_F(MainForm, WideningKeepsThePaletteInStepWithTheToolBar) {
  auto form = create();
  showAndSettle(*form);
  form->resize(1000, 600);
  QApplication::processEvents();
  ASSERT_EQ(form->ControlPanel->width(), 1000);
  // The palette grows with the tool bar to 850 and the documents to 835, while the inspector stays
  // at 164.
  EXPECT_EQ(form->TagbtnPg->width(), 1000 - 145 - 5);
  EXPECT_EQ(form->ProperPanel->width(), 164);
  EXPECT_EQ(form->RichEditPc->width(), 1000 - 165);
}

TEST_F(MainForm, ShrinkingTheWindowAndWideningItAgainGivesBackTheLayout) {
  auto form = create();
  showAndSettle(*form);
  const QRect documents = rectOf(form->RichEditPc);
  // Three ways of running out of room: narrower than the inspector, lower than menu and tool bar
  // together, and both at once.
  for (QSize small : {QSize(100, 556), QSize(710, 60), QSize(3, 3)}) {
    SCOPED_TRACE(testing::PrintToString(std::pair(small.width(), small.height())));
    form->resize(small);
    QApplication::processEvents();
    // A minimum size would stop the window from getting this small, and the checks below would
    // then prove nothing.
    ASSERT_EQ(form->size(), small);
    EXPECT_EQ(form->ProperPanel->width(), 164) << "an edge control keeps its own width";
    EXPECT_EQ(form->ControlPanel->height(), 64);
    form->resize(710, 556);
    QApplication::processEvents();
    EXPECT_EQ(form->ProperPanel->width(), 164);
    EXPECT_EQ(form->ControlPanel->height(), 64);
    // The whole rectangle is compared with the one taken before any shrinking, so an error that
    // adds up over the three rounds shows as well.
    EXPECT_EQ(rectOf(form->RichEditPc), documents);
    EXPECT_EQ(form->TagbtnPg->width(), 710 - 145 - 5);
  }
  // Closed while too narrow for the inspector. The width written must still be 164, because a
  // squeezed value would come back at the next start.
  form->resize(100, 556);
  QApplication::processEvents();
  ASSERT_TRUE(form->close());
  EXPECT_EQ(stored("AppInfo", "PropWidth"), "164");
}

TEST_F(MainForm, ADraggedInspectorEdgeMovesTheDocumentsAlong) {
  auto form = create();
  showAndSettle(*form);
  // Resizing the panel stands for dragging its edge. The event loop is not run afterwards, so the
  // neighbours have to be moved as part of the resize itself.
  form->ProperPanel->resize(250, form->ProperPanel->height());
  EXPECT_EQ(form->Panel1->x(), 250);
  EXPECT_EQ(form->RichEditPc->x(), 251);
  EXPECT_EQ(form->RichEditPc->width(), 710 - 251);
}

TEST_F(MainForm, HintsFollowTheirSettings) {
  // A hide time of 80 is over within the 300 ms wait and one of 5000 is not. A zero in either
  // setting means that no hint appears at all.
  const struct {
    const char* pause;
    const char* hide;
    bool shown;
    bool stillShownAfter300ms;
  } cases[] = {{"300", "5000", true, true},
               {"300", "80", true, false},
               {"0", "5000", false, false},
               {"300", "0", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pause) + "/" + c.hide);
    // Stored anew for each case, before the form that reads it is created.
    store({{{"Hint", "HintPause", c.pause}}, {{"Hint", "HintHide", c.hide}}});
    auto form = create();
    showAndSettle(*form);
    // The setting holds for the whole program: a tool bar button and a control of
    // another window alike.
    QLabel elsewhere(QStringLiteral("x"));
    elsewhere.setToolTip(QStringLiteral("elsewhere"));
    showAndSettle(elsewhere);
    const std::pair<QWidget*, QString> asked[] = {{form->Openbtm, QString::fromUtf8("開く")},
                                                  {&elsewhere, QStringLiteral("elsewhere")}};
    for (const auto& [widget, text] : asked) {
      SCOPED_TRACE(widget->objectName().toStdString());
      // The help event is sent straight to the widget, so the hint appears without the wake-up
      // delay. The delay is checked apart from this, through the style hint at the end.
      QHelpEvent ask(QEvent::ToolTip, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
      QApplication::sendEvent(widget, &ask);
      EXPECT_EQ(QToolTip::isVisible(), c.shown);
      if (c.shown) EXPECT_EQ(QToolTip::text(), text);
      waitMs(300);
      EXPECT_EQ(QToolTip::isVisible(), c.stillShownAfter300ms);
      // The hint is taken down before the next widget is asked, so that one does not start with
      // this text on the screen.
      QToolTip::hideText();
      waitMs(10);
    }
    if (c.shown)
      EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 300);
  }
}

TEST_F(MainForm, MenusShowTheReadingAndWritingCodesAndTheWordWrap) {
  // The code is the position in the menu: 0 is the first item, 2 the third, 3 the fourth. 258
  // keeps its low byte, 258 - 256 = 2, and checks JISJ2. Word wrap is off for 0 and on for both 1
  // and 2.
  const struct {
    const char *read, *write, *wrap;
    const char *readItem, *writeItem;
    bool wrapped;
  } cases[] = {{"0", "0", "1", "KA2", "KA1", true},
               {"2", "3", "0", "JISJ2", "EUCE1", false},
               {"258", "1", "2", "JISJ2", "ShiftJISS1", true},  // a byte: 258 is 2
               {"7", "0", "1", "", "KA1", true}};                // no item at 7
  for (const auto& c : cases) {
    SCOPED_TRACE(c.readItem);
    store({{{"Editor", "KanjiRead", c.read}},
           {{"Editor", "KanjiWrite", c.write}},
           {{"Editor", "WordWrap", c.wrap}}});
    auto form = create();
    // Goes through all items of both menus, so a second check mark left standing fails just as a
    // missing one does.
    for (QMenu* menu : {form->ReadCodeMItem, form->WriteCodeMItem})
      for (QAction* item : menu->actions())
        EXPECT_EQ(item->isChecked(), item->objectName() == QLatin1String(c.readItem) ||
                                         item->objectName() == QLatin1String(c.writeItem))
            << item->objectName().toStdString();
    EXPECT_EQ(form->WordWrapMenu->isChecked(), c.wrapped);
  }
  EXPECT_TRUE(modal->messages.empty()) << "a code without its item is no error";
}

// One row per menu and item: its menu, name, caption ("-" for a line) and handler (for a
// menu, the one that runs when it opens).
using Row = std::array<std::string, 4>;

// Depth first: a submenu gives its own row and then its items, before the rest of the menu that
// holds it. This is the order of the expected table.
void walk(QMenu* menu, std::vector<Row>& rows) {
  for (QAction* a : menu->actions()) {
    std::string name = a->objectName().toStdString();
    // Submenus are tested for first, because their caption and handler are read from the QMenu and
    // not from the action that opens it. A menu without a handler has no such property and yields
    // an empty string.
    if (QMenu* sub = a->menu()) {
      EXPECT_EQ(sub->objectName(), a->objectName());
      rows.push_back({menu->objectName().toStdString(), name, sub->title().toStdString(),
                      sub->property("OnClick").toByteArray().toStdString()});
      walk(sub, rows);
    } else if (a->isSeparator()) {
      rows.push_back({menu->objectName().toStdString(), name, "-", ""});
    } else {
      rows.push_back({menu->objectName().toStdString(), name, a->text().toStdString(),
                      a->property("OnClick").toByteArray().toStdString()});
    }
  }
}

TEST_F(MainForm, MenusHaveTheirItemsInOrderWithTheirHandlers) {
  // The order of rows is part of the check. The three items of ChgKCodeMitem follow its row
  // directly, and only then does File1 go on with N2. To add an item, put its row where walk()
  // meets it.
  const std::vector<Row> expected = {
      {"MainMenu1", "File1", "ﾌｧｲﾙ(&F)", "File1Click"},
      {"File1", "New1", "新規作成(&N)", "NewFilebtmClick"},
      {"File1", "Open1", "開く(&O)...", "OpenbtmClick"},
      {"File1", "Close1", "閉じる(&C)", "ClosebtmClick"},
      {"File1", "AllCloseMItem", "すべて閉じる(&E)", "AllCloseMItemClick"},
      {"File1", "N1", "-", ""},
      {"File1", "Save1", "上書き保存(&S)", "SavebtmClick"},
      {"File1", "SaveAs1", "名前を付けて保存(&A)...", "SaveAs1Click"},
      {"File1", "AllSaveMItem", "すべて保存(&L)", "AllSaveMItemClick"},
      {"File1", "N18", "-", ""},
      {"File1", "TempMItem", "ﾃﾝﾌﾟﾚｰﾄ(&T)", ""},
      {"File1", "InsertMItem", "ﾌｧｲﾙの挿入(&I)...", "InsertMItemClick"},
      {"File1", "ChgKCodeMitem", "漢字ｺｰﾄﾞの変換(&E)", ""},
      {"ChgKCodeMitem", "KJISS2", "ShiftJISに変換して保存(&S)...", "KJISS2Click"},
      {"ChgKCodeMitem", "JISJ3", "JISに変換して保存(&J)...", "KJISS2Click"},
      {"ChgKCodeMitem", "EUCE3", "EUCに変換して保存(&E)...", "KJISS2Click"},
      {"File1", "N2", "-", ""},
      {"File1", "Print1", "印刷(&P)...", "Print1Click"},
      {"File1", "HistStartMBar", "-", ""},
      {"File1", "HistEndMBar", "-", ""},
      {"File1", "Exit1", "終了(&X)", "Exit1Click"},
      {"MainMenu1", "EditMItem", "編集(&E)", "File1Click"},
      {"EditMItem", "UndoMenu", "元に戻す(&U)", "UndobtnClick"},
      {"EditMItem", "RedoMenu", "やり直し(&R)", "UndobtnClick"},
      {"EditMItem", "K3", "-", ""},
      {"EditMItem", "CutMenu", "切り取り(&T)", "CutbtmClick"},
      {"EditMItem", "CopyMenu", "コピー(&C)", "CutbtmClick"},
      {"EditMItem", "PasteMenu", "貼り付け(&P)", "CutbtmClick"},
      {"EditMItem", "SelectAllMenu", "すべて選択(&L)", "SelectAllMenuClick"},
      {"EditMItem", "N4", "-", ""},
      {"EditMItem", "FindMenu", "検索(&F)...", "FindMenuClick"},
      {"EditMItem", "ReplaceMenu", "置換(&R)...", "ReplaceMenuClick"},
      {"EditMItem", "NextMenu", "次を検索(&S)", "NextMenuClick"},
      {"EditMItem", "N14", "-", ""},
      {"EditMItem", "ChgCollMenu", "変換(&V)", ""},
      {"ChgCollMenu", "toSmallMItem", "大文字を小文字に(&L)", "ReMoveMItemClick"},
      {"ChgCollMenu", "toBigMItem", "小文字を大文字に(&U)", "ReMoveMItemClick"},
      {"ChgCollMenu", "ToHankMItem", "半角ｶﾅを全角ｶﾅに(&K)", "ReMoveMItemClick"},
      {"ChgCollMenu", "N17", "-", ""},
      {"ChgCollMenu", "ReMoveMItem", "タグを取り除く(&R)", "ReMoveMItemClick"},
      {"ChgCollMenu", "KeepTagMItem", "タグだけを残す(&K)", "ReMoveMItemClick"},
      {"ChgCollMenu", "ToSplChMItem", "< > を特殊記号に(&G)", "ReMoveMItemClick"},
      {"ChgCollMenu", "N15", "-", ""},
      {"ChgCollMenu", "ToPtagMItem", "改行を<P>に(&P)", "ReMoveMItemClick"},
      {"ChgCollMenu", "ToBRtagMItem", "改行を<BR>に(&B)", "ReMoveMItemClick"},
      {"EditMItem", "InsDateMItem", "日付の挿入(&D)", "InsDateMItemClick"},
      {"EditMItem", "N16", "-", ""},
      {"EditMItem", "MoveTopMItem", "先頭行へ移動(&O)", "MoveTopMItemClick"},
      {"EditMItem", "MoveEndMItem", "最終行へ移動(&E)", "MoveTopMItemClick"},
      {"EditMItem", "N5", "-", ""},
      {"EditMItem", "RefreshMenu", "再描画(&H)", "RefreshMenuClick"},
      {"MainMenu1", "BrowMenu", "ﾌﾞﾗｳｻ(&B)", "File1Click"},
      {"BrowMenu", "NetscapeMenu", "Netscapeでﾘﾛｰﾄﾞ(&N)", "NetscapeMenuClick"},
      {"BrowMenu", "IExploreMenu", "IExploreでﾘﾛｰﾄﾞ(&I)", "NetscapeMenuClick"},
      {"BrowMenu", "N10", "-", ""},
      {"BrowMenu", "KNNN1", "Netscapeの起動(&R)", "KNNN1Click"},
      {"BrowMenu", "KIE1", "IExploreの起動(&L)", "KNNN1Click"},
      {"MainMenu1", "TagMenuItem", "ﾀｸﾞ(&T)", "File1Click"},
      {"TagMenuItem", "TagBarMItem", "-", ""},
      {"TagMenuItem", "TagEditMItem", "ﾀｸﾞ編集(&E)...", "K1Click"},
      {"MainMenu1", "ToolsMenu", "ﾂｰﾙ(&L)", ""},
      {"ToolsMenu", "ToolBarMItem", "-", ""},
      {"ToolsMenu", "KR2", "外部ﾂｰﾙ編集(&E)...", "KR2Click"},
      {"MainMenu1", "SetMItem", "設定(&S)", ""},
      {"SetMItem", "KS2", "全般の設定(&S)...", "KS2Click"},
      {"SetMItem", "K9", "ｷｰ割り当て(&K)...", "K9Click"},
      {"SetMItem", "K11", "ﾃﾝﾌﾟﾚｰﾄの編集(&T)", "K11Click"},
      {"SetMItem", "KF1", "ﾌｫﾝﾄの設定(&F)...", "KF1Click"},
      {"SetMItem", "N12", "-", ""},
      {"SetMItem", "ReadCodeMItem", "読込時の漢字ｺｰﾄﾞ(&R)", ""},
      {"ReadCodeMItem", "KA2", "自動判別(&A)", "KA2Click"},
      {"ReadCodeMItem", "KJISS1", "ShiftJISで読込む(&S)", "KA2Click"},
      {"ReadCodeMItem", "JISJ2", "JISで読込む(&J)", "KA2Click"},
      {"ReadCodeMItem", "EUCE2", "EUCで読込む(&E)", "KA2Click"},
      {"SetMItem", "WriteCodeMItem", "保存時の漢字ｺｰﾄﾞ(&W)", ""},
      {"WriteCodeMItem", "KA1", "読込時と同じ(&A)", "KA2Click"},
      {"WriteCodeMItem", "ShiftJISS1", "ShiftJISで保存(&S)", "KA2Click"},
      {"WriteCodeMItem", "JISJ1", "JISで保存(&J)", "KA2Click"},
      {"WriteCodeMItem", "EUCE1", "EUCで保存(&E)", "KA2Click"},
      {"SetMItem", "N13", "-", ""},
      {"SetMItem", "WordWrapMenu", "ﾃｷｽﾄの折り返し(&P)", "WordWrapMenuClick"},
      {"MainMenu1", "Help1", "ﾍﾙﾌﾟ(&H)", "File1Click"},
      {"Help1", "FeelHelp", "状況感知型ﾍﾙﾌﾟ(&S)", "FeelHelpClick"},
      {"Help1", "ContentsHelp", "目次(&C)", "FeelHelpClick"},
      {"Help1", "TopicHelp", "ﾄﾋﾟｯｸの検索(&H)", "FeelHelpClick"},
      {"Help1", "N6", "-", ""},
      {"Help1", "About1", "ﾊﾞｰｼﾞｮﾝ情報'(&A)...", "About1Click"},
      {"", "REditPMenu", "", "File1Click"},
      {"REditPMenu", "PopTagsMItem", "ﾀｸﾞ(&T)", ""},
      {"REditPMenu", "N3", "-", ""},
      {"REditPMenu", "UndoMItem", "元に戻す(&U)", "UndobtnClick"},
      {"REditPMenu", "RedoMItem", "やり直し(&R)", "UndobtnClick"},
      {"REditPMenu", "N9", "-", ""},
      {"REditPMenu", "CutMItem", "切り取り(&T)", "CutbtmClick"},
      {"REditPMenu", "CopyMItem", "コピー(&C)", "CutbtmClick"},
      {"REditPMenu", "PasteMItem", "貼り付け(&P)", "CutbtmClick"},
      {"REditPMenu", "SelectAllMItem", "すべて選択(&L)", "SelectAllMenuClick"},
      {"REditPMenu", "N8", "-", ""},
      {"REditPMenu", "PNetscapeMenu", "Netscapeでﾘﾛｰﾄﾞ(&R)", "NetscapeMenuClick"},
      {"REditPMenu", "PIExploreMenu", "IExploreでﾘﾛｰﾄﾞ(&L)", "NetscapeMenuClick"},
      {"REditPMenu", "N11", "-", ""},
      {"REditPMenu", "KH1", "再描画(&H)", "RefreshMenuClick"},
      {"", "ControlPMenu", "", "File1Click"},
      {"ControlPMenu", "NewCpMItem", "新規作成(&N)", "NewFilebtmClick"},
      {"ControlPMenu", "OpenCpMItem", "開く(&O)...", "OpenbtmClick"},
      {"ControlPMenu", "CloseCpMItem", "閉じる(&C)", "ClosebtmClick"},
      {"ControlPMenu", "AllCloseCpMItem", "すべて閉じる(&E)", "AllCloseMItemClick"},
      {"ControlPMenu", "N7", "-", ""},
      {"ControlPMenu", "SaveCpMItem", "上書き保存(&S)", "SavebtmClick"},
      {"ControlPMenu", "SaveAsCpMItem", "名前を付けて保存(&A)...", "SaveAs1Click"},
      {"ControlPMenu", "AllSaveCpMItem", "すべて保存(&L)", "AllSaveMItemClick"},
      {"", "PropPMenu", "", "File1Click"},
      {"PropPMenu", "CutPropPMItem", "切り取り(&T)", "CutbtmClick"},
      {"PropPMenu", "CopyPropPMItem", "コピー(&C)", "CutbtmClick"},
      {"PropPMenu", "PastePropPMItem", "貼り付け(&P)", "CutbtmClick"},
      {"PropPMenu", "SelAll1PropPMItem", "すべて選択(&L)", "SelAll1PropPMItemClick"},
  };
  auto form = create();
  std::vector<Row> rows;
  // The menu bar is no QMenu, so walk() cannot start there; the row of each top menu is made here
  // and walk() adds what is below it.
  for (QAction* top : form->MainMenu1->actions()) {
    QMenu* menu = top->menu();
    ASSERT_NE(menu, nullptr);
    rows.push_back({"MainMenu1", top->objectName().toStdString(), menu->title().toStdString(),
                    menu->property("OnClick").toByteArray().toStdString()});
    walk(menu, rows);
  }
  // The popup menus hang below no other menu, so their first column and their caption are empty.
  for (QMenu* popup : {form->REditPMenu, form->ControlPMenu, form->PropPMenu}) {
    rows.push_back({"", popup->objectName().toStdString(), "",
                    popup->property("OnClick").toByteArray().toStdString()});
    walk(popup, rows);
  }
  // Stops on a different length, since the loop below uses one index for both lists.
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], expected[i]) << "row " << i;
  // The two bars follow each other directly in the File menu. With just the second one visible, a
  // single line stands there.
  EXPECT_FALSE(form->HistStartMBar->isVisible());
  EXPECT_TRUE(form->HistEndMBar->isVisible());
  // Looks at all actions the form owns, including any outside the menus listed above.
  for (QAction* a : form->findChildren<QAction*>())
    EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName().toStdString();
}

TEST_F(MainForm, PopupMenusBelongToTheirControls) {
  auto form = create();
  // Qt emits the signal used below only under this policy. Emitting it by hand would work without
  // the policy, so it is checked separately for the form.
  EXPECT_EQ(form->contextMenuPolicy(), Qt::CustomContextMenu);
  const std::pair<QWidget*, QMenu*> popups[] = {{form.get(), form->ControlPMenu},
                                                {form->ControlPanel, form->ControlPMenu},
                                                {form->ProperPanel, form->PropPMenu},
                                                {form->RichEditPc, form->REditPMenu}};
  showAndSettle(*form);
  for (auto [control, menu] : popups) {
    SCOPED_TRACE(control->objectName().toStdString());
    // Stands for a right click at that point of the control.
    emit control->customContextMenuRequested(QPoint(3, 3));
    EXPECT_TRUE(menu->isVisible());
    // The form and the tool bar share one menu. Left open, it would let the second of them pass
    // without having opened anything.
    menu->hide();
  }
}

TEST_F(MainForm, ExitClosesTheWindowAndAboutShowsTheVersion) {
  auto form = create();
  showAndSettle(*form);
  // Taken before the dialog opens, because the dialog's expected position is computed from it.
  QRect main = form->geometry();
  QString caption, name, version;
  QRect where;
  std::vector<std::string> controls;
  bool closedByOk = false;
  // Becomes null by itself when the dialog is destroyed, which is how its end can be seen after
  // the command has returned.
  QPointer<QDialog> shown;
  // Runs while the dialog is up, inside the trigger() call below, so the captured locals are still
  // alive. Whatever is to be compared later has to be copied out here, as the dialog is gone by
  // then.
  modal->formAnswers.push_back([&](QDialog& dialog) {
    shown = &dialog;
    caption = dialog.windowTitle();
    where = dialog.geometry();
    auto* nameLabel = dialog.findChild<QLabel*>("AppNamelab");
    auto* versionLabel = dialog.findChild<QLabel*>("Verlab");
    name = nameLabel->text();
    version = versionLabel->text();
    // name, left, top, and for the labels their font: bold and pixel height.
    auto describe = [&](QWidget* w, bool withFont) {
      QRect g = w->geometry();
      std::string d = w->objectName().toStdString() + " " + std::to_string(g.x()) + "," +
                      std::to_string(g.y());
      if (withFont)
        d += (w->font().bold() ? " bold " : " ") + std::to_string(w->font().pixelSize());
      else
        d += " " + std::to_string(g.width()) + "x" + std::to_string(g.height());
      return d;
    };
    auto* button = dialog.findChild<QPushButton*>("Button1");
    controls = {describe(dialog.findChild<QLabel*>("Image1"), false),
                describe(nameLabel, true), describe(versionLabel, true),
                describe(button, false), button->text().toStdString()};
    // A real click, so that the button's own connection closes the dialog; the result is then
    // passed on as the answer.
    button->click();
    closedByOk = !dialog.isVisible() && dialog.result() == QDialog::Accepted;
    return dialog.result();
  });
  form->About1->trigger();
  ASSERT_EQ(modal->forms, std::vector<QString>{"VersionForm"});
  EXPECT_EQ(caption, QString::fromUtf8("バージョン情報"));
  EXPECT_EQ(name, QStringLiteral("Quillmark Version"));
  EXPECT_EQ(version, QStringLiteral("1.13"));
  // 710 / 2 - 445 / 2 (222.5 rounds to 222) and 556 / 2 - 239 / 2 (119.5 rounds to 120).
  EXPECT_EQ(where, QRect(main.x() + 355 - 222, main.y() + 278 - 120, 445, 239));
  const std::vector<std::string> expected = {"Image1 16,16 33x33", "AppNamelab 64,24 bold 19",
                                             "Verlab 272,24 bold 19", "Button1 336,22 81x22",
                                             "OK"};
  EXPECT_EQ(controls, expected);
  EXPECT_TRUE(closedByOk);
  EXPECT_TRUE(shown.isNull()) << "the dialog lives only while it is shown";

  form->Exit1->trigger();
  EXPECT_FALSE(form->isVisible());
  // The width is in the store, so Exit went through the same closing steps as closing the window
  // does.
  EXPECT_EQ(stored("AppInfo", "Width"), "710");
}

// The document operations that the closing runs, scripted.
class ClosingForm : public THTMLMainForm {
 public:
  using THTMLMainForm::THTMLMainForm;
  // One answer is taken per question. A case needs at least as many answers as there will be
  // questions, since front() on an empty deque is undefined.
  std::deque<int> answers;
  std::vector<int> asked;
  std::vector<std::string> saved;
  // What SaveDocument reports back; false plays a save that did not happen.
  bool saveTakesPlace = true;

  // Notes the position of the document in the list, so the test sees which ones were asked about
  // and in what order.
  int AskSaveChanges(editor::THtmlREdit* editor) override {
    asked.push_back(static_cast<int>(documents().DocumentList.indexOf(editor)));
    int a = answers.front();
    answers.pop_front();
    return a;
  }
  bool SaveDocument(SaveMode mode, int index, const std::string& name,
                    std::uint8_t code) override {
    // Written as mode, index, name and code: "Save 0 a 3" is a plain save of the first document,
    // a, with code 3.
    saved.push_back(std::string(mode == SaveMode::Save ? "Save" : "another mode") + " " +
                    std::to_string(index) + " " + name + " " + std::to_string(code));
    return saveTakesPlace;
  }
  // The documents here have no file, so the object name given by addDocument serves as the name.
  std::string fileNameOf(editor::THtmlREdit* editor) override {
    return editor->objectName().toStdString();
  }
};

TEST_F(MainForm, ClosingAsksAboutEachDocumentUntilCancel) {
  using platform::AnswerCancel, platform::AnswerNo, platform::AnswerYes;
  // In the first case the second answer is Cancel: the third document is never asked about and its
  // answer stays unused. In the second case the save of document 0 has already run when Cancel
  // comes, and it is not taken back. In the third, No skips the save of b and the window closes.
  const struct {
    std::deque<int> answers;
    bool saveTakesPlace;
    std::vector<int> asked;
    std::vector<std::string> saved;
    bool closes;
  } cases[] = {
      {{AnswerNo, AnswerCancel, AnswerYes}, true, {0, 1}, {}, false},
      {{AnswerYes, AnswerCancel, AnswerYes}, true, {0, 1}, {"Save 0 a 3"}, false},
      {{AnswerYes, AnswerNo, AnswerYes}, true, {0, 1, 2}, {"Save 0 a 3", "Save 2 c 3"}, true},
      // A save that did not take place asks on, then keeps the program open.
      {{AnswerYes, AnswerNone, AnswerNo}, false, {0, 1, 2}, {"Save 0 a 3"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.asked));
    // Each case gets its own state and form, so nothing of an earlier closing carries over.
    ProgramState state;
    ClosingForm form(state);
    // This code has to arrive as the last number in the recorded saves.
    form.settings().KanjiWrite = 3;
    form.answers = c.answers;
    form.saveTakesPlace = c.saveTakesPlace;
    for (const char* name : {"a", "b", "c"}) addDocument(form, QLatin1String(name));
    showAndSettle(form);
    EXPECT_EQ(form.close(), c.closes);
    EXPECT_EQ(form.asked, c.asked);
    EXPECT_EQ(form.saved, c.saved);
    // A refused closing leaves all three documents in place; one that goes through removes them
    // all.
    EXPECT_EQ(form.RichEditPc->count(), c.closes ? 0 : 3);
    EXPECT_EQ(form.isVisible(), !c.closes);
  }
}

TEST_F(MainForm, ClosingWritesTheSettingsThenDeletesThePreviewsThenTheDocuments) {
  auto form = create();
  showAndSettle(*form);
  // Any width other than the designed 710 will do. It is not in the store yet, so finding 777
  // there later shows that the closing wrote it.
  form->resize(777, 556);
  QApplication::processEvents();
  ASSERT_EQ(form->width(), 777);
  std::string preview = home() + "tmp_a.html";
  touch(preview);
  // The missing file comes first in the list, so the deletion has to go on after a failure to
  // reach the real one.
  program.lists.PreviewFiles.Add(home() + "tmp_gone.html");  // cannot be deleted
  program.lists.PreviewFiles.Add(preview);
  editor::THtmlREdit* first = addDocument(*form, "a");
  addDocument(*form, "b");
  // Both start values are ones the checks reject, so the test also fails if the document is never
  // destroyed.
  std::string widthWhenFirstWent = "not destroyed";
  bool previewWhenFirstWent = true;
  // Looks at store and disk at the very moment the first document goes. That fixes the order:
  // settings written, previews deleted, documents destroyed.
  QObject::connect(first, &QObject::destroyed, [&] {
    widthWhenFirstWent = stored("AppInfo", "Width");
    previewWhenFirstWent = fs::exists(preview);
  });
  ASSERT_TRUE(form->close());
  EXPECT_EQ(widthWhenFirstWent, "777");
  EXPECT_FALSE(previewWhenFirstWent);
  EXPECT_EQ(form->RichEditPc->count(), 0);
  EXPECT_TRUE(form->documents().DocumentList.isEmpty());
  // The preview that could not be deleted is passed over without a message.
  EXPECT_TRUE(modal->messages.empty());
}

using qmtest::PermissionChecks;

TEST_F(MainForm, AReadOnlyProgramFolderIsReportedAndTheWindowOpens) {
  PermissionChecks checks;
  // Without write permission the first file the start tries to create fails. The permission is
  // given back right after the form is made, ahead of the assertions, so that a failed one cannot
  // leave the folder locked.
  ASSERT_EQ(::chmod(home().c_str(), 0555), 0);
  auto form = create();
  ::chmod(home().c_str(), 0755);
  // Exactly one message: the first failure ends the start steps, so the later ones add no reports
  // of their own.
  ASSERT_EQ(modal->messages.size(), 1u);
  EXPECT_EQ(modal->messages[0].icon, platform::MessageIcon::Error);
  EXPECT_FALSE(fs::exists(home() + "Quilmar.tag"));
  // The steps after the failing one did not run: no folders, no menu checks.
  EXPECT_FALSE(fs::exists(home() + "Image"));
  EXPECT_FALSE(form->KA2->isChecked());
  // The steps before it did: the settings were read and applied.
  EXPECT_EQ(stored("AppInfo", "Version"), "1.13");
  showAndSettle(*form);
  EXPECT_TRUE(form->isVisible());
}

TEST_F(MainForm, AnUnreadableSettingsStoreIsReportedAndTheWindowOpensAsDesigned) {
  fs::create_directories(platform::RegistryKey::defaultPath());  // a folder in its place
  auto form = create();
  ASSERT_EQ(modal->messages.size(), 1u);
  EXPECT_EQ(modal->messages[0].icon, platform::MessageIcon::Error);
  EXPECT_FALSE(fs::exists(home() + "Quilmar.tag")) << "the later steps did not run";
  EXPECT_EQ(program.programFolder, home()) << "the earlier ones did";
  // The position the form has from its design, as neither a stored placement nor the centring of a
  // first start was applied.
  EXPECT_EQ(form->geometry().topLeft(), QPoint(259, 225));
  EXPECT_EQ(form->size(), QSize(710, 556));
  showAndSettle(*form);
  EXPECT_TRUE(form->isVisible());
}

// The document operations that the showing runs, recorded.
class ShowingForm : public THTMLMainForm {
 public:
  using THTMLMainForm::THTMLMainForm;
  std::vector<std::string> calls;
  // The editors belong to this list and not to a tab sheet, so they live as long as the form.
  std::vector<std::unique_ptr<editor::THtmlREdit>> editors;

  // Makes the new editor current, as the loading that follows is expected to use it.
  editor::THtmlREdit* NewDocument(const std::string& name) override {
    calls.push_back("New " + name);
    editors.push_back(std::make_unique<editor::THtmlREdit>());
    documents().CurrentEditor = editors.back().get();
    return documents().CurrentEditor;
  }
  // The prefix makes visible which calls got the converted name: the expected list has it on "New"
  // and not on "Load".
  std::string LongPathName(const std::string& path) override { return "long " + path; }
  void LoadDocumentFile(editor::THtmlREdit* editor, const std::string& path,
                        LoadMode mode) override {
    // Adds a note when the file goes to an editor other than the current one. No expected line has
    // it, so such a call fails the comparison.
    calls.push_back("Load " + path + " " + (mode == LoadMode::Write ? "Write" : "Insert") +
                    (editor == documents().CurrentEditor ? "" : " into another editor"));
  }
};

TEST_F(MainForm, ShowingOpensAnUntitledDocumentAndTheFilesOfTheCommandLine) {
  std::string h = home();
  touch(h + "a.html");
  touch(h + "b.html");
  touch(h + "한.html");    // no Shift_JIS form
  touch(h + "\xff.html");  // not even UTF-8
  fs::create_directory(h + "sub");
  store({{{"Editor", "NewFileChk", "1"}}});
  fs::path before = fs::current_path();
  // The relative names "b.html" and "sub/" are resolved against the current folder. That folder
  // belongs to the whole process, so it is put back as soon as the window has shown.
  fs::current_path(h);
  ShowingForm form(program,
                   {h + "a.html", h + "sub", h + "missing.html", h + "한.html", h + "\xff.html",
                    "b.html", "sub/"});
  showAndSettle(form);
  fs::current_path(before);
  // The untitled document comes first, with an empty name, then a "New" and a "Load" for each
  // usable file in the order given. Folders and the missing file are passed over silently, and
  // "b.html" arrives as a full path.
  const std::vector<std::string> expected = {
      "New ",                  "New long " + h + "a.html", "Load " + h + "a.html Write",
      "New long " + h + "b.html", "Load " + h + "b.html Write"};
  EXPECT_EQ(form.calls, expected);
  ASSERT_EQ(modal->messages.size(), 2u) << "a name that cannot be held is refused aloud";
  EXPECT_TRUE(modal->messages[0].text.contains(QString::fromUtf8("한.html")));
  // Only the ending is looked for, since the byte before it is no valid UTF-8 and its form in the
  // message is left open.
  EXPECT_TRUE(modal->messages[1].text.contains(QStringLiteral(".html")));
  // Opening is tied to the first showing, so hiding and showing the window must not open the files
  // a second time.
  form.hide();
  showAndSettle(form);
  EXPECT_EQ(form.calls.size(), expected.size()) << "shown again, nothing more opens";
}

TEST_F(MainForm, AnUntitledDocumentAndTwoFilesFromTheCommandLineGiveThreeTabs) {
  std::string h = home();
  std::ofstream(h + "a.html") << "<P>a";
  std::ofstream(h + "b.html") << "<P>b";
  fs::create_directory(h + "sub");
  store({{{"Editor", "NewFileChk", "1"}}});
  // The form's own document operations run here, without a subclass, so tabs, list and current
  // editor are the real results.
  THTMLMainForm form(program, {h + "a.html", h + "sub", h + "missing.html", h + "b.html"});
  EXPECT_EQ(form.RichEditPc->count(), 0) << "nothing is opened before the window shows";
  showAndSettle(form);
  ASSERT_EQ(form.RichEditPc->count(), 3);
  EXPECT_TRUE(form.RichEditPc->tabText(0).contains(QString::fromUtf8("無題")));
  EXPECT_TRUE(form.RichEditPc->tabText(1).contains(QStringLiteral("a.html")));
  EXPECT_TRUE(form.RichEditPc->tabText(2).contains(QStringLiteral("b.html")));
  // The file opened last is the current one, and the tab control, the index and the editor pointer
  // all have to say so.
  EXPECT_EQ(form.RichEditPc->currentIndex(), 2);
  EXPECT_EQ(form.documents().CurrentIndex, 2);
  EXPECT_EQ(form.documents().CurrentEditor, form.documents().DocumentList[2]);
  EXPECT_TRUE(modal->messages.empty());
}

// An editor that counts how often its text area is painted.
class PaintCounter : public editor::THtmlREdit {
 public:
  using THtmlREdit::THtmlREdit;
  int paints = 0;

 protected:
  // Counts first and then lets the editor paint as usual.
  void paintEvent(QPaintEvent* e) override {
    ++paints;
    THtmlREdit::paintEvent(e);
  }
};

TEST_F(MainForm, ResizingRepaintsTheCurrentEditorAtOnce) {
  auto form = create();
  showAndSettle(*form);
  auto* sheet = new QWidget;
  auto* editor = new PaintCounter(sheet);
  // Given a size, because Qt does not paint a widget with an empty area.
  editor->resize(100, 100);
  form->RichEditPc->addTab(sheet, "a");
  // Lets the paints caused by adding the tab happen now, so that they are not counted as the work
  // of FormResize.
  QApplication::processEvents();
  form->documents().CurrentEditor = editor;
  int before = editor->paints;
  form->FormResize();
  // A current editor is set but the document list is still empty, and it is the list that decides.
  EXPECT_EQ(editor->paints, before) << "no document open: nothing to repaint";
  form->documents().DocumentList.append(editor);
  form->FormResize();
  // The event loop has not run since the call, so the paint took place inside FormResize. A
  // repaint merely requested would still be pending and the count unchanged.
  EXPECT_EQ(editor->paints, before + 1);
}

TEST_F(MainForm, EveryControlHasAnAccessibleName) {
  auto form = create();
  showAndSettle(*form);
  int checked = 0;
  for (QWidget* w : form->findChildren<QWidget*>()) {
    // Widgets without a name, and those Qt creates for itself under names beginning with qt_, are
    // not controls of the form.
    if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << w->objectName().toStdString();
    ++checked;
  }
  // Guards against a filter that skips nearly everything, in which case the loop would pass
  // without having checked much.
  EXPECT_GE(checked, 20);
  // The name read out for the button is the same text as its hint.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(form->Savebtm)->text(QAccessible::Name),
            QString::fromUtf8("上書き保存"));
}

}  // namespace
