/*
 * Builds and runs a tabbed dialog that edits a GeneralSettings value. The constructor makes the
 * pages and then the three buttons; load copies a value into the controls, and taken reads the
 * controls back into a copy of it, so load has to come before OK. OK first checks the paths and
 * the backup fields, then either shows the refused field or passes the result of taken to OnOk and
 * closes. In between, handlers grey out dependent controls and refresh the previews; they read the
 * present state of the controls, so load can call them directly.
 */
#include "custom/qt/setting.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "custom/qt/entry_forms.h"
#include "editor/qt/html_redit.h"
#include "platform/help.h"
#include "platform/help_topics.h"
#include "platform/qt/error_report.h"
#include "platform/qt/help.h"
#include "platform/qt/modal.h"
#include "platform/qt/sjis_line_edit.h"
#include "platform/qt/sjis_qt.h"
#include "platform/sjis_codec.h"
#include "richedit/qt/style_fonts.h"
#include "support/qt/message_box.h"

namespace custom {
namespace {

using platform::fromQString;
using platform::toQString;
using platform::tr8;

// One row per page. The position of a row is the page's tab index, which the constructor,
// Button3Click and the page number of a refusal all rely on, so the rows, the `pages` array in the
// constructor and SettingPage have to keep one order.
struct PageLook {
  const char* name;
  const char* caption;
  int helpTopic;
};
// In the order of SettingPage.
const PageLook kPages[] = {
    {"BrowserTabS", " ﾌﾞﾗｳｻﾞ ", platform::helpTopic("BrowserTabS")},
    {"ReLoadTabS", " ﾘﾛｰﾄﾞ ", platform::helpTopic("ReLoadTabS")},
    {"FileTabS", " ﾌｧｲﾙ ", platform::helpTopic("FileTabS")},
    {"EditTabS", " ｴﾃﾞｨﾀ 1", platform::helpTopic("EditTabS")},
    {"EditTabS2", " ｴﾃﾞｨﾀ 2", platform::helpTopic("EditTabS2")},
    {"EmphTabS", " 強調色 ", platform::helpTopic("EmphTabS")},
    {"UrlTabS", " URL ", platform::helpTopic("UrlTabS")},
    {"ElseTabS", " その他 ", platform::helpTopic("ElseTabS")},
};

// Packs red into the lowest byte, then green, then blue: red 255, green 128, blue 0 gives 255 +
// 128 * 256 = 33023. The alpha value is dropped.
std::uint32_t colorValue(const QColor& c) {
  return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
         static_cast<std::uint32_t>(c.blue()) << 16;
}

QLabel* caption(QWidget* parent, const char* name, const char* text, int left, int top) {
  auto* l = place(new QLabel(tr8(text), parent), {name, nullptr, left, top, 0, 0});
  // The size is passed as 0 by 0 and then taken from the text, so a caption given empty and filled
  // later needs a resize of its own.
  l->adjustSize();
  return l;
}

// Names the field after its label, which gives it the focus by its accelerator.
void tie(QLabel* label, QWidget* field) {
  // The accessible name is copied at this moment; a later change of the label's text does not
  // reach the field.
  label->setBuddy(field);
  field->setAccessibleName(label->text().remove(QLatin1Char('&')));
}

QCheckBox* checkBox(QWidget* parent, const ControlLook& look) {
  return place(new QCheckBox(tr8(look.caption), parent), look);
}

QRadioButton* radioButton(QWidget* parent, const ControlLook& look) {
  return place(new QRadioButton(tr8(look.caption), parent), look);
}

QGroupBox* groupBox(QWidget* parent, const ControlLook& look) {
  // A null caption makes a group with no title, for the groups whose title is a check box laid
  // over the edge.
  return place(new QGroupBox(look.caption ? tr8(look.caption) : QString(), parent), look);
}

// A check box lying on the top edge of its group: drawn over the group's line, and
// naming the group to screen readers.
QCheckBox* edgeCheckBox(QWidget* parent, const ControlLook& look, QGroupBox* group) {
  // The box is a child of the page and not of the group. A disabled group disables its children,
  // so a box inside it could never turn the group on again.
  QCheckBox* box = checkBox(parent, look);
  // The filled background hides the piece of the group's line that runs behind the text.
  box->setAutoFillBackground(true);
  box->raise();
  group->setAccessibleName(box->text().remove(QLatin1Char('&')));
  return box;
}

QLineEdit* numberEdit(QWidget* parent, const ControlLook& look) {
  QLineEdit* e = lineEdit(parent, look);
  // The number is not typed: load sets it and HistCouUpDnMouseDown steps it. That is why taken can
  // turn the text straight into an int.
  e->setReadOnly(true);
  e->setAlignment(Qt::AlignRight);
  return e;
}

// Draws a small black triangle pointing down, on a transparent ground so that the button shows
// through in any state.
QPixmap colorButtonPicture() {
  QPixmap p(8, 8);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  painter.drawPolygon(QPolygon({QPoint(0, 2), QPoint(7, 2), QPoint(3, 6)}));
  return p;
}

// Tabs with narrow margins, so that all eight pages' tabs show in one row.
class NarrowTabs : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  // Changes just the horizontal space of a tab; every other measure comes from the base style.
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_TabBarTabHSpace) return 10;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

class PageControl : public QTabWidget {
 public:
  explicit PageControl(QWidget* parent) : QTabWidget(parent) {
    // The proxy is made from the style's name and so gets a base style of its own. Given the
    // application's style object, it would take ownership of it and delete it with the dialog.
    auto* style = new NarrowTabs(QApplication::style()->name());
    // setStyle does not take ownership, so the tab bar is made the parent and the style is deleted
    // along with it.
    style->setParent(tabBar());
    tabBar()->setStyle(style);
    // Keeps the captions whole instead of shortening them with dots.
    tabBar()->setElideMode(Qt::ElideNone);
  }
};

// Unlike clicked, toggled is emitted by setChecked too, so handlers also run while load fills the
// form. It is not emitted when the state stays the same, which is why load calls the handlers once
// more itself.
template <class F>
void onToggled(QAbstractButton* button, F handler) {
  QObject::connect(button, &QAbstractButton::toggled, button,
                   platform::guard([handler](bool) { handler(); }));
}

}  // namespace

// ---- The parts ---------------------------------------------------------------------

RadioGroup::RadioGroup(const char* name, const char* caption, std::vector<const char*> items,
                       QWidget* parent)
    : QGroupBox(tr8(caption), parent), buttons_(new QButtonGroup(this)) {
  setObjectName(QLatin1String(name));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 2, 8, 2);
  column->setSpacing(0);
  int i = 0;
  for (const char* text : items) {
    auto* b = new QRadioButton(tr8(text), this);
    // The number in the name equals the button's id: the first item of TempSetRg is "TempSetRg0"
    // with id 0. The ids are what ItemIndex returns, so the order of `items` decides the stored
    // values.
    b->setObjectName(QLatin1String(name) + QString::number(i));
    buttons_->addButton(b, i++);
    column->addWidget(b);
  }
}

// Gives -1 when no button is checked.
int RadioGroup::ItemIndex() const { return buttons_->checkedId(); }

// An index outside the items, such as 5 in a group of three, finds no button and leaves the whole
// group unchecked. ItemIndex is then -1, which tells taken to keep the loaded value.
void RadioGroup::setItemIndex(int index) {
  if (QAbstractButton* b = buttons_->button(index)) {
    b->setChecked(true);
    return;
  }
  // An exclusive group never unchecks its last button by itself.
  buttons_->setExclusive(false);
  for (QAbstractButton* b : buttons_->buttons()) b->setChecked(false);
  buttons_->setExclusive(true);
}

// The cast holds because the constructor puts nothing but radio buttons into the group. An index
// outside the items gives null.
QRadioButton* RadioGroup::item(int index) const {
  return static_cast<QRadioButton*>(buttons_->button(index));
}

ColorSwatch::ColorSwatch(const char* name, const QString& what, QWidget* parent)
    : QLabel(parent), what_(what) {
  setObjectName(QLatin1String(name));
  // Without this the label would not paint its Window colour, and that colour is all a swatch
  // shows.
  setAutoFillBackground(true);
  // Sets the palette and the accessible name from the start, before load brings the real colour.
  setColor(0);
}

void ColorSwatch::setColor(std::uint32_t color) {
  // The number is kept as given, beside the palette, so that a colour the user leaves alone goes
  // back unchanged.
  color_ = color;
  QPalette pal = palette();
  // The colour shows whether the swatch is enabled or not.
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    pal.setColor(group, QPalette::Window, richedit::toQColor(color));
  setPalette(pal);
  // The colour is put into words for screen readers as the caption followed by a value like
  // "#ff0000", and is renewed with each change.
  setAccessibleName(what_ + QLatin1Char(' ') + richedit::toQColor(color).name());
}

UpDownButton::UpDownButton(const char* name, QWidget* parent) : QWidget(parent) {
  setObjectName(QLatin1String(name));
}

void UpDownButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // With an odd height the lower half gets the extra row: a height of 15 gives 7 rows above and 8
  // below.
  const int half = height() / 2;
  const QRect parts[] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
  const QStyle::PrimitiveElement arrows[] = {QStyle::PE_IndicatorArrowUp,
                                             QStyle::PE_IndicatorArrowDown};
  for (int i = 0; i < 2; ++i) {
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = parts[i];
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    // The arrow is drawn into a smaller rectangle, 3 pixels in at the sides and 1 at top and
    // bottom, so that it stays inside the bevel.
    option.rect = parts[i].adjusted(3, 1, -3, -1);
    style()->drawPrimitive(arrows[i], &option, &painter, this);
  }
}

void UpDownButton::mousePressEvent(QMouseEvent* e) {
  // Just the height of the press is passed on; which half it means is worked out from that and the
  // height of the button. Other mouse buttons do nothing.
  if (e->button() == Qt::LeftButton && OnMouseDown) OnMouseDown(e->position().toPoint().y());
}

// ---- The form ------------------------------------------------------------------------

TSetForm::TSetForm(QWidget* mainWindow) : QDialog(mainWindow), mainWindow_(mainWindow) {
  setUpForm(*this, "SetForm", "全般の設定", 443, 327);
  SettingPc = place(new PageControl(this), {"SettingPc", nullptr, 8, 8, 426, 289});
  // Addresses of the page members, in the order of kPages, so that one loop can make each page and
  // store it. The create functions below read these members and can run only after the loop.
  QWidget** pages[] = {&BrowserTabS, &ReLoadTabS, &FileTabS, &EditTabS,
                       &EditTabS2,   &EmphTabS,   &UrlTabS,  &ElseTabS};
  for (std::size_t i = 0; i < std::size(kPages); ++i) {
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(kPages[i].name));
    // addTab makes the tab control the owner of the page, which is created without a parent.
    SettingPc->addTab(page, tr8(kPages[i].caption));
    *pages[i] = page;
  }
  createBrowserPage();
  createReLoadPage();
  createFilePage();
  createEditPage();
  createEditPage2();
  createEmphPage();
  createUrlPage();
  createElsePage();
  SettingPc->setCurrentIndex(0);

  Button1 = button(this, {"Button1", "OK", 168, 301, 81, 23}, [this] { Button1Click(Button1); });
  Button2 = button(this, {"Button2", "ｷｬﾝｾﾙ", 256, 301, 81, 23}, [this] { Button2Click(Button2); });
  Button3 = button(this, {"Button3", "ﾍﾙﾌﾟ", 344, 301, 81, 23}, [this] { Button3Click(Button3); });
  Button1->setDefault(true);
  // Runs after all the pages and buttons are made, because findChildren sees what exists at that
  // moment. It leaves Button1 as the button that Enter presses, even when a browse button had the
  // focus.
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b != Button1) b->setAutoDefault(false);
}

void TSetForm::createBrowserPage() {
  QWidget* p = BrowserTabS;
  NNPathEdit = lineEdit(p, {"NNPathEdit", nullptr, 24, 32, 305, 21});
  Label1 = label(p, {"Label1", "Netscapeのあるパスを指定してください(&N)", 24, 16, 0, 0}, NNPathEdit);
  // Both browse buttons share NNRefbtmClick, which tells them apart by the sender. Their captions
  // are the same too, so each gets an accessible name that says which path it is for.
  NNRefbtm = button(p, {"NNRefbtm", "参照...", 344, 32, 57, 23}, [this] { NNRefbtmClick(NNRefbtm); });
  INPathEdit = lineEdit(p, {"INPathEdit", nullptr, 24, 88, 305, 21});
  Label2 = label(p, {"Label2", "IExploreのあるパスを指定してください(&I)", 24, 72, 0, 0}, INPathEdit);
  INRefbtm = button(p, {"INRefbtm", "参照...", 344, 88, 57, 23}, [this] { NNRefbtmClick(INRefbtm); });
  NNRefbtm->setAccessibleName(tr8("Netscapeのパスの参照..."));
  INRefbtm->setAccessibleName(tr8("IExploreのパスの参照..."));
}

void TSetForm::createReLoadPage() {
  QWidget* p = ReLoadTabS;
  // This button and DocLoadRg exclude each other because they have the same parent. The buttons
  // inside the two groups have other parents and do not take part.
  TempLoadRg = radioButton(p, {"TempLoadRg", "ﾃﾝﾎﾟﾗﾘﾌｧｲﾙからﾘﾛｰﾄﾞする(&T)", 24, 16, 321, 17});
  TempSetRg = new RadioGroup("TempSetRg", "ﾃﾝﾎﾟﾗﾘﾌｧｲﾙの作成場所(&C)",
                             {"元の文書と同じパスに作成する", "Tempフォルダに作成する"}, p);
  TempSetRg->setGeometry(40, 40, 337, 65);
  DocLoadRg = radioButton(p, {"DocLoadRg", "元の文書から直接ﾘﾛｰﾄﾞする(&D)", 24, 120, 329, 17});
  DocSetRg = new RadioGroup("DocSetRg", "元の文書の保存(&S)",
                            {"保存を確認するﾒｯｾｰｼﾞを表示してから、ﾘﾛｰﾄﾞする",
                             "自動的に文書を保存してから、ﾘﾛｰﾄﾞする", "変更を保存せずに、ﾘﾛｰﾄﾞする"},
                            p);
  DocSetRg->setGeometry(40, 144, 337, 89);
  // A switch from one choice to the other toggles both buttons and runs the handler twice. That
  // does no harm, as it merely copies the present state.
  onToggled(TempLoadRg, [this] { TempLoadRgClick(TempLoadRg); });
  onToggled(DocLoadRg, [this] { TempLoadRgClick(DocLoadRg); });
}

void TSetForm::createFilePage() {
  QWidget* p = FileTabS;
  NewFileChkBox = checkBox(p, {"NewFileChkBox", "起動時に新規ファイルを作成する", 24, 16, 201, 17});
  TemplGBox = groupBox(p, {"TemplGBox", nullptr, 24, 43, 369, 49});
  TemplCBox = place(new QComboBox(TemplGBox), {"TemplCBox", nullptr, 144, 20, 185, 20});
  Templlab = caption(TemplGBox, "Templlab", "読み込むﾃﾝﾌﾟﾚｰﾄ", 24, 24);
  tie(Templlab, TemplCBox);
  // Made after its group, so that raise() puts it above the group, and at the same top, 43, so
  // that it sits on the group's edge.
  TemplReadCBox = edgeCheckBox(p, {"TemplReadCBox", "新規作成時にﾃﾝﾌﾟﾚｰﾄﾌｧｲﾙを読み込む", 32, 43, 233, 17}, TemplGBox);
  onToggled(TemplReadCBox, [this] { TemplReadCBoxClick(TemplReadCBox); });

  BackupGbox = groupBox(p, {"BackupGbox", nullptr, 24, 104, 369, 145});
  BackKakuEdit = lineEdit(BackupGbox, {"BackKakuEdit", nullptr, 200, 21, 49, 20});
  BackKakulab = label(BackupGbox, {"BackKakulab", "バックアップファイルの拡張子(&K)", 24, 25, 0, 0}, BackKakuEdit);
  // The two radio buttons exclude each other as children of the same group. Their choice decides
  // whether the folder controls below can be used.
  BackPathChkRb = radioButton(BackupGbox, {"BackPathChkRb", "文書と同じパスにバックアップファイルを作成する(&S)", 24, 48, 313, 17});
  BackPathChk2Rb = radioButton(BackupGbox, {"BackPathChk2Rb", "特定のフォルダﾞにバックアップファイルを作成する(&F)", 24, 72, 305, 17});
  BackPathEdit = lineEdit(BackupGbox, {"BackPathEdit", nullptr, 32, 112, 249, 21});
  BackLabel = label(BackupGbox, {"BackLabel", "バックアップファイルを作成するフォルダ(&S)", 32, 96, 0, 0}, BackPathEdit);
  BackRefBtm = button(BackupGbox, {"BackRefBtm", "参照...", 296, 112, 57, 23}, [this] { BackRefBtmClick(BackRefBtm); });
  BackRefBtm->setAccessibleName(tr8("バックアップファイルを作成するフォルダの参照..."));
  BackupChkbox = edgeCheckBox(p, {"BackupChkbox", "バックアップファイルを作成する(&B)", 32, 104, 201, 17}, BackupGbox);
  // The handlers are connected once every control they switch has been created.
  onToggled(BackupChkbox, [this] { BackupChkboxClick(BackupChkbox); });
  onToggled(BackPathChkRb, [this] { BackPathChkRbClick(BackPathChkRb); });
  onToggled(BackPathChk2Rb, [this] { BackPathChkRbClick(BackPathChk2Rb); });
}

// Sets a small up-down over the right end of `edit`, which must already have its place and its
// accessible name, as both are read here. For UBufSizeEdit, at 168 and 57 wide, right() is 224;
// with the up-down at 206 the text margin is 224 - 206 + 1 = 19.
UpDownButton* TSetForm::upDown(QWidget* parent, const char* name, QLineEdit* edit, int left, int top) {
  auto* u = new UpDownButton(name, parent);
  u->setGeometry(left, top, 16, 15);
  u->setAccessibleName(edit->accessibleName());
  // The button passes itself as the sender, by which the shared handler finds the number to
  // change.
  u->OnMouseDown = [this, u](int y) { platform::guarded([&] { HistCouUpDnMouseDown(u, y); }); };
  u->raise();
  // The up-down lies over the edit's right end, which the number keeps clear of.
  edit->setTextMargins(0, 0, edit->geometry().right() - left + 1, 0);
  // The keyboard's arrows in the number press the halves of its up-down.
  edit->setProperty("upDown", QVariant::fromValue(static_cast<QObject*>(u)));
  // The form's eventFilter finds the up-down through the property set just above; without the
  // property it would let the arrow keys pass.
  edit->installEventFilter(this);
  return u;
}

void TSetForm::createEditPage() {
  QWidget* p = EditTabS;
  UBufSizeEdit = numberEdit(p, {"UBufSizeEdit", nullptr, 168, 14, 57, 19});
  Label3 = label(p, {"Label3", "やり直しのバッファサイズ", 24, 17, 0, 0}, UBufSizeEdit);
  UBufSizeUpDn = upDown(p, "UBufSizeUpDn", UBufSizeEdit, 206, 16);
  Label4 = caption(p, "Label4", "ｷﾛﾊﾞｲﾄ(8～1024)", 232, 17);
  // As in the other radio groups of the form, an item's position is the value that is stored. New
  // items belong at the end, or settings already saved would change their meaning.
  OptReWriteRg = new RadioGroup("OptReWriteRg", "タグウィンドウでの属性の変更を反映するタイミング",
                                {"Enterキーを押したときに変更を反映する", "一文字入力するごとに変更を反映する"}, p);
  OptReWriteRg->setGeometry(24, 46, 369, 73);
  CurStateRg = new RadioGroup("CurStateRg", "ﾀｸﾞ挿入時のｶｰｿﾙの位置",
                              {"ﾀｸﾞの後ろにｶｰｿﾙを置く（終了ﾀｸﾞの後ろ）",
                               "ﾀｸﾞの後ろにｶｰｿﾙを置く（開始ﾀｸﾞと終了ﾀｸﾞの間）", "開始ﾀｸﾞの囲いの中にｶｰｿﾙを置く"},
                              p);
  CurStateRg->setGeometry(24, 136, 369, 97);
}

// Builds one colour field from three siblings: a disabled button as the frame, the swatch lying on
// it and the button that opens the colour dialog. The last comes back through `colorButton`, so
// that the caller's member is set. A new field also needs a row in the table of ComColChgbtnClick,
// or its button does nothing.
ColorSwatch* TSetForm::swatch(QWidget* parent, const char* name, const char* buttonName,
                              QLabel* captionLabel, int frameLeft, int frameTop, int buttonLeft,
                              QToolButton*& colorButton) {
  const QString what = captionLabel->text();
  auto* frame = new QPushButton(parent);
  // The ending "Frame" is more than a name: EmphChkboxClick recognises by it the buttons it must
  // leave disabled.
  frame->setObjectName(QLatin1String(name) + QStringLiteral("Frame"));
  frame->setGeometry(frameLeft, frameTop, 33, 20);
  frame->setEnabled(false);
  frame->setFocusPolicy(Qt::NoFocus);
  frame->setAccessibleName(what);
  auto* s = new ColorSwatch(name, what, parent);
  // Set 2 pixels in and 3 down, 28 by 13 inside the frame's 33 by 20, so that the frame's border
  // stays visible around the colour.
  s->setGeometry(frameLeft + 2, frameTop + 3, 28, 13);
  s->raise();
  colorButton = new QToolButton(parent);
  // A local copy of the pointer for the lambda, which outlives this call and the reference
  // parameter.
  QToolButton* b = colorButton;
  b->setObjectName(QLatin1String(buttonName));
  b->setGeometry(buttonLeft, frameTop, 14, 20);
  b->setIcon(colorButtonPicture());
  b->setIconSize(QSize(8, 8));
  b->setAccessibleName(what + tr8("の変更"));
  b->setProperty("OnClick", QByteArray("ComColChgbtnClick"));
  connect(b, &QToolButton::clicked, this, platform::guard([this, b](bool) { ComColChgbtnClick(b); }));
  return s;
}

void TSetForm::createEditPage2() {
  QWidget* p = EditTabS2;
  GroupBox2 = groupBox(p, {"GroupBox2", "エディタの漢字変換時の色", 24, 16, 369, 97});
  Label6 = caption(GroupBox2, "Label6", "変換中の文字の色", 24, 26);
  // The two colours have no group switch. They are shown in TestEdit, which is refreshed by
  // showImeColors after a load and after a new choice.
  ImeTextCollab = swatch(GroupBox2, "ImeTextCollab", "ImeTextColBtn", Label6, 128, 22, 160, ImeTextColBtn);
  Label18 = caption(GroupBox2, "Label18", "変換中の背景の色", 192, 26);
  ImeBgCollab = swatch(GroupBox2, "ImeBgCollab", "ImeBgColBtn", Label18, 296, 22, 328, ImeBgColBtn);
  TestEdit = new editor::THtmlREdit(GroupBox2);
  TestEdit->setObjectName(QStringLiteral("TestEdit"));
  TestEdit->setGeometry(72, 56, 273, 22);
  TestEdit->SetColoring(false);
  // With wrapping and both scroll bars off, the editor looks and acts like a field of one line.
  TestEdit->setWordWrap(false);
  TestEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  TestEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QFont f = font();
  f.setPixelSize(15);
  TestEdit->setFont(f);
  Label11 = caption(GroupBox2, "Label11", "テスト", 24, 60);
  tie(Label11, TestEdit);
}

void TSetForm::createEmphPage() {
  QWidget* p = EmphTabS;
  // Labels, swatches and buttons are direct children of this group, because EmphChkboxClick goes
  // through just that level. EmphChkbox itself lies on the page.
  EmphGBox = groupBox(p, {"EmphGBox", nullptr, 24, 16, 369, 129});
  Commentlab = caption(EmphGBox, "Commentlab", "コメントの強調色", 16, 26);
  ComEmphlab = swatch(EmphGBox, "ComEmphlab", "ComColChgbtn", Commentlab, 120, 22, 152, ComColChgbtn);
  Marklab = caption(EmphGBox, "Marklab", "特殊記号の強調色", 184, 26);
  MarkEmphLab = swatch(EmphGBox, "MarkEmphLab", "MarkColChgbtn", Marklab, 304, 22, 336, MarkColChgbtn);
  TagLabel = caption(EmphGBox, "TagLabel", "タグの強調色", 16, 50);
  TagEmphlab = swatch(EmphGBox, "TagEmphlab", "TagColChgbtn", TagLabel, 120, 46, 152, TagColChgbtn);
  OptLabel = caption(EmphGBox, "OptLabel", "タグの属性の強調色", 184, 50);
  OptEmphlab = swatch(EmphGBox, "OptEmphlab", "OptColChgbtn", OptLabel, 304, 46, 336, OptColChgbtn);
  ValueLabel = caption(EmphGBox, "ValueLabel", "タグの属性の値の強調色", 16, 74);
  ValueEmphlab = swatch(EmphGBox, "ValueEmphlab", "ValueColChgBtn", ValueLabel, 168, 70, 200, ValueColChgBtn);
  OnceUpdateCB = checkBox(EmphGBox, {"OnceUpdateCB", "属性値が変更された時などに自動的に強調色を付ける", 16, 104, 329, 17});
  EmphChkbox = edgeCheckBox(p, {"EmphChkbox", "タグに強調色を付けて表示する(&T)", 32, 16, 209, 17}, EmphGBox);
  onToggled(EmphChkbox, [this] { EmphChkboxClick(EmphChkbox); });
}

void TSetForm::createUrlPage() {
  QWidget* p = UrlTabS;
  // The chosen position becomes URLStyle, and that of the next group URLChar, so the order of
  // these texts is part of the stored settings.
  URLStyleRg = new RadioGroup("URLStyleRg", "URL指定ﾀﾞｲｱﾛｸﾞでのURLの表記ｽﾀｲﾙ(&S)",
                              {"相対ﾊﾟｽで表示する", "ﾊﾟｽを含まないでﾌｧｲﾙ名だけ表示する",
                               "ﾛｰｶﾙﾌｧｲﾙ名での絶対ﾊﾟｽで指定する（NNｽﾀｲﾙ）",
                               "ﾛｰｶﾙﾌｧｲﾙ名での絶対ﾊﾟｽで指定する（IEｽﾀｲﾙ）"},
                              p);
  URLStyleRg->setGeometry(24, 16, 369, 113);
  URLCharRg = new RadioGroup("URLCharRg", "URL指定ﾀﾞｲｱﾛｸﾞで指定したURLの文字ｽﾀｲﾙ(&C)",
                             {"そのままの文字で表示する", "すべての文字を小文字に変換する",
                              "すべての文字を大文字に変換する"},
                             p);
  URLCharRg->setGeometry(24, 144, 369, 89);
}

void TSetForm::createElsePage() {
  QWidget* p = ElseTabS;
  HistCouEdit = numberEdit(p, {"HistCouEdit", nullptr, 152, 14, 49, 18});
  Label5 = label(p, {"Label5", "ファイル履歴の表示数", 24, 16, 0, 0}, HistCouEdit);
  HistCouUpDn = upDown(p, "HistCouUpDn", HistCouEdit, 182, 16);
  HintPauseEdit = numberEdit(p, {"HintPauseEdit", nullptr, 200, 40, 57, 18});
  Label7 = label(p, {"Label7", "ヒントが表示されるまでの時間", 24, 42, 0, 0}, HintPauseEdit);
  HintPauseUpDn = upDown(p, "HintPauseUpDn", HintPauseEdit, 238, 42);
  Label9 = caption(p, "Label9", "ミリ秒", 264, 42);
  HintHideEdit = numberEdit(p, {"HintHideEdit", nullptr, 200, 66, 57, 18});
  Label8 = label(p, {"Label8", "ヒントが消えるまでの時間", 24, 68, 0, 0}, HintHideEdit);
  HintHideUpDn = upDown(p, "HintHideUpDn", HintHideEdit, 238, 68);
  Label10 = caption(p, "Label10", "ミリ秒", 264, 68);
  GroupBox1 = groupBox(p, {"GroupBox1", "挿入する日付", 24, 96, 369, 81});
  InsDateCBox = place(new QComboBox(GroupBox1), {"InsDateCBox", nullptr, 96, 20, 241, 20});
  InsDateCBox->setEditable(true);
  // A format typed by the user is used as it is and does not become a new row of the list.
  InsDateCBox->setInsertPolicy(QComboBox::NoInsert);
  platform::keepShiftJis(InsDateCBox->lineEdit());
  for (const char* format : kDateFormats) InsDateCBox->addItem(tr8(format));
  InsDatelab = caption(GroupBox1, "InsDatelab", "日付の形式", 16, 24);
  tie(InsDatelab, InsDateCBox);
  DateViewlab = caption(GroupBox1, "DateViewlab", "", 16, 50);
  QFont f = font();
  f.setPixelSize(15);
  DateViewlab->setFont(f);
  // The caption was created empty and so has no useful size; the preview gets the full width of
  // the group here.
  DateViewlab->resize(337, 22);
  // Connected last, as adding the first format already changes the edit text and the handler needs
  // DateViewlab. Picking a row and typing both arrive through this signal.
  connect(InsDateCBox, &QComboBox::editTextChanged, this,
          platform::guard([this](const QString&) { InsDateCBoxChange(InsDateCBox); }));
}

// ---- Loading and taking ----------------------------------------------------------------

void TSetForm::load(const GeneralSettings& s, const std::vector<std::string>& templateNames) {
  // Kept whole as the base for taken, so that settings without a control come through unchanged.
  loaded_ = s;
  NNPathEdit->setText(toQString(s.NNPath));
  INPathEdit->setText(toQString(s.IEPath));
  NewFileChkBox->setChecked(s.NewFileChk);
  TemplReadCBox->setChecked(s.ReadTemplChk);
  TemplCBox->clear();
  int chosen = -1;
  for (const std::string& name : templateNames) {
    // count() is read before the name is added and is therefore its coming position: with the
    // names "a" and "B" and the setting "b", the second round gives 1. The first match is kept.
    if (chosen < 0 && platform::sameTextIgnoringCase(name, s.ReadTemplName)) chosen = TemplCBox->count();
    TemplCBox->addItem(toQString(name));
  }
  // Needed even for -1: a combo box chooses its first row by itself when it is filled, and a
  // stored template that is gone must show as none.
  TemplCBox->setCurrentIndex(chosen);
  // Called directly, since setChecked gives no signal when the box already had that state. The
  // same holds for the later handler calls in this method.
  TemplReadCBoxClick(TemplReadCBox);
  HistCouEdit->setText(QString::number(s.HistoryMax));
  OptReWriteRg->setItemIndex(s.OptReWrite);
  (s.TempReLoad ? TempLoadRg : DocLoadRg)->setChecked(true);
  TempLoadRgClick(TempLoadRg);
  TempSetRg->setItemIndex(s.TempSetIdx);
  DocSetRg->setItemIndex(s.DocSetIdx);
  CurStateRg->setItemIndex(s.CurState);
  URLCharRg->setItemIndex(s.URLChar);
  URLStyleRg->setItemIndex(s.URLStyle);
  HintPauseEdit->setText(QString::number(s.HintPause));
  HintHideEdit->setText(QString::number(s.HintHide));
  BackupChkbox->setChecked(s.BackupChk);
  BackKakuEdit->setText(toQString(s.BackKaku));
  (s.BackPathChk ? BackPathChkRb : BackPathChk2Rb)->setChecked(true);
  BackPathEdit->setText(toQString(s.BackPath));
  // Comes after the radio buttons are set, because it ends by switching the folder controls
  // according to them.
  BackupChkboxClick(BackupChkbox);
  EmphChkbox->setChecked(s.EmphChk);
  ComEmphlab->setColor(s.ComColor);
  MarkEmphLab->setColor(s.MarkColor);
  TagEmphlab->setColor(s.TagColor);
  OptEmphlab->setColor(s.OptColor);
  ValueEmphlab->setColor(s.ValueColor);
  OnceUpdateCB->setChecked(s.OnceUpdate);
  EmphChkboxClick(EmphChkbox);
  UBufSizeEdit->setText(QString::number(s.UBufSize));
  InsDateCBox->setEditText(toQString(s.DFormat));
  // Brings the date preview up to date even when the same format was already in the field and no
  // change was signalled.
  InsDateCBoxChange(InsDateCBox);
  ImeTextCollab->setColor(s.ImeTextColor);
  ImeBgCollab->setColor(s.ImeBgColor);
  // Both swatches have to hold their new colours first, as the test field takes them from there.
  showImeColors();
}

// Reads the controls whether they are enabled or not, so a backup folder is kept while backups are
// turned off. Nothing is checked here: Button1Click does that before it calls this.
GeneralSettings TSetForm::taken() const {
  GeneralSettings s = loaded_;
  auto text = [](const QLineEdit* e) { return fromQString(e->text()); };
  // A radio group with none chosen (a stored index outside its items) keeps the value.
  auto index = [](const RadioGroup* g, auto& value) {
    // Casts to the field's own type, so that one helper serves fields of different types.
    if (g->ItemIndex() >= 0) value = static_cast<std::remove_reference_t<decltype(value)>>(g->ItemIndex());
  };
  s.NNPath = text(NNPathEdit);
  s.IEPath = text(INPathEdit);
  s.NewFileChk = NewFileChkBox->isChecked();
  s.ReadTemplChk = TemplReadCBox->isChecked();
  // With no template chosen the name becomes empty, even if the loaded settings had one that was
  // not in the list.
  s.ReadTemplName = TemplCBox->currentIndex() >= 0 ? fromQString(TemplCBox->currentText()) : std::string();
  s.HistoryMax = HistCouEdit->text().toInt();
  index(OptReWriteRg, s.OptReWrite);
  s.TempReLoad = TempLoadRg->isChecked();
  index(TempSetRg, s.TempSetIdx);
  index(DocSetRg, s.DocSetIdx);
  index(CurStateRg, s.CurState);
  s.HintPause = HintPauseEdit->text().toInt();
  s.HintHide = HintHideEdit->text().toInt();
  index(URLCharRg, s.URLChar);
  index(URLStyleRg, s.URLStyle);
  s.BackupChk = BackupChkbox->isChecked();
  s.BackKaku = text(BackKakuEdit);
  s.BackPathChk = BackPathChkRb->isChecked();
  // The final separator is taken off just for the stored value; the check in Button1Click sees the
  // text as entered.
  s.BackPath = withoutFinalSeparator(text(BackPathEdit));
  s.EmphChk = EmphChkbox->isChecked();
  s.OnceUpdate = OnceUpdateCB->isChecked();
  s.ComColor = ComEmphlab->color();
  s.MarkColor = MarkEmphLab->color();
  s.TagColor = TagEmphlab->color();
  s.OptColor = OptEmphlab->color();
  s.ValueColor = ValueEmphlab->color();
  s.UBufSize = UBufSizeEdit->text().toInt();
  s.DFormat = fromQString(InsDateCBox->currentText());
  s.ImeTextColor = ImeTextCollab->color();
  s.ImeBgColor = ImeBgCollab->color();
  return s;
}

void TSetForm::showImeColors() { TestEdit->SetImeColors(ImeTextCollab->color(), ImeBgCollab->color()); }

// ---- The handlers ------------------------------------------------------------------------

void TSetForm::NNRefbtmClick(QObject* Sender) {
  platform::FileDialogRequest r;
  r.parent = this;
  // Programs here carry no extension: the dialog offers the files one may run.
  r.filters = platform::nameFilters("実行ﾌｧｲﾙ|*");
  r.executablesOnly = true;
  // A cancelled dialog, or a name that cannot be taken over, leaves the path field as it was. The
  // test for an empty list has to stand before front().
  platform::FileDialogResult answer = platform::modal().openFiles(r);
  std::string path;
  if (!answer.accepted || answer.files.isEmpty() || !platform::chosenFileName(answer.files.front(), path))
    return;
  (Sender == INRefbtm ? INPathEdit : NNPathEdit)->setText(toQString(path));
}

void TSetForm::BackRefBtmClick(QObject*) {
  std::optional<QString> folder = platform::modal().chooseFolder({this, QString()});
  std::string path;
  if (!folder || !platform::chosenFileName(*folder, path)) return;
  BackPathEdit->setText(toQString(path));
}

// Exactly one of the two groups is enabled at a time. The other keeps its choice, which taken
// still reads.
void TSetForm::TempLoadRgClick(QObject*) {
  TempSetRg->setEnabled(TempLoadRg->isChecked());
  DocSetRg->setEnabled(!TempLoadRg->isChecked());
}

void TSetForm::TemplReadCBoxClick(QObject*) {
  Templlab->setEnabled(TemplReadCBox->isChecked());
  TemplCBox->setEnabled(TemplReadCBox->isChecked());
}

void TSetForm::BackupChkboxClick(QObject*) {
  const bool on = BackupChkbox->isChecked();
  BackupGbox->setEnabled(on);
  // The children are switched one by one besides the group. Each then carries its own disabled
  // mark, so enabling the group alone would not bring them back.
  for (QWidget* w : BackupGbox->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->setEnabled(on);
  // The loop has just enabled the folder controls too, so the choice of place is applied again.
  // When the group is off this is not needed, as everything stays grey.
  if (on) BackPathChkRbClick(BackPathChkRb);
}

void TSetForm::BackPathChkRbClick(QObject*) {
  // The folder label, field and browse button matter just when the backup goes to a folder other
  // than the document's.
  const bool elsewhere = !BackPathChkRb->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(BackLabel), static_cast<QWidget*>(BackPathEdit),
                     static_cast<QWidget*>(BackRefBtm)})
    w->setEnabled(elsewhere);
}

// Changes the look of the group alone; the colours stay in their swatches and are stored even
// while the box is off.
void TSetForm::EmphChkboxClick(QObject*) {
  const bool on = EmphChkbox->isChecked();
  EmphGBox->setEnabled(on);
  for (QWidget* w : EmphGBox->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // A swatch's frame stays a disabled button: it only holds the swatch.
    if (w->objectName().endsWith(QLatin1String("Frame"))) continue;
    w->setEnabled(on);
  }
}

void TSetForm::ComColChgbtnClick(QObject* Sender) {
  // Pairs each colour button with the swatch it changes. A sender that is not in the table ends
  // the handler without a dialog.
  const std::pair<QObject*, ColorSwatch*> swatches[] = {
      {ComColChgbtn, ComEmphlab}, {MarkColChgbtn, MarkEmphLab},   {TagColChgbtn, TagEmphlab},
      {OptColChgbtn, OptEmphlab}, {ValueColChgBtn, ValueEmphlab}, {ImeTextColBtn, ImeTextCollab},
      {ImeBgColBtn, ImeBgCollab},
  };
  ColorSwatch* target = nullptr;
  for (const auto& [button, s] : swatches)
    if (button == Sender) target = s;
  if (!target) return;
  // The dialog starts from the colour chosen last, which all the swatches share, and not from the
  // colour of this swatch. Cancelling changes neither.
  std::optional<QColor> chosen = platform::modal().chooseColor({this, lastColor_});
  if (!chosen) return;
  lastColor_ = *chosen;
  target->setColor(colorValue(*chosen));
  // The colours of the highlighting have no preview here, so the test field is refreshed for the
  // two input colours alone.
  if (Sender == ImeTextColBtn || Sender == ImeBgColBtn) showImeColors();
}

void TSetForm::InsDateCBoxChange(QObject*) {
  const std::string format = fromQString(InsDateCBox->currentText());
  // An empty format shows an empty preview and is not passed to formatDate. Otherwise the sample
  // is made from the present time at each change of the text.
  DateViewlab->setText(format.empty() ? QString() : toQString(support::formatDate(format, now())));
}

// Serves all four numbers, for the mouse and for the arrow keys. The row whose up-down is the
// sender gives the edit to change and the kind that upDownPressed needs.
void TSetForm::HistCouUpDnMouseDown(QObject* Sender, int y) {
  const struct {
    QObject* upDown;
    QLineEdit* edit;
    UpDown which;
  } kinds[] = {
      {HistCouUpDn, HistCouEdit, UpDown::HistCou},
      {HintPauseUpDn, HintPauseEdit, UpDown::HintPause},
      {HintHideUpDn, HintHideEdit, UpDown::HintHide},
      {UBufSizeUpDn, UBufSizeEdit, UpDown::UBufSize},
  };
  for (const auto& k : kinds) {
    if (k.upDown != Sender) continue;
    // Passed along with y, so that the half can be judged for whatever height the button has.
    const int height = static_cast<QWidget*>(Sender)->height();
    k.edit->setText(QString::number(upDownPressed(k.which, k.edit->text().toInt(), y, height)));
  }
}

// Button1Click uses the result without testing for null, so a new CheckedField value needs a case
// here.
QWidget* TSetForm::fieldOf(CheckedField field) const {
  switch (field) {
    case CheckedField::NNPathEdit: return NNPathEdit;
    case CheckedField::INPathEdit: return INPathEdit;
    case CheckedField::BackKakuEdit: return BackKakuEdit;
    case CheckedField::BackPathEdit: return BackPathEdit;
  }
  return nullptr;
}

void TSetForm::Button1Click(QObject*) {
  // Holds the texts exactly as entered, for the check alone; what is stored comes from taken.
  OkFields fields;
  fields.NNPath = fromQString(NNPathEdit->text());
  fields.IEPath = fromQString(INPathEdit->text());
  fields.BackupChk = BackupChkbox->isChecked();
  fields.BackKaku = fromQString(BackKakuEdit->text());
  fields.BackPath = fromQString(BackPathEdit->text());
  if (std::optional<OkRefusal> refusal = firstRefusal(fields)) {
    support::MessageBoxOver(mainWindow_, "\r\n" + platform::sj(refusal->message), support::mtError,
                            support::mbOK);
    // The page is brought up before the focus is set, so that the field is in view when it
    // receives it. The cast works because SettingPage counts in the order of the tabs.
    SettingPc->setCurrentIndex(static_cast<int>(refusal->page));
    QWidget* field = fieldOf(refusal->field);
    // The backup folder is checked even beside the document, where its field is off:
    // the focus goes to the choice that turns it on.
    if (!field->isEnabled() && field == BackPathEdit) field = BackPathChk2Rb;
    field->setFocus();
    return;
  }
  // Runs before the dialog closes and only when nothing was refused. If OnOk throws, accept is not
  // reached and the form stays open with its entries.
  if (OnOk) OnOk(taken());
  accept();
}

void TSetForm::Button2Click(QObject*) { reject(); }

void TSetForm::Button3Click(QObject*) {
  const int page = SettingPc->currentIndex();
  // The index is -1 when there is no current page, and it must not be used on the table then.
  if (page < 0 || page >= static_cast<int>(std::size(kPages))) return;
  platform::showHelp(helpFile, platform::HelpContext, kPages[page].helpTopic);
}

bool TSetForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    // Objects without the property give null here, and their keys go on to the base class.
    auto* upDown = qobject_cast<UpDownButton*>(watched->property("upDown").value<QObject*>());
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (upDown && (key == Qt::Key_Up || key == Qt::Key_Down)) {
      // An arrow key becomes a press at the edge of the matching half: y is 0 for up, and for
      // down, with a height of 15, it is 14.
      platform::guarded([&] { HistCouUpDnMouseDown(upDown, key == Qt::Key_Up ? 0 : upDown->height() - 1); });
      // The key is used up, so the edit does not also move its cursor.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace custom
