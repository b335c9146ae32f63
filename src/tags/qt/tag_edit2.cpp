/*
 * Provides the dialogs for one tag and for one of its attributes, and converts between their
 * fields and the stored form, where a text of several lines is one line with bars. The tag dialog
 * is set up by clear() or fill() before it is shown; both build an AttributeList on the editor's
 * EditTag, a list lent to the attribute dialog when that opens. OK gathers the fields, has them
 * checked and built into a fresh value, and hands that on before OnEntered redraws the lists. A
 * refusal leaves the dialog open with the focus in the field concerned.
 */
#include "tags/qt/tag_edit2.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "platform/help_topics.h"
#include "platform/paths.h"
#include "platform/qt/error_report.h"
#include "platform/qt/help.h"
#include "platform/qt/modal.h"
#include "platform/qt/sjis_line_edit.h"
#include "platform/qt/sjis_qt.h"
#include "platform/sjis_codec.h"
#include "support/qt/form_parts.h"
#include "support/qt/message_box.h"
#include "tags/bar_encoding.h"
#include "tags/bare_name.h"

namespace tags {

using platform::tr8;
using support::button;
using support::label;
using support::lineEdit;
using support::place;

namespace {

void warn(QWidget* mainWindow, const std::string& text) {
  support::MessageBoxOver(mainWindow, text, support::mtWarning, support::mbOK);
}

void embolden(QWidget* w) {
  QFont f = w->font();
  f.setBold(true);
  w->setFont(f);
}

// Builds a drop-down whose item order matters: the callers compare and store the index as a value,
// so items must keep the order of the constants they stand for.
QComboBox* choices(QWidget* parent, const support::ControlLook& look,
                   std::initializer_list<const char*> items, std::function<void()> onChange) {
  auto* c = place(new QComboBox(parent), look);
  for (const char* item : items) c->addItem(tr8(item));
  if (!onChange) return c;
  c->setProperty("OnChange", QByteArray(look.name) + "Change");
  // activated is sent for the user's choices and not for setCurrentIndex(), which is why clear()
  // and fill() call the change handlers themselves.
  QObject::connect(c, &QComboBox::activated, parent,
                   platform::guard([onChange = std::move(onChange)](int) { onChange(); }));
  return c;
}

// A plain-text editor of several lines, bold, with both scroll bars and no wrapping.
QPlainTextEdit* linesEdit(QWidget* parent, const support::ControlLook& look) {
  auto* e = place(new QPlainTextEdit(parent), look);
  embolden(e);
  e->setLineWrapMode(QPlainTextEdit::NoWrap);
  e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Otherwise Tab would type a tab character here instead of moving to the next field.
  e->setTabChangesFocus(true);
  platform::keepShiftJis(e);
  return e;
}

// The editor's lines as the program keeps them, CR LF between them.
std::string linesOf(const QPlainTextEdit* e) {
  std::string text = platform::fromQString(e->toPlainText());
  std::string lines;
  // toPlainText() parts lines with LF alone, so "a", LF, "b" becomes "a", CR LF, "b". Going byte
  // by byte works because neither CR nor LF is ever the second byte of a Shift_JIS character.
  for (char c : text) {
    if (c == '\n') lines += '\r';
    lines += c;
  }
  return lines;
}

// The reverse of linesOf(): the CRs go and the LFs stay as the line ends.
void setLines(QPlainTextEdit* e, const std::string& crlfText) {
  std::string text;
  for (char c : crlfText)
    if (c != '\r') text += c;
  e->setPlainText(platform::toQString(text));
}

}  // namespace

// ---- The attribute dialog --------------------------------------------------------------

TTagEditForm3::TTagEditForm3(const TagEditContext& context)
    : QDialog(context.mainWindow), context_(context) {
  support::setUpForm(*this, "TagEditForm3", "タグ編集 - 属性", 401, 236);
  TagColFmtEdit = lineEdit(this, {"TagColFmtEdit", nullptr, 16, 24, 209, 21});
  embolden(TagColFmtEdit);
  Label1 = label(this, {"Label1", "属性の定義(&F)", 16, 8, 0, 0}, TagColFmtEdit);
  // The captions are data too: TagColOkbtmClick() finds the kind from the caption chosen, through
  // KindFromCaption().
  TagColKindCB = choices(this, {"TagColKindCB", nullptr, 16, 72, 153, 21},
                         {"テキスト", "リスト", "URL(ﾌｧｲﾙ)", "色", "値を取らない"},
                         [this] { TagColKindCBChange(); });
  Label2 = label(this, {"Label2", "値の種類(&S)", 16, 56, 0, 0}, TagColKindCB);
  TagColKugiCB = choices(this, {"TagColKugiCB", nullptr, 16, 120, 113, 21}, {"使用する", "使用しない"},
                         nullptr);
  Label7 = label(this, {"Label7", "” ”の使用(&U)", 16, 104, 0, 0}, TagColKugiCB);
  TagColHintEdit = lineEdit(this, {"TagColHintEdit", nullptr, 16, 168, 369, 21});
  Label3 = label(this, {"Label3", "ヒント(&H)", 16, 152, 0, 0}, TagColHintEdit);
  ListREdit = linesEdit(this, {"ListREdit", nullptr, 240, 24, 145, 129});
  ListLabel = label(this, {"ListLabel", "リストの値(&L)", 240, 8, 0, 0}, ListREdit);
  TagColOkbtm = button(this, {"TagColOkbtm", "OK", 96, 203, 72, 23}, [this] { TagColOkbtmClick(); });
  TagColCanbtm = button(this, {"TagColCanbtm", "ｷｬﾝｾﾙ", 176, 203, 72, 23}, [this] { TagColCanbtmClick(); });
  Helpbtm = button(this, {"Helpbtm", "ﾍﾙﾌﾟ", 256, 203, 72, 23}, [this] { HelpbtmClick(); });
  for (QPushButton* b : {TagColCanbtm, Helpbtm}) b->setAutoDefault(false);
  TagColOkbtm->setDefault(true);
  setTabOrder(TagColFmtEdit, TagColKindCB);
  setTabOrder(TagColKindCB, TagColKugiCB);
  setTabOrder(TagColKugiCB, TagColHintEdit);
  setTabOrder(TagColHintEdit, ListREdit);
  setTabOrder(ListREdit, TagColOkbtm);
}

void TTagEditForm3::clear() {
  TagColFmtEdit->clear();
  TagColHintEdit->clear();
  ListREdit->clear();
  TagColKindCB->setCurrentIndex(okText);
  TagColKugiCB->setCurrentIndex(oqQuoted);
  // Called by hand, because setting the index does not run it; the fields would otherwise stay
  // enabled for the previous attribute's kind.
  TagColKindCBChange();
}

void TTagEditForm3::fill(const TTagOpt& opt) {
  TagColFmtEdit->setText(platform::toQString(opt.Name));
  // A stored kind beyond the list shows as text: with five choices 4 is the last that fits, and 5
  // becomes okText.
  TagColKindCB->setCurrentIndex(opt.Kind < TagColKindCB->count() ? opt.Kind : okText);
  TagColKugiCB->setCurrentIndex(opt.Quote == oqBare ? oqBare : oqQuoted);
  TagColHintEdit->setText(platform::toQString(opt.Hint));
  // A stored "a|b" shows as two lines. BarsToLineBreaks() also trims, so bars at either end leave
  // no empty line.
  setLines(ListREdit, BarsToLineBreaks(opt.List));
  TagColKindCBChange();
}

void TTagEditForm3::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  platform::guarded([this] { FormShow(); });
}

void TTagEditForm3::FormShow() { TagColFmtEdit->setFocus(); }

// The value list matters for okList alone, and the quoting choice for any kind that takes a value.
// Fields switched off keep their contents, and OK still reads them.
void TTagEditForm3::TagColKindCBChange() {
  bool list = TagColKindCB->currentIndex() == okList;
  ListREdit->setEnabled(list);
  ListLabel->setEnabled(list);
  bool quoted = TagColKindCB->currentIndex() != okNoValue;
  TagColKugiCB->setEnabled(quoted);
  Label7->setEnabled(quoted);
}

void TTagEditForm3::TagColOkbtmClick() {
  AttrFields f;
  f.name = platform::fromQString(TagColFmtEdit->text());
  f.kind = KindFromCaption(platform::fromQString(TagColKindCB->currentText()));
  f.quote = TagColKugiCB->currentIndex();
  f.hint = platform::fromQString(TagColHintEdit->text());
  f.list = linesOf(ListREdit);
  TTagOpt opt;
  AttrRefusal refusal = BuildTagOpt(f, opt);
  if (refusal != AttrRefusal::None) {
    // A bar in the list of values sends the user to that list; other refusals are put down to the
    // definition field.
    warn(context_.mainWindow, AttrRefusalMessage(refusal));
    (refusal == AttrRefusal::BarInList ? static_cast<QWidget*>(ListREdit) : TagColFmtEdit)->setFocus();
    return;
  }
  // Goes in before OnEntered, whose redraw reads the list. Whether it is added or replaces another
  // was settled by beginAdd() or beginFix() before the dialog opened.
  if (list) list->accept(std::move(opt));
  if (OnEntered) OnEntered();
  accept();
}

void TTagEditForm3::TagColCanbtmClick() { reject(); }

void TTagEditForm3::HelpbtmClick() { platform::showHelp(context_.helpFile, platform::HelpContext,
                                                    platform::helpTopic("TagEditForm3")); }

// ---- The tag dialog --------------------------------------------------------------------

TTagEditForm2::TTagEditForm2(const TagEditContext& context, TTagEditForm3& attribute)
    : QDialog(context.mainWindow), context_(context), attribute_(attribute) {
  support::setUpForm(*this, "TagEditForm2", "タグ編集 - タグ", 545, 318);
  TagNameEdit = lineEdit(this, {"TagNameEdit", nullptr, 16, 24, 169, 21});
  Label1 = label(this, {"Label1", "名前(&N)", 16, 8, 0, 0}, TagNameEdit);
  TagKindCom = choices(this, {"TagKindCom", nullptr, 192, 24, 73, 21}, {"タグ", "テキスト"},
                       [this] { TagKindComChange(); });
  Label2 = label(this, {"Label2", "種類(&K)", 192, 8, 0, 0}, TagKindCom);
  TagDefineEdit = lineEdit(this, {"TagDefineEdit", nullptr, 272, 24, 257, 21});
  embolden(TagDefineEdit);
  Definelab = label(this, {"Definelab", "タグ定義(&T)", 272, 8, 0, 0}, TagDefineEdit);
  TagShowCom = choices(this, {"TagShowCom", nullptr, 16, 64, 97, 21}, {"表示する", "表示しない"},
                       [this] { TagKindComChange(); });
  // Replaces the name choices() made up, "TagShowComChange", by that of the handler in use.
  TagShowCom->setProperty("OnChange", QByteArray("TagKindComChange"));
  Label4 = label(this, {"Label4", "画面への表示(&S)", 16, 48, 0, 0}, TagShowCom);
  Viewbtm = place(new QToolButton(this), {"Viewbtm", nullptr, 128, 64, 25, 25});
  Viewbtm->setIconSize(QSize(20, 20));
  // The button just displays the picture and gets no handler here, so it stays out of the Tab
  // order.
  Viewbtm->setFocusPolicy(Qt::NoFocus);
  Label5 = label(this, {"Label5", "表示用のｲﾒｰｼﾞ", 128, 48, 0, 0}, Viewbtm);
  Button1 = button(this, {"Button1", "参照", 160, 64, 49, 22}, [this] { Button1Click(); });
  HintEdit = lineEdit(this, {"HintEdit", nullptr, 224, 64, 305, 21});
  Label6 = label(this, {"Label6", "ヒント(&H)", 224, 48, 0, 0}, HintEdit);
  TagFormatEdit = linesEdit(this, {"TagFormatEdit", nullptr, 280, 104, 249, 161});
  Label3 = label(this, {"Label3", "挿入するテキスト(&F)", 280, 88, 0, 0}, TagFormatEdit);

  OptGBox = place(new QGroupBox(tr8("タグの属性(&T)"), this), {"OptGBox", nullptr, 16, 91, 249, 206});
  TagColList = place(new support::DragListBox(OptGBox), {"TagColList", nullptr, 16, 24, 153, 169});
  embolden(TagColList);
  TagColList->setAccessibleName(tr8("タグの属性"));
  for (const char* event : {"Click", "DblClick", "KeyDown", "StartDrag", "DragOver", "DragDrop"})
    TagColList->setProperty((QByteArray("On") + event).constData(), QByteArray("TagColList") + event);
  TagColAddbtm = button(OptGBox, {"TagColAddbtm", "追加(&A)...", 176, 24, 65, 23},
                        [this] { TagColAddbtmClick(); });
  TagColfixbrm = button(OptGBox, {"TagColfixbrm", "修正(&E)...", 176, 48, 65, 23},
                        [this] { TagColfixbrmClick(); });
  TagColDelbtm = button(OptGBox, {"TagColDelbtm", "削除(&D)", 176, 72, 65, 23},
                        [this] { TagColDelbtmClick(); });

  TagOkbtm = button(this, {"TagOkbtm", "OK", 288, 280, 72, 23}, [this] { TagOkbtmClick(); });
  TagCanbtm = button(this, {"TagCanbtm", "ｷｬﾝｾﾙ", 368, 280, 72, 23}, [this] { TagCanbtmClick(); });
  Helpbtm = button(this, {"Helpbtm", "ﾍﾙﾌﾟ", 448, 280, 72, 23}, [this] { HelpbtmClick(); });
  // Hidden, yet needed: fill() puts the tag's HelpNo in it and OK reads it back, so the value
  // survives an edit.
  HelpNoEdit = lineEdit(this, {"HelpNoEdit", nullptr, 240, 296, 41, 21});
  HelpNoEdit->hide();
  // Enter in a field is OK; in the attribute list it modifies the selected definition.
  for (QPushButton* b : {Button1, TagColAddbtm, TagColfixbrm, TagColDelbtm, TagCanbtm, Helpbtm})
    b->setAutoDefault(false);
  TagOkbtm->setDefault(true);
  setTabOrder(TagNameEdit, TagKindCom);
  setTabOrder(TagKindCom, TagDefineEdit);
  setTabOrder(TagDefineEdit, TagShowCom);
  setTabOrder(TagShowCom, Button1);
  setTabOrder(Button1, HintEdit);
  setTabOrder(HintEdit, TagColList);
  setTabOrder(TagColList, TagColAddbtm);
  setTabOrder(TagColAddbtm, TagColfixbrm);
  setTabOrder(TagColfixbrm, TagColDelbtm);
  // The text box was made before the attribute group, and Qt follows the order of creation; this
  // moves it behind the group's buttons.
  setTabOrder(TagColDelbtm, TagFormatEdit);
  setTabOrder(TagFormatEdit, TagOkbtm);

  TagColList->OnDblClick = [this] { platform::guarded([this] { TagColfixbrmClick(); }); };
  TagColList->OnKeyDown = [this](int key) {
    bool used = false;
    platform::guarded([&] { used = TagColListKeyDown(key); });
    return used;
  };
  // attributes_ is null until clear() or fill() has run, hence the tests in the handlers.
  TagColList->OnStartDrag = [this] { platform::guarded([this] { if (attributes_) attributes_->startDrag(); }); };
  TagColList->OnDragOver = [this](support::DragListBox*, int y) {
    bool accepted = false;
    platform::guarded([&] {
      if (!attributes_) return;
      accepted = attributes_->dragOver(y);
      showAttributes();
    });
    return accepted;
  };
  TagColList->OnDragDrop = [this](support::DragListBox*) {
    platform::guarded([this] {
      if (!attributes_) return;
      attributes_->dragDrop();
      showAttributes();
    });
  };
  // The selection the handlers make is no click: they change it with the signals held.
  auto click = platform::guard([this] { TagColListClick(); });
  connect(TagColList, &QListWidget::itemSelectionChanged, this, click);
  // Pressing the row already selected sends no selection change, so it is caught here.
  connect(TagColList, &QListWidget::pressed, this, [click](const QModelIndex&) mutable { click(); });

  attribute_.OnEntered = [this] { showAttributes(); };
}

// The attribute dialog outlives this one, and its list points into attributes_, which is destroyed
// here.
TTagEditForm2::~TTagEditForm2() {
  attribute_.list = nullptr;
  attribute_.OnEntered = nullptr;
}

// Names are joined on directly, so programFolder must end with a separator and the result does
// too.
std::string TTagEditForm2::imageFolder() const { return context_.programFolder + "Image/"; }

void TTagEditForm2::showPicture(const std::string& name) {
  QPixmap picture;
  std::string path = imageFolder() + name;
  // A name that is empty, is not a bare file name or has no file leaves the icon empty; the
  // bare-name test keeps the load inside the Image folder. The tooltip shows the name regardless.
  if (!name.empty() && BareNameRefusal(name).empty() && platform::fileExists(path))
    picture.load(QString::fromStdString(platform::toOsPath(path)));
  Viewbtm->setIcon(QIcon(picture));
  Viewbtm->setToolTip(platform::toQString(name));
}

void TTagEditForm2::showAttributes() {
  if (!attributes_) return;
  TagColList->showRows(attributes_->names(), attributes_->selected());
  TagColfixbrm->setEnabled(attributes_->fixEnabled());
  TagColDelbtm->setEnabled(attributes_->fixEnabled());
}

// Prepares the dialog for a new tag. editor must be set by now, as it is used here without a test.
void TTagEditForm2::clear() {
  for (QLineEdit* e : {TagNameEdit, TagDefineEdit, HintEdit, HelpNoEdit}) e->clear();
  TagFormatEdit->clear();
  TagKindCom->setCurrentIndex(tkTag);
  TagShowCom->setCurrentIndex(tsShown);
  showPicture({});
  // A new list object for each tag, which ends the previous one; attribute_.list must therefore be
  // set again before the attribute dialog opens.
  attributes_ = std::make_unique<AttributeList>(editor->EditTag);
  showAttributes();
  TagKindComChange();
}

void TTagEditForm2::fill() {
  const TTag& tag = editor->EditTag;
  TagNameEdit->setText(platform::toQString(tag.Name));
  // Values other than tkText count as a tag, so a stored kind that is unknown still selects an
  // entry.
  TagKindCom->setCurrentIndex(tag.Kind == tkText ? tkText : tkTag);
  TagDefineEdit->setText(platform::toQString(tag.Define));
  setLines(TagFormatEdit, BarsToLineBreaks(tag.Format));
  HintEdit->setText(platform::toQString(tag.Hint));
  showPicture(tag.Image);
  HelpNoEdit->setText(platform::toQString(tag.HelpNo));
  TagShowCom->setCurrentIndex(tag.Show == tsHidden ? tsHidden : tsShown);
  attributes_ = std::make_unique<AttributeList>(editor->EditTag);
  showAttributes();
  TagKindComChange();
}

void TTagEditForm2::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  platform::guarded([this] { FormShow(); });
}

void TTagEditForm2::FormShow() {
  // Drops a picture chosen at an earlier opening, which would otherwise be handed to BuildTag()
  // with this tag.
  newImageName_.clear();
  TagNameEdit->setFocus();
}

void TTagEditForm2::TagKindComChange() {
  // Definition and attributes apply to a tag and not to plain text. They are switched off, not
  // emptied, so changing the kind back brings them up again unchanged.
  bool tag = TagKindCom->currentIndex() == tkTag;
  for (QWidget* w : std::initializer_list<QWidget*>{Definelab, TagDefineEdit, OptGBox}) w->setEnabled(tag);
}

void TTagEditForm2::Button1Click() {
  platform::FileDialogRequest r;
  r.parent = this;
  r.folder = platform::toQString(imageFolder());
  r.fileName = QStringLiteral("*.bmp");
  // Qt reads PNG as well as BMP; the shipped pictures are PNG.
  r.filters = platform::nameFilters("Bitmap Files(*.bmp;*.png)|*.bmp;*.png");
  platform::FileDialogResult answer = platform::modal().openFiles(r);
  std::string path;
  if (!answer.accepted || answer.files.isEmpty() || !platform::chosenFileName(answer.files.front(), path))
    return;
  // Just the bare name is kept, and showPicture() looks it up in the Image folder, so a file from
  // elsewhere could not be found again.
  if (!platform::sameTextIgnoringCase(platform::folderPart(path), imageFolder())) {
    warn(context_.mainWindow, platform::sj("\r\nbmpﾌｧｲﾙは、Imageﾃﾞｨﾚｸﾄﾘに置いてください"));
    return;
  }
  // Held here until OK passes it to BuildTag(); EditTag is not touched, so Cancel drops the
  // choice.
  newImageName_ = platform::fileNamePart(path);
  showPicture(newImageName_);
}

void TTagEditForm2::TagColListClick() {
  if (!attributes_) return;
  QList<QListWidgetItem*> chosen = TagColList->selectedItems();
  attributes_->select(chosen.isEmpty() ? -1 : TagColList->row(chosen.front()));
  attributes_->click();
  showAttributes();
}

bool TTagEditForm2::TagColListKeyDown(int key) {
  if (!attributes_) return false;
  switch (attributes_->keyDown(key)) {
    case AttributeList::KeyAction::None: return false;
    case AttributeList::KeyAction::Fix: TagColfixbrmClick(); return true;
    case AttributeList::KeyAction::Delete: TagColDelbtmClick(); return true;
  }
  return false;
}

void TTagEditForm2::TagColAddbtmClick() {
  if (!attributes_) return;
  // Asked before the dialog opens, so that a full tag is reported before anything is typed.
  if (!attributes_->beginAdd()) {
    warn(context_.mainWindow, TooManyAttributesMessage());
    return;
  }
  attribute_.list = attributes_.get();
  attribute_.clear();
  if (platform::modal().showModal(attribute_) != QDialog::Accepted) TagColList->setFocus();
}

void TTagEditForm2::TagColfixbrmClick() {
  if (!attributes_) return;
  // Null when there is nothing to modify. The pointer is used just for fill(), before the dialog
  // can change the list it may point into.
  const TTagOpt* opt = attributes_->beginFix();
  if (!opt) return;
  attribute_.list = attributes_.get();
  attribute_.fill(*opt);
  if (platform::modal().showModal(attribute_) != QDialog::Accepted) TagColList->setFocus();
}

void TTagEditForm2::TagColDelbtmClick() {
  if (!attributes_ || attributes_->selected() < 0) return;
  attributes_->deleteSelected();
  showAttributes();
  TagColList->setFocus();
}

void TTagEditForm2::TagOkbtmClick() {
  if (!editor) return;
  TagFields f;
  f.name = platform::fromQString(TagNameEdit->text());
  f.kind = TagKindCom->currentIndex();
  f.define = platform::fromQString(TagDefineEdit->text());
  f.show = TagShowCom->currentIndex();
  f.hint = platform::fromQString(HintEdit->text());
  f.helpNo = platform::fromQString(HelpNoEdit->text());
  f.format = linesOf(TagFormatEdit);
  TTag tag;
  // The fields hold neither attributes nor a picture, so BuildTag() is given EditTag and the newly
  // chosen picture name besides. The result goes to a separate TTag, and a refusal returns before
  // acceptTag() is reached.
  TagRefusal refusal = BuildTag(f, editor->EditTag, newImageName_, tag);
  if (refusal != TagRefusal::None) {
    warn(context_.mainWindow, TagRefusalMessage(refusal));
    switch (RefusedTagField(refusal)) {
      case TagField::Name: TagNameEdit->setFocus(); break;
      case TagField::Define: TagDefineEdit->setFocus(); break;
      case TagField::Format: TagFormatEdit->setFocus(); break;
    }
    return;
  }
  editor->acceptTag(std::move(tag));
  if (OnEntered) OnEntered();
  accept();
}

void TTagEditForm2::TagCanbtmClick() { reject(); }

void TTagEditForm2::HelpbtmClick() { platform::showHelp(context_.helpFile, platform::HelpContext,
                                                    platform::helpTopic("TagEditForm2")); }

}  // namespace tags
