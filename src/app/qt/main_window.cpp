/*
 * Builds the application's main window and ties its parts together: the menu bar, tool bar,
 * inspector panel and document pages. The constructor makes the widgets, then the document set,
 * then the menus from a table, and ends with FormCreate, which reads the settings and either
 * builds the palette, inspector rows and menus at once or leaves most of that until after the
 * first frame. Every menu item and speed button reaches its handler through bindClick, which
 * passes the clicked object on so that several items can share one handler. Most file commands are
 * handed on to documents_, while this window keeps the settings, the check marks and the closing
 * sequence. Editor signals come back here and drive the inspector, with program.InspectRequest
 * deciding whether a selection change is followed.
 */
#include "app/qt/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalBlocker>
#include <QToolButton>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "app/qt/button_pictures.h"
#include "app/qt/controls.h"
#include "app/qt/hints.h"
#include "app/qt/version.h"
#include "app/startup.h"
#include "platform/paths.h"
#include "platform/qt/error_report.h"
#include "platform/qt/first_frame.h"
#include "platform/qt/fonts.h"
#include "platform/qt/modal.h"
#include "platform/qt/sjis_qt.h"
#include "platform/registry.h"
#include "support/qt/message_box.h"

namespace app {
namespace {

using platform::tr8;

// The position of an item in its menu; -1 for one that is not in it.
int positionIn(QMenu* menu, QObject* item) {
  // Separators and hidden items take a position too. The two kanji code menus have no separators,
  // so there the position equals the stored setting: JISJ2 is third and gives 2.
  int p = 0;
  for (QAction* a : menu->actions()) {
    if (a == item) return p;
    ++p;
  }
  // KA2Click relies on this value to tell which of its two menus the clicked item belongs to.
  return -1;
}

// The nine speed buttons of the tool bar, each 25 x 25.
const struct {
  const char* name;
  // Measured inside ControlPanel. Neighbours are 24 apart but 25 wide, so their edges overlap by
  // one pixel.
  int left, top;
  const char* hint;
  // Only New and Open need no document, so they alone start enabled; the other seven are handed to
  // the document set as its command buttons.
  bool enabled;
  THTMLMainForm::Click click;
  const char* picture;
  // The window's member that createSpeedButtons fills with the finished button.
  QToolButton* THTMLMainForm::*field;
} kSpeedButtons[] = {
    {"NewFilebtm", 8, 8, "新規作成", true, QM_CLICK(NewFilebtmClick), "document-new", &THTMLMainForm::NewFilebtm},
    {"Openbtm", 32, 8, "開く", true, QM_CLICK(OpenbtmClick), "document-open", &THTMLMainForm::Openbtm},
    {"Savebtm", 8, 32, "上書き保存", false, QM_CLICK(SavebtmClick), "document-save", &THTMLMainForm::Savebtm},
    {"Closebtm", 32, 32, "閉じる", false, QM_CLICK(ClosebtmClick), "document-close", &THTMLMainForm::Closebtm},
    {"Cutbtm", 64, 8, "切り取り", false, QM_CLICK(CutbtmClick), "edit-cut", &THTMLMainForm::Cutbtm},
    {"Copybtm", 88, 8, "コピー", false, QM_CLICK(CutbtmClick), "edit-copy", &THTMLMainForm::Copybtm},
    {"Pastebtm", 112, 8, "貼り付け", false, QM_CLICK(CutbtmClick), "edit-paste", &THTMLMainForm::Pastebtm},
    {"Undobtn", 64, 32, "元に戻す", false, QM_CLICK(UndobtnClick), "edit-undo", &THTMLMainForm::Undobtn},
    {"Redobtn", 88, 32, "やり直し", false, QM_CLICK(UndobtnClick), "edit-redo", &THTMLMainForm::Redobtn},
};

// The main menu and the popup menus, in order. Kinds: 'T' a top menu, 'M' a submenu,
// 'P' a popup menu (a menu's handler runs when it opens), 'I' an item, 'C' an item with
// a check mark, '-' a separator line. Every parent comes before its children.
struct MenuRow {
  char kind;
  QMenu* THTMLMainForm::*parent;  // none for a top menu or a popup menu
  const char* name;
  const char* caption;
  // May be empty for a menu, which then runs nothing when it opens; an item without a handler
  // makes bindClick throw.
  THTMLMainForm::Click click;
  // Set for kinds 'T', 'M' and 'P', where action stays null; the other kinds set action and leave
  // this null.
  QMenu* THTMLMainForm::*menu;
  QAction* THTMLMainForm::*action;
};
// Takes a whole Click rather than a handler name, so that ToolsMenu and SetMItem can pass {} and
// run nothing on opening.
#define TOP(name, caption, click) \
  {'T', nullptr, #name, caption, click, &THTMLMainForm::name, nullptr}
#define MENU(parent, name, caption) \
  {'M', &THTMLMainForm::parent, #name, caption, {}, &THTMLMainForm::name, nullptr}
// Has no caption or parent: attachPopup gives the menu its place, and File1Click runs before it
// opens, as for the top menus that name it.
#define POPUP(name) \
  {'P', nullptr, #name, nullptr, QM_CLICK(File1Click), &THTMLMainForm::name, nullptr}
#define ITEM(parent, name, caption, handler) \
  {'I', &THTMLMainForm::parent, #name, caption, QM_CLICK(handler), nullptr, &THTMLMainForm::name}
#define CHECK(parent, name, caption, handler) \
  {'C', &THTMLMainForm::parent, #name, caption, QM_CLICK(handler), nullptr, &THTMLMainForm::name}
// Separators are kept in members as well, so that code can find them later, as createMenus does to
// hide HistStartMBar.
#define SEP(parent, name) \
  {'-', &THTMLMainForm::parent, #name, nullptr, {}, nullptr, &THTMLMainForm::name}
// Row order is the order on screen. In ReadCodeMItem and WriteCodeMItem it is also the meaning of
// KanjiRead and KanjiWrite, so moving or inserting a row there changes what a stored number
// selects.
const MenuRow kMenuRows[] = {
    TOP(File1, "ﾌｧｲﾙ(&F)", QM_CLICK(File1Click)),
    ITEM(File1, New1, "新規作成(&N)", NewFilebtmClick),
    ITEM(File1, Open1, "開く(&O)...", OpenbtmClick),
    ITEM(File1, Close1, "閉じる(&C)", ClosebtmClick),
    ITEM(File1, AllCloseMItem, "すべて閉じる(&E)", AllCloseMItemClick),
    SEP(File1, N1),
    ITEM(File1, Save1, "上書き保存(&S)", SavebtmClick),
    ITEM(File1, SaveAs1, "名前を付けて保存(&A)...", SaveAs1Click),
    ITEM(File1, AllSaveMItem, "すべて保存(&L)", AllSaveMItemClick),
    SEP(File1, N18),
    MENU(File1, TempMItem, "ﾃﾝﾌﾟﾚｰﾄ(&T)"),
    ITEM(File1, InsertMItem, "ﾌｧｲﾙの挿入(&I)...", InsertMItemClick),
    MENU(File1, ChgKCodeMitem, "漢字ｺｰﾄﾞの変換(&E)"),
    ITEM(ChgKCodeMitem, KJISS2, "ShiftJISに変換して保存(&S)...", KJISS2Click),
    ITEM(ChgKCodeMitem, JISJ3, "JISに変換して保存(&J)...", KJISS2Click),
    ITEM(ChgKCodeMitem, EUCE3, "EUCに変換して保存(&E)...", KJISS2Click),
    SEP(File1, N2),
    ITEM(File1, Print1, "印刷(&P)...", Print1Click),
    SEP(File1, HistStartMBar),
    SEP(File1, HistEndMBar),
    ITEM(File1, Exit1, "終了(&X)", Exit1Click),
    TOP(EditMItem, "編集(&E)", QM_CLICK(File1Click)),
    ITEM(EditMItem, UndoMenu, "元に戻す(&U)", UndobtnClick),
    ITEM(EditMItem, RedoMenu, "やり直し(&R)", UndobtnClick),
    SEP(EditMItem, K3),
    ITEM(EditMItem, CutMenu, "切り取り(&T)", CutbtmClick),
    ITEM(EditMItem, CopyMenu, "コピー(&C)", CutbtmClick),
    ITEM(EditMItem, PasteMenu, "貼り付け(&P)", CutbtmClick),
    ITEM(EditMItem, SelectAllMenu, "すべて選択(&L)", SelectAllMenuClick),
    SEP(EditMItem, N4),
    ITEM(EditMItem, FindMenu, "検索(&F)...", FindMenuClick),
    ITEM(EditMItem, ReplaceMenu, "置換(&R)...", ReplaceMenuClick),
    ITEM(EditMItem, NextMenu, "次を検索(&S)", NextMenuClick),
    SEP(EditMItem, N14),
    MENU(EditMItem, ChgCollMenu, "変換(&V)"),
    ITEM(ChgCollMenu, toSmallMItem, "大文字を小文字に(&L)", ReMoveMItemClick),
    ITEM(ChgCollMenu, toBigMItem, "小文字を大文字に(&U)", ReMoveMItemClick),
    ITEM(ChgCollMenu, ToHankMItem, "半角ｶﾅを全角ｶﾅに(&K)", ReMoveMItemClick),
    SEP(ChgCollMenu, N17),
    ITEM(ChgCollMenu, ReMoveMItem, "タグを取り除く(&R)", ReMoveMItemClick),
    ITEM(ChgCollMenu, KeepTagMItem, "タグだけを残す(&K)", ReMoveMItemClick),
    ITEM(ChgCollMenu, ToSplChMItem, "< > を特殊記号に(&G)", ReMoveMItemClick),
    SEP(ChgCollMenu, N15),
    ITEM(ChgCollMenu, ToPtagMItem, "改行を<P>に(&P)", ReMoveMItemClick),
    ITEM(ChgCollMenu, ToBRtagMItem, "改行を<BR>に(&B)", ReMoveMItemClick),
    ITEM(EditMItem, InsDateMItem, "日付の挿入(&D)", InsDateMItemClick),
    SEP(EditMItem, N16),
    ITEM(EditMItem, MoveTopMItem, "先頭行へ移動(&O)", MoveTopMItemClick),
    ITEM(EditMItem, MoveEndMItem, "最終行へ移動(&E)", MoveTopMItemClick),
    SEP(EditMItem, N5),
    ITEM(EditMItem, RefreshMenu, "再描画(&H)", RefreshMenuClick),
    TOP(BrowMenu, "ﾌﾞﾗｳｻ(&B)", QM_CLICK(File1Click)),
    ITEM(BrowMenu, NetscapeMenu, "Netscapeでﾘﾛｰﾄﾞ(&N)", NetscapeMenuClick),
    ITEM(BrowMenu, IExploreMenu, "IExploreでﾘﾛｰﾄﾞ(&I)", NetscapeMenuClick),
    SEP(BrowMenu, N10),
    ITEM(BrowMenu, KNNN1, "Netscapeの起動(&R)", KNNN1Click),
    ITEM(BrowMenu, KIE1, "IExploreの起動(&L)", KNNN1Click),
    TOP(TagMenuItem, "ﾀｸﾞ(&T)", QM_CLICK(File1Click)),
    SEP(TagMenuItem, TagBarMItem),
    ITEM(TagMenuItem, TagEditMItem, "ﾀｸﾞ編集(&E)...", K1Click),
    TOP(ToolsMenu, "ﾂｰﾙ(&L)", {}),
    SEP(ToolsMenu, ToolBarMItem),
    ITEM(ToolsMenu, KR2, "外部ﾂｰﾙ編集(&E)...", KR2Click),
    TOP(SetMItem, "設定(&S)", {}),
    ITEM(SetMItem, KS2, "全般の設定(&S)...", KS2Click),
    ITEM(SetMItem, K9, "ｷｰ割り当て(&K)...", K9Click),
    ITEM(SetMItem, K11, "ﾃﾝﾌﾟﾚｰﾄの編集(&T)", K11Click),
    ITEM(SetMItem, KF1, "ﾌｫﾝﾄの設定(&F)...", KF1Click),
    SEP(SetMItem, N12),
    MENU(SetMItem, ReadCodeMItem, "読込時の漢字ｺｰﾄﾞ(&R)"),
    CHECK(ReadCodeMItem, KA2, "自動判別(&A)", KA2Click),
    CHECK(ReadCodeMItem, KJISS1, "ShiftJISで読込む(&S)", KA2Click),
    CHECK(ReadCodeMItem, JISJ2, "JISで読込む(&J)", KA2Click),
    CHECK(ReadCodeMItem, EUCE2, "EUCで読込む(&E)", KA2Click),
    MENU(SetMItem, WriteCodeMItem, "保存時の漢字ｺｰﾄﾞ(&W)"),
    CHECK(WriteCodeMItem, KA1, "読込時と同じ(&A)", KA2Click),
    CHECK(WriteCodeMItem, ShiftJISS1, "ShiftJISで保存(&S)", KA2Click),
    CHECK(WriteCodeMItem, JISJ1, "JISで保存(&J)", KA2Click),
    CHECK(WriteCodeMItem, EUCE1, "EUCで保存(&E)", KA2Click),
    SEP(SetMItem, N13),
    CHECK(SetMItem, WordWrapMenu, "ﾃｷｽﾄの折り返し(&P)", WordWrapMenuClick),
    TOP(Help1, "ﾍﾙﾌﾟ(&H)", QM_CLICK(File1Click)),
    ITEM(Help1, FeelHelp, "状況感知型ﾍﾙﾌﾟ(&S)", FeelHelpClick),
    ITEM(Help1, ContentsHelp, "目次(&C)", FeelHelpClick),
    ITEM(Help1, TopicHelp, "ﾄﾋﾟｯｸの検索(&H)", FeelHelpClick),
    SEP(Help1, N6),
    ITEM(Help1, About1, "ﾊﾞｰｼﾞｮﾝ情報'(&A)...", About1Click),
    POPUP(REditPMenu),
    MENU(REditPMenu, PopTagsMItem, "ﾀｸﾞ(&T)"),
    SEP(REditPMenu, N3),
    ITEM(REditPMenu, UndoMItem, "元に戻す(&U)", UndobtnClick),
    ITEM(REditPMenu, RedoMItem, "やり直し(&R)", UndobtnClick),
    SEP(REditPMenu, N9),
    ITEM(REditPMenu, CutMItem, "切り取り(&T)", CutbtmClick),
    ITEM(REditPMenu, CopyMItem, "コピー(&C)", CutbtmClick),
    ITEM(REditPMenu, PasteMItem, "貼り付け(&P)", CutbtmClick),
    ITEM(REditPMenu, SelectAllMItem, "すべて選択(&L)", SelectAllMenuClick),
    SEP(REditPMenu, N8),
    ITEM(REditPMenu, PNetscapeMenu, "Netscapeでﾘﾛｰﾄﾞ(&R)", NetscapeMenuClick),
    ITEM(REditPMenu, PIExploreMenu, "IExploreでﾘﾛｰﾄﾞ(&L)", NetscapeMenuClick),
    SEP(REditPMenu, N11),
    ITEM(REditPMenu, KH1, "再描画(&H)", RefreshMenuClick),
    POPUP(ControlPMenu),
    ITEM(ControlPMenu, NewCpMItem, "新規作成(&N)", NewFilebtmClick),
    ITEM(ControlPMenu, OpenCpMItem, "開く(&O)...", OpenbtmClick),
    ITEM(ControlPMenu, CloseCpMItem, "閉じる(&C)", ClosebtmClick),
    ITEM(ControlPMenu, AllCloseCpMItem, "すべて閉じる(&E)", AllCloseMItemClick),
    SEP(ControlPMenu, N7),
    ITEM(ControlPMenu, SaveCpMItem, "上書き保存(&S)", SavebtmClick),
    ITEM(ControlPMenu, SaveAsCpMItem, "名前を付けて保存(&A)...", SaveAs1Click),
    ITEM(ControlPMenu, AllSaveCpMItem, "すべて保存(&L)", AllSaveMItemClick),
    POPUP(PropPMenu),
    ITEM(PropPMenu, CutPropPMItem, "切り取り(&T)", CutbtmClick),
    ITEM(PropPMenu, CopyPropPMItem, "コピー(&C)", CutbtmClick),
    ITEM(PropPMenu, PastePropPMItem, "貼り付け(&P)", CutbtmClick),
    ITEM(PropPMenu, SelAll1PropPMItem, "すべて選択(&L)", SelAll1PropPMItemClick),
};
#undef TOP
#undef MENU
#undef POPUP
#undef ITEM
#undef CHECK
#undef SEP

}  // namespace

// The order of the steps matters. The document set is given RichEditPc and the buttons, so
// createControls precedes it; attachPopup keeps the menu pointer it is handed, so createMenus
// precedes that; FormCreate works with all of them and comes last.
THTMLMainForm::THTMLMainForm(ProgramState& state, std::vector<std::string> arguments,
                             QWidget* parent, HiddenParts hiddenParts)
    : QWidget(parent), program(state), arguments_(std::move(arguments)), hiddenParts_(hiddenParts) {
  installApplicationHints();
  setObjectName(QStringLiteral("HTMLMainForm"));
  setWindowTitle(QStringLiteral("Quillmark"));
  setAccessibleName(QStringLiteral("Quillmark"));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));  // silver
  setPalette(pal);
  setAutoFillBackground(true);
  setFont(platform::formFont());
  move(259, 225);
  resize(710, 556);

  createControls();
  documents_ = std::make_unique<DocumentSet>(
      program, *this, this, RichEditPc,
      CommandButtons{Savebtm, Closebtm, Cutbtm, Copybtm, Pastebtm, Undobtn, Redobtn});
  createBrowserPreview();
  createMenus();
  attachPopup(this, ControlPMenu);
  attachPopup(ControlPanel, ControlPMenu);
  attachPopup(ProperPanel, PropPMenu);
  attachPopup(RichEditPc, REditPMenu);
  // DropAccept1, the drop target for files dragged from the file manager.
  DropAccept1 = new support::TDropAccept(this);
  DropAccept1->setObjectName(QStringLiteral("DropAccept1"));
  DropAccept1->SetEnabled(true);
  DropAccept1->OnDropped = [this](support::TDropAccept* sender) { DropAccept1Dropped(sender); };

  FormCreate();
}

// The documents go first, while the window that their editors notify is still whole.
THTMLMainForm::~THTMLMainForm() {
  // After a normal close FormClose has already called this, so destroyAll has to bear a second
  // call with nothing left to destroy.
  documents_->destroyAll();
  // While the window is whole: its widgets, torn down after this body, move the focus out
  // of a row editor, which must not reach the inspector's host half destroyed.
  delete inspector_;
  inspector_ = nullptr;
}

// Makes the fixed widgets, parents before children, and finally hands them to the aligners. Most
// sizes set here are starting values that the aligners and the resize handlers change later.
void THTMLMainForm::createControls() {
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  MainMenu1->setAccessibleName(tr8("メニューバー"));
  // Keeps a right click on the menu bar from passing up to the window, which would open
  // ControlPMenu there.
  MainMenu1->setContextMenuPolicy(Qt::PreventContextMenu);

  ControlPanel = new Panel(this);
  ControlPanel->setObjectName(QStringLiteral("ControlPanel"));
  ControlPanel->setAccessibleName(tr8("ツールバー"));
  ControlPanel->setFrameShape(QFrame::NoFrame);
  // The height holds both button rows: the lower one starts at 32 and ends at 32 + 25 = 57.
  ControlPanel->resize(width(), 64);
  // ControlPanelResize uses TagbtnPg, which is made further down, so the panel must not change
  // size between here and there.
  connect(ControlPanel, &Panel::resized, this, platform::guard([this] { ControlPanelResize(); }));

  Bevel1 = new Bevel(Bevel::Shape::TopLine, ControlPanel);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setAccessibleName(tr8("ツールバーの上の線"));
  Bevel1->resize(width(), 10);
  Bevel2 = new Bevel(Bevel::Shape::BottomLine, ControlPanel);
  Bevel2->setObjectName(QStringLiteral("Bevel2"));
  Bevel2->setAccessibleName(tr8("ツールバーの下の線"));
  Bevel2->resize(width(), 10);

  createSpeedButtons();

  TagbtnPg = new PageControl(ControlPanel);
  TagbtnPg->setObjectName(QStringLiteral("TagbtnPg"));
  TagbtnPg->setAccessibleName(tr8("タグパレット"));
  // Starts to the right of the buttons, the last of which ends at 112 + 25 = 137.
  TagbtnPg->setGeometry(145, 6, 552, 53);
  // Neither the pages nor their tabs take the keyboard focus, so choosing a tag page leaves the
  // caret where the user was typing.
  TagbtnPg->setFocusPolicy(Qt::NoFocus);
  TagbtnPg->tabBar()->setFocusPolicy(Qt::NoFocus);

  // The user drags ProperPanel's right edge to set the inspector's width.
  ProperPanel = new support::TSplitPanel(this);
  ProperPanel->setObjectName(QStringLiteral("ProperPanel"));
  ProperPanel->setAccessibleName(tr8("属性インスペクタ"));
  ProperPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  ProperPanel->setLineWidth(2);
  ProperPanel->resize(164, height());
  // The window is the inspector's host and answers it through currentEditor and inspectorOptions.
  // The rows are not made yet; createInspectorRows does that from FormCreate or after the first
  // frame.
  inspector_ = new inspector::Inspector(ProperPanel, tagSet_, *this, program.InspectRequest,
                                        program.ExitRewrite);
  connect(ProperPanel, &support::TSplitPanel::Resize, this,
          platform::guard([this] { ProperPanelResize(); }));

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setAccessibleName(tr8("区切り線"));
  Panel1->setFrameShape(QFrame::NoFrame);
  Panel1->resize(1, height());

  RichEditPc = new PageControl(this);
  RichEditPc->setObjectName(QStringLiteral("RichEditPc"));
  RichEditPc->setAccessibleName(tr8("文書"));
  RichEditPc->setTabHeight(16);
  RichEditPc->setFocusPolicy(Qt::NoFocus);
  RichEditPc->tabBar()->setFocusPolicy(Qt::NoFocus);
  // For a PageControl the bound event is pageChosen, so this handler follows the choice of a page,
  // not a mouse click.
  bindClick(RichEditPc, QM_CLICK(RichEditPcChange));

  // One aligner per parent: this one places the two lines inside the tool bar, the next one the
  // parts of the window itself.
  panelAligner_ = new Aligner(ControlPanel);
  panelAligner_->add(Bevel1, Align::Top);
  panelAligner_->add(Bevel2, Align::Bottom);
  // The order of adding sets the layout: menu bar, tool bar below it, inspector at the left, the
  // one-pixel Panel1 beside it, and the document pages in whatever remains.
  formAligner_ = new Aligner(this);
  formAligner_->add(MainMenu1, Align::Top);
  formAligner_->add(ControlPanel, Align::Top);
  formAligner_->add(ProperPanel, Align::Left);
  formAligner_->add(Panel1, Align::Left);
  formAligner_->add(RichEditPc, Align::Client);
}

// Must run after ControlPanel exists and before the document set is made, since the constructor
// copies the button members into CommandButtons.
void THTMLMainForm::createSpeedButtons() {
  for (const auto& b : kSpeedButtons) {
    auto* button = new QToolButton(ControlPanel);
    button->setObjectName(QLatin1String(b.name));
    button->setGeometry(b.left, b.top, 25, 25);
    button->setIcon(buttonPicture(QLatin1String(b.picture)));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(tr8(b.hint));
    button->setAccessibleName(tr8(b.hint));
    button->setEnabled(b.enabled);
    // A click must not take the focus from the text or field that a command such as Cut is meant
    // for.
    button->setFocusPolicy(Qt::NoFocus);
    bindClick(button, b.click);
    this->*b.field = button;
  }
}

// Turns kMenuRows into menus and actions in one pass, storing each in the member its row names. A
// later row finds its parent through that member, which is why the table lists parents first.
void THTMLMainForm::createMenus() {
  for (const MenuRow& row : kMenuRows) {
    QString name = QLatin1String(row.name);
    QMenu* parentMenu = row.parent ? this->*row.parent : nullptr;
    // Relies on the menu members being null until their own row has been handled; a misplaced row
    // then stops the start-up instead of being lost.
    if (row.parent && !parentMenu)
      throw std::logic_error(std::string("the menu table names a parent after ") + row.name);
    if (row.kind == 'T' || row.kind == 'M' || row.kind == 'P') {
      auto* menu = new QMenu(this);
      menu->setObjectName(name);
      menu->menuAction()->setObjectName(name);
      // Qt otherwise hides leading, trailing and doubled separators. TagMenuItem begins with one,
      // and in File1 HistStartMBar and HistEndMBar stand next to each other.
      menu->setSeparatorsCollapsible(false);
      if (row.caption) {
        menu->setTitle(tr8(row.caption));
        // Takes out the mark for the access key, so "ﾌｧｲﾙ(&F)" is announced as "ﾌｧｲﾙ(F)".
        menu->setAccessibleName(menu->title().remove(QLatin1Char('&')));
      }
      // A 'P' menu matches neither this line nor the next: it belongs to no other menu and is
      // opened by attachPopup's connection.
      if (row.kind == 'T') MainMenu1->addMenu(menu);
      if (parentMenu) parentMenu->addMenu(menu);
      if (row.click.handler) bindClick(menu, row.click);
      this->*row.menu = menu;
      continue;
    }
    QAction* action;
    if (row.kind == '-') {
      action = parentMenu->addSeparator();
    } else {
      action = new QAction(tr8(row.caption), parentMenu);
      // Check marks are managed by the handlers; see bindClick for how Qt's own toggling is
      // undone.
      action->setCheckable(row.kind == 'C');
      parentMenu->addAction(action);
      bindClick(action, row.click);
    }
    action->setObjectName(name);
    this->*row.action = action;
  }
  // The history's upper line shows only when there is a history.
  HistStartMBar->setVisible(false);
  REditPMenu->setAccessibleName(tr8("文書のメニュー"));
  ControlPMenu->setAccessibleName(tr8("ツールバーのメニュー"));
  PropPMenu->setAccessibleName(tr8("インスペクタのメニュー"));
}

// Makes a right click on the control open the menu. Both pointers are captured as they are now, so
// the menu must exist already and both must live as long as the connection.
void THTMLMainForm::attachPopup(QWidget* control, QMenu* menu) {
  control->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(control, &QWidget::customContextMenuRequested, this,
          platform::guard([control, menu](const QPoint& pos) {
            // The signal gives a point relative to the control, while popup wants screen
            // coordinates. popup also returns at once instead of waiting for the menu to close.
            menu->popup(control->mapToGlobal(pos));
          }));
}

// Connects the event that counts as a click for this kind of object: triggered, clicked,
// aboutToShow or pageChosen. The handler receives the object as Sender, which is how KJISS2Click
// and KA2Click tell their items apart.
void THTMLMainForm::bindClick(QObject* control, Click click) {
  if (!click.handler) throw std::logic_error("a click without its handler");
  // Records the handler's name on the object, so that the binding can be read back at run time.
  control->setProperty("OnClick", QByteArray(click.name));
  // Everything is captured by value because the lambda outlives this call. The guard inside keeps
  // a handler's exception from passing through Qt's event loop.
  auto run = [this, fn = click.handler, control] {
    platform::guarded([&] { (this->*fn)(control); });
  };
  if (auto* action = qobject_cast<QAction*>(control)) {
    connect(action, &QAction::triggered, this, [action, run](bool) {
      // An item's check mark is the command's to set, not the click's.
      if (action->isCheckable()) {
        // Keeps the reversal from being signalled as another change of the item.
        QSignalBlocker block(action);
        // Qt has flipped the mark before triggered arrives, so this restores the earlier state.
        // When changeReadingCode refuses, KA2Click can simply return and the old choice still
        // shows.
        action->setChecked(!action->isChecked());
      }
      run();
    });
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    connect(button, &QAbstractButton::clicked, this, [run](bool) { run(); });
  } else if (auto* menu = qobject_cast<QMenu*>(control)) {
    // Runs each time, just before the menu appears, so the handler can still bring the items up to
    // date.
    connect(menu, &QMenu::aboutToShow, this, run);
  } else if (auto* pages = qobject_cast<PageControl*>(control)) {
    connect(pages, &PageControl::pageChosen, this, run);
  } else {
    throw std::logic_error(std::string("cannot bind ") + click.name);
  }
}

// ---- The form's events --------------------------------------------------------------

void THTMLMainForm::FormCreate() {
  // A step that fails ends the sequence; the error is shown and the window opens.
  platform::guarded([this] {
    // The steps build on each other: the program folder is needed to read the settings, and the
    // settings name the tag and key files and give the hint times, kanji codes and word wrap used
    // below.
    Settings& s = settings();
    const platform::ProgramFolderChoice folder = platform::programFolderChoice();
    platform::fromOsPath(folder.folder, program.programFolder);
    program.helpFile = program.programFolder + kHelpFileName;
    SettingsIO(SettingsMode::Create, s, program.lists, *this, program.programFolder,
               platform::RegistryKey::defaultPath());
    const bool atOnce = hiddenParts_ == HiddenParts::AtOnce;
    if (atOnce) createInspectorRows();
    setApplicationHints(s.HintPause, s.HintHide);
    if (folder.takesShippedFiles)
      fillProgramFolder(program.programFolder, platform::shippedFolder());
    createMissingFile(program.programFolder, s.TagFile);
    createMissingFile(program.programFolder, s.KeyFile);
    createMissingFolder(program.programFolder, "Image");
    createMissingFolder(program.programFolder, "Temp");
    // Indexed by the stored code, in the same order as the rows of the two menus.
    QAction* const readItems[] = {KA2, KJISS1, JISJ2, EUCE2};
    QAction* const writeItems[] = {KA1, ShiftJISS1, JISJ1, EUCE1};
    for (int i = 0; i < 4; ++i) {
      // KanjiRead 2 checks JISJ2. Comparing instead of indexing means that a stored number outside
      // 0 to 3 checks nothing and reads nothing past the array.
      if (i == s.KanjiRead) readItems[i]->setChecked(true);
      if (i == s.KanjiWrite) writeItems[i]->setChecked(true);
    }
    WordWrapMenu->setChecked(s.WordWrap);
    ReadTagFile();
    // Captures only this, so it can be copied into the deferred work below, which runs after
    // FormCreate has returned.
    auto buildMenus = [this] {
      // The shortcuts come after the Tag and Tools menus, so that they reach their items.
      for (MenuKind kind : {MenuKind::Tags, MenuKind::Tool, MenuKind::Templete,
                            MenuKind::ShortCut, MenuKind::History})
        RebuildMenu(kind);
    };
    // Here everything is finished before the constructor returns, and no work is left for after
    // the first frame.
    if (atOnce) {
      BuildTagPalette();
      buildMenus();
      return;
    }
    // The inspector's rows are hidden until a tag is inspected; whatever needs them
    // sooner has all this done at once (see requireHiddenParts).
    std::function<void()> hiddenPages = buildTagPaletteFirstPage();
    // Needs its own guard, since the one around FormCreate has ended by then. The captures are
    // copies for the same reason.
    platform::afterFirstFrame(this, platform::guard([this, hiddenPages, buildMenus] {
      createInspectorRows();
      hiddenPages();
      buildMenus();
    }));
  });
}

void THTMLMainForm::FormShow() {
  // An empty document, if the settings ask for one, comes before the files named on the command
  // line.
  if (settings().NewFileChk) NewDocument("");
  for (const std::string& osArgument : arguments_) {
    // A name relative to the working folder means the same file as its full path.
    std::string osPath = osArgument;
    // With the working folder /home/u, "a.html" becomes "/home/u/a.html". If getcwd fails, the
    // name stays relative.
    if (!osPath.empty() && osPath.front() != '/') {
      char cwd[4096];
      if (::getcwd(cwd, sizeof cwd)) osPath = std::string(cwd) + "/" + osPath;
    }
    std::string argument;
    if (!platform::fromOsPath(osPath, argument)) {
      // Asked of the bytes themselves: a name that is not even UTF-8 is a file all the same.
      struct stat st;
      // Only an existing regular file is worth a message; any other argument that cannot be
      // converted is skipped silently, like a missing file below.
      if (::stat(osPath.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        platform::showStandardError(
            tr8("\nファイル名に Shift_JIS で表せない文字が含まれているため、開けません。\n") +
            QString::fromUtf8(osPath));
      continue;
    }
    if (!platform::folderExists(platform::folderPart(argument)) || !platform::fileExists(argument))
      continue;
    if (documents_->refusedForEditing(argument)) continue;
    // The order is fixed: NewDocument makes the editor that CurrentEditor then refers to, and the
    // next line loads the file into it.
    NewDocument(LongPathName(argument));
    LoadDocumentFile(documents_->CurrentEditor, argument, LoadMode::Write);
  }
}

void THTMLMainForm::FormResize() {
  // There may be no document at all, for instance when the settings ask for no new file at start
  // or after the last one is closed.
  if (documents_->DocumentList.isEmpty() || !documents_->CurrentEditor) return;
  // The text is drawn on the editor's viewport; repainting the frame would not reach it.
  documents_->CurrentEditor->viewport()->repaint();
}

void THTMLMainForm::ControlPanelResize() {
  // Keeps 5 pixels free at the right: with a panel 710 wide and the palette at 145, the palette
  // becomes 560 wide.
  TagbtnPg->resize(ControlPanel->width() - TagbtnPg->x() - 5, TagbtnPg->height());
}

// Asks about the documents in turn. CanClose arrives true and is only ever lowered, so one failed
// save decides the result even if later documents are saved.
void THTMLMainForm::FormCloseQuery(bool& CanClose) {
  const auto& list = documents_->DocumentList;
  for (int i = 0; i < list.size(); ++i) {
    int answer = AskSaveChanges(list[i]);
    if (answer == platform::AnswerYes) {
      // The others are still asked about, but a document that was to be saved and was
      // not (its file dialog cancelled) keeps the program open: closing would lose it.
      if (!SaveDocument(SaveMode::Save, i, fileNameOf(list[i]), settings().KanjiWrite))
        CanClose = false;
    } else if (answer == platform::AnswerCancel) {
      // Cancel ends the questions at once; documents saved earlier in the loop stay saved.
      CanClose = false;
      return;
    }
  }
}

// Runs once closing is certain. If writing the settings throws, the rest is skipped, and the
// documents are then destroyed by the destructor.
void THTMLMainForm::FormClose() {
  writeSettings();
  for (const std::string& file : program.lists.PreviewFiles) program.previewCopies.remove(file);
  documents_->destroyAll();
}

void THTMLMainForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (shown_) return;
  // Set before FormShow runs, so that a second show event, even one arriving while a message box
  // is open or after an error, does not open the files again.
  shown_ = true;
  platform::guarded([this] { FormShow(); });
}

// Returns the focus to the text after one of this window's dialogs. Losing activation to such a
// dialog sets editorTakesFocus_, and the next activation uses it up.
bool THTMLMainForm::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate && editorTakesFocus_) {
    editorTakesFocus_ = false;
    // Before Qt gives the focus back to what had it, or to the first control that takes it.
    if (editor::THtmlREdit* editor = documents_->CurrentEditor) editor->setFocus();
  } else if (e->type() == QEvent::WindowDeactivate) {
    // Null when another application takes over. The flag then stays as it was, and Qt gives the
    // focus back to whatever had it, perhaps an inspector field.
    QWidget* now = QApplication::activeWindow();
    if (now && now != this && now->parentWidget() && now->parentWidget()->window() == this)
      editorTakesFocus_ = true;
  }
  return QWidget::event(e);
}

// An Alt combination that reached the window unused came while the window was not the
// active one, when no shortcut or menu letter is matched: the menu bar takes its letters
// all the same.
void THTMLMainForm::keyPressEvent(QKeyEvent* e) {
  // Ctrl+Alt combinations are left to the base class.
  if ((e->modifiers() & Qt::AltModifier) && !(e->modifiers() & Qt::ControlModifier)) {
    // Built from the key and Alt alone, so Shift makes no difference. Alt+F equals the mnemonic of
    // "ﾌｧｲﾙ(&F)" and opens that menu.
    const QKeySequence pressed(e->keyCombination().key() | Qt::ALT);
    for (QAction* item : MainMenu1->actions()) {
      if (!item->isVisible() || !item->isEnabled() || QKeySequence::mnemonic(item->text()) != pressed)
        continue;
      activateWindow();
      MainMenu1->setActiveAction(item);
      return;
    }
  }
  QWidget::keyPressEvent(e);
}

void THTMLMainForm::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  platform::guarded([this] { FormResize(); });
}

void THTMLMainForm::closeEvent(QCloseEvent* e) {
  bool CanClose = true;
  // Becomes true only if FormCloseQuery ran to its end. After an exception the user's answers are
  // incomplete, so the window stays open instead of dropping unsaved text.
  bool asked = false;
  platform::guarded([&] {
    FormCloseQuery(CanClose);
    asked = true;
  });
  if (!asked || !CanClose) {
    e->ignore();
    return;
  }
  // Once the closing is allowed the window closes, even when saving the settings fails:
  // the error is shown and the program ends all the same.
  platform::guarded([this] { FormClose(); });
  e->accept();
}

// Runs the work queued by FormCreate for after the first frame without waiting for that frame.
// Code that touches the inspector's rows calls this first, because a selection change or a request
// to clear may come before they exist.
void THTMLMainForm::requireHiddenParts() { platform::runFirstFrameWorkNow(this); }

// ---- Placement ------------------------------------------------------------------------

int THTMLMainForm::windowTop() const { return y(); }
// x() and y() give the corner of the window frame, the same point that move() sets, whereas
// width() and height() leave the frame out, as resize() does.
int THTMLMainForm::windowLeft() const { return x(); }
int THTMLMainForm::windowHeight() const { return height(); }
int THTMLMainForm::windowWidth() const { return width(); }
int THTMLMainForm::propWidth() const { return ProperPanel->width(); }
// Each of these setters changes one value and keeps its partner, so they can be called in any
// order.
void THTMLMainForm::setWindowTop(int top) { move(x(), top); }
void THTMLMainForm::setWindowLeft(int left) { move(left, y()); }
// A stored size of 0 or less would give a window that X never shows, and that size would
// be written back at every closing: the window keeps at least one pixel.
void THTMLMainForm::setWindowHeight(int h) { resize(width(), std::max(h, 1)); }
void THTMLMainForm::setWindowWidth(int w) { resize(std::max(w, 1), height()); }
void THTMLMainForm::setPropWidth(int w) {
  ProperPanel->resize(w, ProperPanel->height());
  // The panel's neighbours, Panel1 and RichEditPc, have to move along with its new right edge.
  formAligner_->realign();
}

// Uses the screen the window is on, or else the primary one; with no screen the result is empty
// and its width and height are 0. On a second monitor the left and top may differ from 0.
QRect THTMLMainForm::screenArea() const {
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  return s ? s->geometry() : QRect();
}

int THTMLMainForm::screenWidth() const { return screenArea().width(); }
int THTMLMainForm::screenHeight() const { return screenArea().height(); }
int THTMLMainForm::screenLeft() const { return screenArea().x(); }
int THTMLMainForm::screenTop() const { return screenArea().y(); }

// ---- Commands of this window ----------------------------------------------------------

void THTMLMainForm::Exit1Click(QObject*) { close(); }

void THTMLMainForm::About1Click(QObject*) {
  TVersionForm form(this);
  support::CentreOver(this, &form);
  form.AppNamelab->setText(QStringLiteral("Quillmark Version"));
  // Setting the text does not resize a label that is in no layout, so a longer text would be cut
  // off.
  form.AppNamelab->adjustSize();
  form.Verlab->setText(QStringLiteral("1.13"));
  form.Verlab->adjustSize();
  platform::modal().showModal(form);
}

// The counterpart of the Create call in FormCreate, with the same folder and registry path. It
// runs after a change of kanji code or history as well as on closing, so little is lost if the
// program ends abruptly.
void THTMLMainForm::writeSettings() {
  SettingsIO(SettingsMode::Write, settings(), program.lists, *this, program.programFolder,
             platform::RegistryKey::defaultPath());
}

// ---- Documents and files ------------------------------------------------------------

void THTMLMainForm::NewFilebtmClick(QObject*) { documents_->NewDocument(""); }
void THTMLMainForm::OpenbtmClick(QObject*) { documents_->openChosenFile(); }
void THTMLMainForm::SavebtmClick(QObject*) {
  documents_->saveCurrent(SaveMode::Save, settings().KanjiWrite);
}
void THTMLMainForm::SaveAs1Click(QObject*) {
  documents_->saveCurrent(SaveMode::SaveAs, settings().KanjiWrite);
}
void THTMLMainForm::AllSaveMItemClick(QObject*) { documents_->saveAll(); }
void THTMLMainForm::KJISS2Click(QObject* Sender) {
  // The numbers match the positions in WriteCodeMItem: 1 ShiftJIS, 2 JIS, 3 EUC. Code 0, "same as
  // read", cannot come from here.
  std::uint8_t code = Sender == JISJ3 ? 2 : Sender == EUCE3 ? 3 : 1;
  documents_->saveCurrent(SaveMode::KanjiChg, code);
}
void THTMLMainForm::InsertMItemClick(QObject*) { documents_->insertChosenFile(); }
void THTMLMainForm::ClosebtmClick(QObject*) { documents_->closeCurrent(); }
void THTMLMainForm::AllCloseMItemClick(QObject*) { documents_->closeAll(); }
void THTMLMainForm::RichEditPcChange(QObject*) { documents_->followActivePage(); }
void THTMLMainForm::DropAccept1Dropped(QObject*) {
  // The list is copied: a message box on the way lets further drops in.
  const std::vector<std::string> files = DropAccept1->Files();
  documents_->openDropped(files);
}

// Serves all eight kanji code items. The item's position in its menu is the new code, and the menu
// it is found in decides whether reading or writing changes.
void THTMLMainForm::KA2Click(QObject* Sender) {
  Settings& s = settings();
  QMenu* menu = nullptr;
  int p = positionIn(ReadCodeMItem, Sender);
  if (p >= 0) {
    menu = ReadCodeMItem;
    // Choosing the current code again skips the change but still passes through the steps below. A
    // refusal returns before any mark or stored setting is touched.
    if (p != s.KanjiRead && !documents_->changeReadingCode(static_cast<std::uint8_t>(p))) return;
  } else {
    p = positionIn(WriteCodeMItem, Sender);
    if (p < 0) return;
    menu = WriteCodeMItem;
    // JISJ1 is third in its menu, so choosing it stores 2.
    s.KanjiWrite = static_cast<std::uint8_t>(p);
    // The write code is shared by all documents, so each one's display is refreshed, not just the
    // current one's.
    for (int i = 0; i < documents_->DocumentList.size(); ++i) documents_->showWriteForm(i);
  }
  // The items are in no action group, so the rule of one mark per menu is kept by hand here.
  for (QAction* a : menu->actions()) a->setChecked(a == Sender);
  writeSettings();
}

editor::THtmlREdit* THTMLMainForm::NewDocument(const std::string& name) {
  return documents_->NewDocument(name);
}
// The qualifier is needed: a bare LongPathName would find this method itself and recurse without
// end.
std::string THTMLMainForm::LongPathName(const std::string& path) { return app::LongPathName(path); }
void THTMLMainForm::LoadDocumentFile(editor::THtmlREdit* editor, const std::string& path,
                                     LoadMode mode) {
  documents_->LoadDocumentFile(editor, path, mode);
}
// Returns one of the platform's answer codes; FormCloseQuery acts on AnswerYes and AnswerCancel
// and lets anything else pass.
int THTMLMainForm::AskSaveChanges(editor::THtmlREdit* editor) {
  return documents_->AskSaveChanges(editor);
}
bool THTMLMainForm::SaveDocument(SaveMode mode, int index, const std::string& fileName,
                                 std::uint8_t kanjiCode) {
  return documents_->SaveDocument(mode, index, fileName, kanjiCode);
}
std::string THTMLMainForm::fileNameOf(editor::THtmlREdit* editor) { return editor->FileName; }
void THTMLMainForm::UpdateCutCopy(QObject* control) { documents_->UpdateCutCopy(control); }

void THTMLMainForm::historyChanged() {
  writeSettings();
  RebuildMenu(MenuKind::History);
}

// ---- The editors' notifications -------------------------------------------------------

void THTMLMainForm::connectEditor(editor::THtmlREdit* editor) {
  using editor::THtmlREdit;
  // With this as the context object, Qt drops the connection when either the editor or the window
  // is destroyed, so the captured editor is not used after its end.
  connect(editor, &THtmlREdit::selectionChanged, this,
          platform::guard([this, editor] { RichEdit1SelectionChange(editor); }));
  // The key travels by reference, so a handler can change what the editor goes on to process; the
  // parameters are therefore spelled out here.
  connect(editor, &THtmlREdit::keyDown, this, [this, editor](int& key, platform::ShiftState shift) {
    platform::guarded([&] { Richedit1OnKeyDown(editor, key, shift); });
  });
  // The signal's own arguments are taken and dropped, since the handler needs only the editor.
  connect(editor, &THtmlREdit::mouseDown, this,
          platform::guard([this, editor](auto&&...) { Richedit1MouseDown(editor); }));
  connect(editor, &THtmlREdit::textChanged, this,
          platform::guard([this, editor] { RichEdit1Change(editor); }));
}

void THTMLMainForm::RichEdit1Change(QObject*) { documents_->textChanged(); }

void THTMLMainForm::RichEdit1SelectionChange(QObject*) {
  // InspectRequest is raised by a key press, a mouse press or refreshInspector. Without it,
  // selection changes made by the program itself leave the inspector alone.
  if (!program.InspectRequest || documents_->CurrentIndex < 0) return;
  requireHiddenParts();
  UpdateCutCopy(documents_->CurrentEditor);
  // Works on the current editor, whichever editor sent the signal.
  inspector_->showTagAt(documents_->CurrentEditor);
}

void THTMLMainForm::Richedit1OnKeyDown(QObject*, int&, platform::ShiftState) {
  // Only raises the flag; if the key moves the caret, the selection change that follows updates
  // the inspector.
  program.InspectRequest = true;
}

void THTMLMainForm::Richedit1MouseDown(QObject* Sender) {
  program.InspectRequest = true;
  // Called directly because a click at the caret's present place changes no selection and would
  // send no signal.
  RichEdit1SelectionChange(Sender);
}

}  // namespace app
