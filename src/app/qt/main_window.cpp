#include "app/qt/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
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
#include "platform/qt/modal.h"
#include "platform/qt/sjis_qt.h"
#include "platform/registry.h"
#include "support/qt/message_box.h"

namespace app {
namespace {

using platform::tr8;
using Handler = void (THTMLMainForm::*)(QObject*);

// The handlers that controls can be bound to, by name.
#define HANDLER(name) {#name, &THTMLMainForm::name}
const struct {
  const char* name;
  Handler handler;
} kHandlers[] = {
    HANDLER(Exit1Click),        HANDLER(About1Click),       HANDLER(NewFilebtmClick),
    HANDLER(OpenbtmClick),      HANDLER(SavebtmClick),      HANDLER(SaveAs1Click),
    HANDLER(AllSaveMItemClick), HANDLER(ClosebtmClick),     HANDLER(AllCloseMItemClick),
    HANDLER(RichEditPcChange),  HANDLER(InsertMItemClick),  HANDLER(KJISS2Click),
    HANDLER(KA2Click),          HANDLER(DropAccept1Dropped), HANDLER(CutbtmClick),
    HANDLER(UndobtnClick),      HANDLER(SelectAllMenuClick), HANDLER(FindMenuClick),
    HANDLER(ReplaceMenuClick),  HANDLER(NextMenuClick),     HANDLER(ReMoveMItemClick),
    HANDLER(InsDateMItemClick), HANDLER(MoveTopMItemClick), HANDLER(RefreshMenuClick),
    HANDLER(Print1Click),       HANDLER(NetscapeMenuClick), HANDLER(KNNN1Click),
    HANDLER(K1Click),           HANDLER(KR2Click),          HANDLER(KS2Click),
    HANDLER(K9Click),           HANDLER(K11Click),          HANDLER(KF1Click),
    HANDLER(WordWrapMenuClick), HANDLER(FeelHelpClick),     HANDLER(SelAll1PropPMItemClick),
    HANDLER(ToolItemClick),     HANDLER(HistItemClick),     HANDLER(File1Click),
};
#undef HANDLER

Handler findHandler(const char* name) {
  for (const auto& h : kHandlers)
    if (qstrcmp(h.name, name) == 0) return h.handler;
  throw std::logic_error(std::string("no handler named ") + name);
}

// The nine speed buttons of the tool bar, each 25 x 25.
const struct {
  const char* name;
  int left, top;
  const char* hint;
  bool enabled;
  const char* handler;
  const char* picture;
  QToolButton* THTMLMainForm::*field;
} kSpeedButtons[] = {
    {"NewFilebtm", 8, 8, "新規作成", true, "NewFilebtmClick", "document-new", &THTMLMainForm::NewFilebtm},
    {"Openbtm", 32, 8, "開く", true, "OpenbtmClick", "document-open", &THTMLMainForm::Openbtm},
    {"Savebtm", 8, 32, "上書き保存", false, "SavebtmClick", "document-save", &THTMLMainForm::Savebtm},
    {"Closebtm", 32, 32, "閉じる", false, "ClosebtmClick", "document-close", &THTMLMainForm::Closebtm},
    {"Cutbtm", 64, 8, "切り取り", false, "CutbtmClick", "edit-cut", &THTMLMainForm::Cutbtm},
    {"Copybtm", 88, 8, "コピー", false, "CutbtmClick", "edit-copy", &THTMLMainForm::Copybtm},
    {"Pastebtm", 112, 8, "貼り付け", false, "CutbtmClick", "edit-paste", &THTMLMainForm::Pastebtm},
    {"Undobtn", 64, 32, "元に戻す", false, "UndobtnClick", "edit-undo", &THTMLMainForm::Undobtn},
    {"Redobtn", 88, 32, "やり直し", false, "UndobtnClick", "edit-redo", &THTMLMainForm::Redobtn},
};

// The main menu and the popup menus, in order. Kinds: 'M' a menu (a top menu, a submenu
// or a popup menu, whose handler runs when it opens), 'I' an item, 'C' an item with a
// check mark, '-' a separator line. A popup menu has no parent.
struct MenuRow {
  char kind;
  const char* parent;
  const char* name;
  const char* caption;
  const char* handler;
  QMenu* THTMLMainForm::*menu;
  QAction* THTMLMainForm::*action;
};
#define MENU(parent, name, caption, handler) \
  {'M', #parent, #name, caption, handler, &THTMLMainForm::name, nullptr}
#define POPUP(name) {'M', nullptr, #name, nullptr, "File1Click", &THTMLMainForm::name, nullptr}
#define ITEM(parent, name, caption, handler) \
  {'I', #parent, #name, caption, handler, nullptr, &THTMLMainForm::name}
#define CHECK(parent, name, caption, handler) \
  {'C', #parent, #name, caption, handler, nullptr, &THTMLMainForm::name}
#define SEP(parent, name) {'-', #parent, #name, nullptr, nullptr, nullptr, &THTMLMainForm::name}
const MenuRow kMenuRows[] = {
    MENU(MainMenu1, File1, "ﾌｧｲﾙ(&F)", "File1Click"),
    ITEM(File1, New1, "新規作成(&N)", "NewFilebtmClick"),
    ITEM(File1, Open1, "開く(&O)...", "OpenbtmClick"),
    ITEM(File1, Close1, "閉じる(&C)", "ClosebtmClick"),
    ITEM(File1, AllCloseMItem, "すべて閉じる(&E)", "AllCloseMItemClick"),
    SEP(File1, N1),
    ITEM(File1, Save1, "上書き保存(&S)", "SavebtmClick"),
    ITEM(File1, SaveAs1, "名前を付けて保存(&A)...", "SaveAs1Click"),
    ITEM(File1, AllSaveMItem, "すべて保存(&L)", "AllSaveMItemClick"),
    SEP(File1, N18),
    MENU(File1, TempMItem, "ﾃﾝﾌﾟﾚｰﾄ(&T)", nullptr),
    ITEM(File1, InsertMItem, "ﾌｧｲﾙの挿入(&I)...", "InsertMItemClick"),
    MENU(File1, ChgKCodeMitem, "漢字ｺｰﾄﾞの変換(&E)", nullptr),
    ITEM(ChgKCodeMitem, KJISS2, "ShiftJISに変換して保存(&S)...", "KJISS2Click"),
    ITEM(ChgKCodeMitem, JISJ3, "JISに変換して保存(&J)...", "KJISS2Click"),
    ITEM(ChgKCodeMitem, EUCE3, "EUCに変換して保存(&E)...", "KJISS2Click"),
    SEP(File1, N2),
    ITEM(File1, Print1, "印刷(&P)...", "Print1Click"),
    SEP(File1, HistStartMBar),
    SEP(File1, HistEndMBar),
    ITEM(File1, Exit1, "終了(&X)", "Exit1Click"),
    MENU(MainMenu1, EditMItem, "編集(&E)", "File1Click"),
    ITEM(EditMItem, UndoMenu, "元に戻す(&U)", "UndobtnClick"),
    ITEM(EditMItem, RedoMenu, "やり直し(&R)", "UndobtnClick"),
    SEP(EditMItem, K3),
    ITEM(EditMItem, CutMenu, "切り取り(&T)", "CutbtmClick"),
    ITEM(EditMItem, CopyMenu, "コピー(&C)", "CutbtmClick"),
    ITEM(EditMItem, PasteMenu, "貼り付け(&P)", "CutbtmClick"),
    ITEM(EditMItem, SelectAllMenu, "すべて選択(&L)", "SelectAllMenuClick"),
    SEP(EditMItem, N4),
    ITEM(EditMItem, FindMenu, "検索(&F)...", "FindMenuClick"),
    ITEM(EditMItem, ReplaceMenu, "置換(&R)...", "ReplaceMenuClick"),
    ITEM(EditMItem, NextMenu, "次を検索(&S)", "NextMenuClick"),
    SEP(EditMItem, N14),
    MENU(EditMItem, ChgCollMenu, "変換(&V)", nullptr),
    ITEM(ChgCollMenu, toSmallMItem, "大文字を小文字に(&L)", "ReMoveMItemClick"),
    ITEM(ChgCollMenu, toBigMItem, "小文字を大文字に(&U)", "ReMoveMItemClick"),
    ITEM(ChgCollMenu, ToHankMItem, "半角ｶﾅを全角ｶﾅに(&K)", "ReMoveMItemClick"),
    SEP(ChgCollMenu, N17),
    ITEM(ChgCollMenu, ReMoveMItem, "タグを取り除く(&R)", "ReMoveMItemClick"),
    ITEM(ChgCollMenu, KeepTagMItem, "タグだけを残す(&K)", "ReMoveMItemClick"),
    ITEM(ChgCollMenu, ToSplChMItem, "< > を特殊記号に(&G)", "ReMoveMItemClick"),
    SEP(ChgCollMenu, N15),
    ITEM(ChgCollMenu, ToPtagMItem, "改行を<P>に(&P)", "ReMoveMItemClick"),
    ITEM(ChgCollMenu, ToBRtagMItem, "改行を<BR>に(&B)", "ReMoveMItemClick"),
    ITEM(EditMItem, InsDateMItem, "日付の挿入(&D)", "InsDateMItemClick"),
    SEP(EditMItem, N16),
    ITEM(EditMItem, MoveTopMItem, "先頭行へ移動(&O)", "MoveTopMItemClick"),
    ITEM(EditMItem, MoveEndMItem, "最終行へ移動(&E)", "MoveTopMItemClick"),
    SEP(EditMItem, N5),
    ITEM(EditMItem, RefreshMenu, "再描画(&H)", "RefreshMenuClick"),
    MENU(MainMenu1, BrowMenu, "ﾌﾞﾗｳｻ(&B)", "File1Click"),
    ITEM(BrowMenu, NetscapeMenu, "Netscapeでﾘﾛｰﾄﾞ(&N)", "NetscapeMenuClick"),
    ITEM(BrowMenu, IExploreMenu, "IExploreでﾘﾛｰﾄﾞ(&I)", "NetscapeMenuClick"),
    SEP(BrowMenu, N10),
    ITEM(BrowMenu, KNNN1, "Netscapeの起動(&R)", "KNNN1Click"),
    ITEM(BrowMenu, KIE1, "IExploreの起動(&L)", "KNNN1Click"),
    MENU(MainMenu1, TagMenuItem, "ﾀｸﾞ(&T)", "File1Click"),
    SEP(TagMenuItem, TagBarMItem),
    ITEM(TagMenuItem, TagEditMItem, "ﾀｸﾞ編集(&E)...", "K1Click"),
    MENU(MainMenu1, ToolsMenu, "ﾂｰﾙ(&L)", nullptr),
    SEP(ToolsMenu, ToolBarMItem),
    ITEM(ToolsMenu, KR2, "外部ﾂｰﾙ編集(&E)...", "KR2Click"),
    MENU(MainMenu1, SetMItem, "設定(&S)", nullptr),
    ITEM(SetMItem, KS2, "全般の設定(&S)...", "KS2Click"),
    ITEM(SetMItem, K9, "ｷｰ割り当て(&K)...", "K9Click"),
    ITEM(SetMItem, K11, "ﾃﾝﾌﾟﾚｰﾄの編集(&T)", "K11Click"),
    ITEM(SetMItem, KF1, "ﾌｫﾝﾄの設定(&F)...", "KF1Click"),
    SEP(SetMItem, N12),
    MENU(SetMItem, ReadCodeMItem, "読込時の漢字ｺｰﾄﾞ(&R)", nullptr),
    CHECK(ReadCodeMItem, KA2, "自動判別(&A)", "KA2Click"),
    CHECK(ReadCodeMItem, KJISS1, "ShiftJISで読込む(&S)", "KA2Click"),
    CHECK(ReadCodeMItem, JISJ2, "JISで読込む(&J)", "KA2Click"),
    CHECK(ReadCodeMItem, EUCE2, "EUCで読込む(&E)", "KA2Click"),
    MENU(SetMItem, WriteCodeMItem, "保存時の漢字ｺｰﾄﾞ(&W)", nullptr),
    CHECK(WriteCodeMItem, KA1, "読込時と同じ(&A)", "KA2Click"),
    CHECK(WriteCodeMItem, ShiftJISS1, "ShiftJISで保存(&S)", "KA2Click"),
    CHECK(WriteCodeMItem, JISJ1, "JISで保存(&J)", "KA2Click"),
    CHECK(WriteCodeMItem, EUCE1, "EUCで保存(&E)", "KA2Click"),
    SEP(SetMItem, N13),
    CHECK(SetMItem, WordWrapMenu, "ﾃｷｽﾄの折り返し(&P)", "WordWrapMenuClick"),
    MENU(MainMenu1, Help1, "ﾍﾙﾌﾟ(&H)", "File1Click"),
    ITEM(Help1, FeelHelp, "状況感知型ﾍﾙﾌﾟ(&S)", "FeelHelpClick"),
    ITEM(Help1, ContentsHelp, "目次(&C)", "FeelHelpClick"),
    ITEM(Help1, TopicHelp, "ﾄﾋﾟｯｸの検索(&H)", "FeelHelpClick"),
    SEP(Help1, N6),
    ITEM(Help1, About1, "ﾊﾞｰｼﾞｮﾝ情報'(&A)...", "About1Click"),
    POPUP(REditPMenu),
    MENU(REditPMenu, PopTagsMItem, "ﾀｸﾞ(&T)", nullptr),
    SEP(REditPMenu, N3),
    ITEM(REditPMenu, UndoMItem, "元に戻す(&U)", "UndobtnClick"),
    ITEM(REditPMenu, RedoMItem, "やり直し(&R)", "UndobtnClick"),
    SEP(REditPMenu, N9),
    ITEM(REditPMenu, CutMItem, "切り取り(&T)", "CutbtmClick"),
    ITEM(REditPMenu, CopyMItem, "コピー(&C)", "CutbtmClick"),
    ITEM(REditPMenu, PasteMItem, "貼り付け(&P)", "CutbtmClick"),
    ITEM(REditPMenu, SelectAllMItem, "すべて選択(&L)", "SelectAllMenuClick"),
    SEP(REditPMenu, N8),
    ITEM(REditPMenu, PNetscapeMenu, "Netscapeでﾘﾛｰﾄﾞ(&R)", "NetscapeMenuClick"),
    ITEM(REditPMenu, PIExploreMenu, "IExploreでﾘﾛｰﾄﾞ(&L)", "NetscapeMenuClick"),
    SEP(REditPMenu, N11),
    ITEM(REditPMenu, KH1, "再描画(&H)", "RefreshMenuClick"),
    POPUP(ControlPMenu),
    ITEM(ControlPMenu, NewCpMItem, "新規作成(&N)", "NewFilebtmClick"),
    ITEM(ControlPMenu, OpenCpMItem, "開く(&O)...", "OpenbtmClick"),
    ITEM(ControlPMenu, CloseCpMItem, "閉じる(&C)", "ClosebtmClick"),
    ITEM(ControlPMenu, AllCloseCpMItem, "すべて閉じる(&E)", "AllCloseMItemClick"),
    SEP(ControlPMenu, N7),
    ITEM(ControlPMenu, SaveCpMItem, "上書き保存(&S)", "SavebtmClick"),
    ITEM(ControlPMenu, SaveAsCpMItem, "名前を付けて保存(&A)...", "SaveAs1Click"),
    ITEM(ControlPMenu, AllSaveCpMItem, "すべて保存(&L)", "AllSaveMItemClick"),
    POPUP(PropPMenu),
    ITEM(PropPMenu, CutPropPMItem, "切り取り(&T)", "CutbtmClick"),
    ITEM(PropPMenu, CopyPropPMItem, "コピー(&C)", "CutbtmClick"),
    ITEM(PropPMenu, PastePropPMItem, "貼り付け(&P)", "CutbtmClick"),
    ITEM(PropPMenu, SelAll1PropPMItem, "すべて選択(&L)", "SelAll1PropPMItemClick"),
};
#undef MENU
#undef POPUP
#undef ITEM
#undef CHECK
#undef SEP

}  // namespace

THTMLMainForm::THTMLMainForm(ProgramState& state, std::vector<std::string> arguments,
                             QWidget* parent)
    : QWidget(parent), program(state), arguments_(std::move(arguments)) {
  setObjectName(QStringLiteral("HTMLMainForm"));
  setWindowTitle(QStringLiteral("Quillmark"));
  setAccessibleName(QStringLiteral("Quillmark"));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));  // silver
  setPalette(pal);
  setAutoFillBackground(true);
  QFont font(tr8("ＭＳ Ｐゴシック"));
  font.setPixelSize(12);
  setFont(font);
  move(259, 225);
  resize(710, 556);

  createControls();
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

THTMLMainForm::~THTMLMainForm() = default;

void THTMLMainForm::createControls() {
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  MainMenu1->setAccessibleName(tr8("メニューバー"));
  MainMenu1->setContextMenuPolicy(Qt::PreventContextMenu);

  ControlPanel = new Panel(this);
  ControlPanel->setObjectName(QStringLiteral("ControlPanel"));
  ControlPanel->setAccessibleName(tr8("ツールバー"));
  ControlPanel->setFrameShape(QFrame::NoFrame);
  ControlPanel->resize(width(), 64);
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
  TagbtnPg->setGeometry(145, 6, 552, 53);
  TagbtnPg->setFocusPolicy(Qt::NoFocus);
  TagbtnPg->tabBar()->setFocusPolicy(Qt::NoFocus);

  // The user drags ProperPanel's right edge to set the inspector's width.
  ProperPanel = new support::TSplitPanel(this);
  ProperPanel->setObjectName(QStringLiteral("ProperPanel"));
  ProperPanel->setAccessibleName(tr8("属性インスペクタ"));
  ProperPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  ProperPanel->setLineWidth(2);
  ProperPanel->resize(164, height());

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
  bindClick(RichEditPc, "RichEditPcChange");

  panelAligner_ = new Aligner(ControlPanel);
  panelAligner_->add(Bevel1, Align::Top);
  panelAligner_->add(Bevel2, Align::Bottom);
  formAligner_ = new Aligner(this);
  formAligner_->add(MainMenu1, Align::Top);
  formAligner_->add(ControlPanel, Align::Top);
  formAligner_->add(ProperPanel, Align::Left);
  formAligner_->add(Panel1, Align::Left);
  formAligner_->add(RichEditPc, Align::Client);
}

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
    button->setFocusPolicy(Qt::NoFocus);
    bindClick(button, b.handler);
    this->*b.field = button;
  }
}

void THTMLMainForm::createMenus() {
  std::vector<std::pair<QString, QMenu*>> menus;
  auto menuNamed = [&](const char* name) -> QMenu* {
    for (auto& [n, m] : menus)
      if (n == QLatin1String(name)) return m;
    throw std::logic_error(std::string("no menu named ") + name);
  };
  for (const MenuRow& row : kMenuRows) {
    QString name = QLatin1String(row.name);
    bool onBar = row.parent && qstrcmp(row.parent, "MainMenu1") == 0;
    QMenu* parentMenu = row.parent && !onBar ? menuNamed(row.parent) : nullptr;
    if (row.kind == 'M') {
      auto* menu = new QMenu(this);
      menu->setObjectName(name);
      menu->menuAction()->setObjectName(name);
      menu->setSeparatorsCollapsible(false);
      if (row.caption) {
        menu->setTitle(tr8(row.caption));
        menu->setAccessibleName(menu->title().remove(QLatin1Char('&')));
      }
      if (onBar) MainMenu1->addMenu(menu);
      if (parentMenu) parentMenu->addMenu(menu);
      if (row.handler) bindClick(menu, row.handler);
      menus.emplace_back(name, menu);
      this->*row.menu = menu;
      continue;
    }
    QAction* action;
    if (row.kind == '-') {
      action = parentMenu->addSeparator();
    } else {
      action = new QAction(tr8(row.caption), parentMenu);
      action->setCheckable(row.kind == 'C');
      parentMenu->addAction(action);
      bindClick(action, row.handler);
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

void THTMLMainForm::attachPopup(QWidget* control, QMenu* menu) {
  control->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(control, &QWidget::customContextMenuRequested, this,
          platform::guard([control, menu](const QPoint& pos) {
            menu->popup(control->mapToGlobal(pos));
          }));
}

void THTMLMainForm::bindClick(QObject* control, const char* handler) {
  Handler fn = findHandler(handler);
  control->setProperty("OnClick", QByteArray(handler));
  auto run = [this, fn, control] { platform::guarded([&] { (this->*fn)(control); }); };
  if (auto* action = qobject_cast<QAction*>(control)) {
    connect(action, &QAction::triggered, this, [action, run](bool) {
      // An item's check mark is the command's to set, not the click's.
      if (action->isCheckable()) {
        QSignalBlocker block(action);
        action->setChecked(!action->isChecked());
      }
      run();
    });
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    connect(button, &QAbstractButton::clicked, this, [run](bool) { run(); });
  } else if (auto* menu = qobject_cast<QMenu*>(control)) {
    connect(menu, &QMenu::aboutToShow, this, run);
  } else if (auto* pages = qobject_cast<PageControl*>(control)) {
    connect(pages, &PageControl::pageChosen, this, run);
  } else {
    throw std::logic_error(std::string("cannot bind ") + handler);
  }
}

// ---- The form's events --------------------------------------------------------------

void THTMLMainForm::FormCreate() {
  // A step that fails ends the sequence; the error is shown and the window opens.
  platform::guarded([this] {
    Settings& s = settings();
    program.programFolder = platform::programFolder();
    program.helpFile = program.programFolder + kHelpFileName;
    SettingsIO("Create", s, program.lists, *this, program.programFolder,
               platform::RegistryKey::defaultPath());
    createInspectorRows();
    setApplicationHints(s.HintPause, s.HintHide);
    CreateMissingFile(program.programFolder, s.TagFile);
    CreateMissingFile(program.programFolder, s.KeyFile);
    CreateMissingFolder(program.programFolder, "Image");
    CreateMissingFolder(program.programFolder, "Temp");
    QAction* const readItems[] = {KA2, KJISS1, JISJ2, EUCE2};
    QAction* const writeItems[] = {KA1, ShiftJISS1, JISJ1, EUCE1};
    for (int i = 0; i < 4; ++i) {
      if (i == s.KanjiRead) readItems[i]->setChecked(true);
      if (i == s.KanjiWrite) writeItems[i]->setChecked(true);
    }
    WordWrapMenu->setChecked(s.WordWrap);
    ReadTagFile();
    BuildTagPalette();
    // The shortcuts come after the Tag and Tools menus, so that they reach their items.
    for (const char* kind : {"Tags", "Tool", "Templete", "ShortCut", "History"})
      RebuildMenu(kind);
  });
}

void THTMLMainForm::FormShow() {
  if (settings().NewFileChk) NewDocument("");
  for (const std::string& osArgument : arguments_) {
    // A name relative to the working folder means the same file as its full path.
    std::string osPath = osArgument;
    if (!osPath.empty() && osPath.front() != '/') {
      char cwd[4096];
      if (::getcwd(cwd, sizeof cwd)) osPath = std::string(cwd) + "/" + osPath;
    }
    std::string argument;
    if (!platform::fromOsPath(osPath, argument)) {
      // Asked of the bytes themselves: a name that is not even UTF-8 is a file all the same.
      struct stat st;
      if (::stat(osPath.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        platform::showStandardError(
            tr8("\nファイル名に Shift_JIS で表せない文字が含まれているため、開けません。\n") +
            QString::fromUtf8(osPath));
      continue;
    }
    if (!platform::folderExists(platform::folderPart(argument)) || !platform::fileExists(argument))
      continue;
    if (refusedAsTooLarge(argument)) continue;
    NewDocument(LongPathName(argument));
    LoadDocumentFile(program.CurrentEditor, argument, "Write");
  }
}

void THTMLMainForm::FormResize() {
  if (program.DocumentList.isEmpty() || !program.CurrentEditor) return;
  // The text is drawn on the editor's viewport; repainting the frame would not reach it.
  program.CurrentEditor->viewport()->repaint();
}

void THTMLMainForm::ControlPanelResize() {
  TagbtnPg->resize(ControlPanel->width() - TagbtnPg->x() - 5, TagbtnPg->height());
}

void THTMLMainForm::FormCloseQuery(bool& CanClose) {
  const auto& documents = program.DocumentList;
  for (int i = 0; i < documents.size(); ++i) {
    int answer = AskSaveChanges(documents[i]);
    if (answer == platform::AnswerYes) {
      // The others are still asked about, but a document that was to be saved and was
      // not (its file dialog cancelled) keeps the program open: closing would lose it.
      if (!SaveDocument("Save", i, fileNameOf(documents[i]), settings().KanjiWrite))
        CanClose = false;
    } else if (answer == platform::AnswerCancel) {
      CanClose = false;
      return;
    }
  }
}

void THTMLMainForm::FormClose() {
  SettingsIO("Write", settings(), program.lists, *this, program.programFolder,
             platform::RegistryKey::defaultPath());
  for (const std::string& file : program.lists.PreviewFiles)
    ::unlink(platform::toOsPath(file).c_str());  // a copy that cannot go stays
  while (RichEditPc->count() > 0) {
    QWidget* sheet = RichEditPc->widget(0);
    RichEditPc->removeTab(0);
    delete sheet;
  }
  program.DocumentList.clear();
}

void THTMLMainForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (shown_) return;
  shown_ = true;
  platform::guarded([this] { FormShow(); });
}

void THTMLMainForm::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  platform::guarded([this] { FormResize(); });
}

void THTMLMainForm::closeEvent(QCloseEvent* e) {
  bool CanClose = true;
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

// ---- Placement ------------------------------------------------------------------------

int THTMLMainForm::windowTop() const { return y(); }
int THTMLMainForm::windowLeft() const { return x(); }
int THTMLMainForm::windowHeight() const { return height(); }
int THTMLMainForm::windowWidth() const { return width(); }
int THTMLMainForm::propWidth() const { return ProperPanel->width(); }
void THTMLMainForm::setWindowTop(int top) { move(x(), top); }
void THTMLMainForm::setWindowLeft(int left) { move(left, y()); }
// A stored size of 0 or less would give a window that X never shows, and that size would
// be written back at every closing: the window keeps at least one pixel.
void THTMLMainForm::setWindowHeight(int h) { resize(width(), std::max(h, 1)); }
void THTMLMainForm::setWindowWidth(int w) { resize(std::max(w, 1), height()); }
void THTMLMainForm::setPropWidth(int w) {
  ProperPanel->resize(w, ProperPanel->height());
  formAligner_->realign();
}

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
  form.AppNamelab->adjustSize();
  form.Verlab->setText(QStringLiteral("1.13"));
  form.Verlab->adjustSize();
  platform::modal().showModal(form);
}

// ---- Commands whose subsystems fill them in -------------------------------------------

void THTMLMainForm::CutbtmClick(QObject*) {}
void THTMLMainForm::UndobtnClick(QObject*) {}
void THTMLMainForm::SelectAllMenuClick(QObject*) {}
void THTMLMainForm::FindMenuClick(QObject*) {}
void THTMLMainForm::ReplaceMenuClick(QObject*) {}
void THTMLMainForm::NextMenuClick(QObject*) {}
void THTMLMainForm::ReMoveMItemClick(QObject*) {}
void THTMLMainForm::InsDateMItemClick(QObject*) {}
void THTMLMainForm::MoveTopMItemClick(QObject*) {}
void THTMLMainForm::RefreshMenuClick(QObject*) {}
void THTMLMainForm::Print1Click(QObject*) {}
void THTMLMainForm::NetscapeMenuClick(QObject*) {}
void THTMLMainForm::KNNN1Click(QObject*) {}
void THTMLMainForm::K1Click(QObject*) {}
void THTMLMainForm::KR2Click(QObject*) {}
void THTMLMainForm::KS2Click(QObject*) {}
void THTMLMainForm::K9Click(QObject*) {}
void THTMLMainForm::K11Click(QObject*) {}
void THTMLMainForm::KF1Click(QObject*) {}
void THTMLMainForm::SelAll1PropPMItemClick(QObject*) {}
void THTMLMainForm::ToolItemClick(QObject*) {}

void THTMLMainForm::createInspectorRows() {}
void THTMLMainForm::ReadTagFile() {}
void THTMLMainForm::BuildTagPalette() {}

}  // namespace app
