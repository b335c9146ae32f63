/*
 * Runs a dialog that gives shortcut keys to menu commands, working on a copy in memory until OK.
 * FormCreate turns the menu bar into a command list and reads the live key file into
 * `assignments`. A click on a command sets CurrentBehaviour and shows its key, and a click on a
 * key writes that key's text into the entry at CurrentBehaviour. The modifier boxes merely refill
 * the key list. The two lists stay in step because rows chosen by the program raise no click, so
 * showing an assignment never changes it.
 */
#include "custom/qt/key.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>

#include "custom/key_names.h"
#include "platform/help_topics.h"
#include "platform/paths.h"
#include "platform/qt/error_report.h"
#include "platform/qt/help.h"
#include "platform/qt/modal.h"
#include "platform/qt/sjis_qt.h"
#include "platform/shortcut_keys.h"
#include "platform/sjis_codec.h"
#include "support/qt/message_box.h"

namespace custom {
namespace {

using platform::tr8;

constexpr int kHelpTopic = platform::helpTopic("KeyForm");
// Stands in row 0 of the key list. KeyListboxClick knows it by its position and not by its text,
// so every fill of the list has to put it first.
constexpr const char* kNoKey = "(なし)";
// The command's name, as the list box row holds it besides its caption.
constexpr int kNameRole = Qt::UserRole;

constexpr const char* kKeyFileFilter = "keyﾌｧｲﾙ(*.key)|*.key";

// "動作(&M)" is read out as "動作".
QString spokenName(QString caption) {
  // The mark is cut off only where it ends the caption: "Shift(&S)" becomes "Shift", while
  // "A(&B)c" merely loses its ampersand and becomes "A(B)c".
  qsizetype amp = caption.lastIndexOf(QLatin1String("(&"));
  if (amp >= 0 && caption.endsWith(QLatin1Char(')'))) caption.truncate(amp);
  return caption.remove(QLatin1Char('&'));
}

// Copies one action and, by calling itself, everything in its submenu. An action without a submenu
// gives a node whose items are empty.
MenuNode nodeOf(const QAction* item) {
  MenuNode node;
  // A separator is captioned "-" by the program's rules; Qt gives it no text.
  node.caption = item->isSeparator() ? std::string("-") : platform::fromQString(item->text());
  if (const QMenu* sub = item->menu())
    for (const QAction* a : sub->actions()) node.items.push_back(nodeOf(a));
  return node;
}

// The chosen file as the program names it; false when the dialog was cancelled or the
// name has no Shift_JIS form, which is then said.
bool chosenFile(const platform::FileDialogResult& answer, std::string& path) {
  // The order of the tests matters: front() may not be called on an empty list, and `path` is
  // handed on for filling only when a name was really chosen.
  return answer.accepted && !answer.files.isEmpty() && !answer.files.front().isEmpty() &&
         platform::chosenFileName(answer.files.front(), path);
}

}  // namespace

std::vector<MenuNode> menuNodes(const QMenuBar* bar) {
  std::vector<MenuNode> nodes;
  for (const QAction* top : bar->actions()) nodes.push_back(nodeOf(top));
  return nodes;
}

// ---- The list box ------------------------------------------------------------------

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformItemSizes(true);
  // Covers the mouse, the keyboard and assistive technology alike, since each of them changes the
  // selection. A selection that has just become empty is no click, and neither is a change made
  // while quiet_ is set.
  connect(this, &QListWidget::itemSelectionChanged, this, [this] {
    if (!quiet_ && ItemIndex() >= 0) emit click();
  });
  // A press on the row already chosen changes no selection, yet it is a click.
  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // With row 3 chosen, a press on row 5 records 3 and the changed selection emits the click, so
    // 5 against 3 emits no second one here. A further press on row 5 records 5, changes no
    // selection, and is emitted here.
    if (row(item) == pressedOn_ && row(item) == ItemIndex()) emit click();
    pressedOn_ = -1;
  });
}

int ListBox::ItemIndex() const {
  const QList<QListWidgetItem*> chosen = selectedItems();
  return chosen.isEmpty() ? -1 : row(chosen.front());
}

// quiet_ is up just for the call, because setCurrentRow raises itemSelectionChanged before it
// returns.
void ListBox::setItemIndex(int row) {
  quiet_ = true;
  setCurrentRow(row);
  quiet_ = false;
}

// Clearing drops the chosen row, so ItemIndex is -1 afterwards until a row is set or clicked.
void ListBox::setRows(const QStringList& rows) {
  quiet_ = true;
  clear();
  addItems(rows);
  quiet_ = false;
}

void ListBox::mousePressEvent(QMouseEvent* e) {
  // Taken before the base class handles the press, which may move the selection; afterwards the
  // old row would be lost.
  pressedOn_ = ItemIndex();
  QListWidget::mousePressEvent(e);
}

// ---- The dialog ----------------------------------------------------------------------

TKeyForm::TKeyForm(KeyFormContext context, QWidget* mainWindow)
    : QDialog(mainWindow), context_(std::move(context)), mainWindow_(mainWindow) {
  setObjectName(QStringLiteral("KeyForm"));
  setWindowTitle(tr8("キー割り当て"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(468, 253);
  QFont font(tr8("ＭＳ Ｐゴシック"));
  font.setPixelSize(13);
  setFont(font);
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, Qt::black);
  pal.setColor(QPalette::ButtonText, Qt::black);
  pal.setColor(QPalette::Text, Qt::black);
  setPalette(pal);

  auto list = [this](const char* name, int left, int top, int width, int height) {
    auto* box = new ListBox(this);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(left, top, width, height);
    return box;
  };
  // Needs the list it names to exist already, as it becomes the label's buddy and takes its
  // accessible name from the caption. Hence each list is made before its label.
  auto label = [this](const char* name, const char* caption, int left, int top, QWidget* buddy) {
    auto* l = new QLabel(tr8(caption), this);
    l->setObjectName(QLatin1String(name));
    l->move(left, top);
    l->adjustSize();
    l->setBuddy(buddy);
    buddy->setAccessibleName(spokenName(l->text()));
    return l;
  };
  auto check = [this](const char* name, const char* caption, int left, int top) {
    auto* box = new QCheckBox(tr8(caption), this);
    box->setObjectName(QLatin1String(name));
    box->move(left, top);
    box->adjustSize();
    box->setAccessibleName(spokenName(box->text()));
    box->setProperty("OnClick", QByteArray("ShiftKeyCboxClick"));
    // Connected to clicked and not to toggled: FillKeyList sets the boxes itself, and toggled
    // would send it back into ShiftKeyCboxClick.
    connect(box, &QCheckBox::clicked, this, platform::guard([this](bool) { ShiftKeyCboxClick(); }));
    return box;
  };
  QFont buttonFont = font;
  buttonFont.setPixelSize(12);
  // The handler comes as a member pointer and runs inside platform::guard. The OnClick property is
  // built from the name, "KeyOkbtm" giving "KeyOkbtmClick".
  auto button = [&](const char* name, const char* caption, int top, void (TKeyForm::*handler)()) {
    auto* b = new QPushButton(tr8(caption), this);
    b->setObjectName(QLatin1String(name));
    b->setFont(buttonFont);
    b->setGeometry(384, top, 75, 22);
    b->setProperty("OnClick", QByteArray(name) + "Click");
    connect(b, &QPushButton::clicked, this, platform::guard([this, handler](bool) { (this->*handler)(); }));
    return b;
  };

  BehaveListBox = list("BehaveListBox", 16, 24, 177, 217);
  Label2 = label("Label2", "動作(&M)", 16, 8, BehaveListBox);
  KeyListbox = list("KeyListbox", 208, 24, 161, 161);
  Label1 = label("Label1", "キー(&K)", 208, 8, KeyListbox);
  ShiftKeyCbox = check("ShiftKeyCbox", "Shift(&S)", 216, 192);
  CtrlKeyCbox = check("CtrlKeyCbox", "Ctrl(&C)", 304, 192);
  AltKeyCbox = check("AltKeyCbox", "Alt(&A)", 216, 216);
  KeyOkbtm = button("KeyOkbtm", "OK", 24, &TKeyForm::KeyOkbtmClick);
  KeyCanbtm = button("KeyCanbtm", "ｷｬﾝｾﾙ", 48, &TKeyForm::KeyCanbtmClick);
  KeyRedbtm = button("KeyRedbtm", "読込み(&R)...", 80, &TKeyForm::KeyRedbtmClick);
  KeySavebtm = button("KeySavebtm", "保存(&S)...", 104, &TKeyForm::KeySavebtmClick);
  Helpbtm = button("Helpbtm", "ﾍﾙﾌﾟ", 136, &TKeyForm::HelpbtmClick);
  // Enter in a list is OK, never the button that had the focus last.
  for (QPushButton* b : {KeyCanbtm, KeyRedbtm, KeySavebtm, Helpbtm}) b->setAutoDefault(false);
  KeyOkbtm->setDefault(true);
  BehaveListBox->setProperty("OnClick", QByteArray("BehaveListBoxClick"));
  KeyListbox->setProperty("OnClick", QByteArray("KeyListboxClick"));
  connect(BehaveListBox, &ListBox::click, this, platform::guard([this] { BehaveListBoxClick(); }));
  connect(KeyListbox, &ListBox::click, this, platform::guard([this] { KeyListboxClick(); }));

  // The boxes start unchecked, so the first fill is for no modifiers. No row is chosen yet, as no
  // command is.
  QStringList keys{tr8(kNoKey)};
  for (const std::string& text : assignableKeys(0)) keys << platform::toQString(text);
  KeyListbox->setRows(keys);

  // Comes last because it adds rows to BehaveListBox, which must exist by then.
  FormCreate();
}

void TKeyForm::FormCreate() {
  PendingKeyFile.clear();
  CurrentBehaviour = -1;
  std::vector<std::string> commands = commandList(menuNodes(context_.mainMenu));
  for (const std::string& command : commands) {
    auto* row = new QListWidgetItem(platform::toQString(command), BehaveListBox);
    // The command is kept in its own bytes beside the displayed text, so that BehaveListBoxClick
    // can look it up without converting the caption back.
    row->setData(kNameRole, QByteArray::fromStdString(command));
  }
  // The commands are moved away here, so the rows have to be filled before this. The key file is
  // read after it, into the new object.
  assignments = KeyAssignments(std::move(commands));
  // A key file that cannot be read is said, and the dialog opens with what was read.
  platform::guarded([this] { assignments.ReadKeyFile(liveKeyFile()); });
}

// Reads the setting anew at each call, so a name that KeyOkbtmClick has just stored there is used
// at once. The folder brings its own separator and the name is simply appended.
std::string TKeyForm::liveKeyFile() const {
  return platform::toOsPath(context_.programFolder + *context_.keyFile);
}

void TKeyForm::FormClose() { assignments = KeyAssignments(); }

// accept, reject and the close button of the window all end here, so the assignments are dropped
// whichever way the dialog closes.
void TKeyForm::done(int result) {
  FormClose();
  QDialog::done(result);
}

void TKeyForm::FillKeyList(unsigned modifiers) {
  const std::pair<QCheckBox*, unsigned> boxes[] = {{ShiftKeyCbox, platform::kShortcutShift},
                                                   {CtrlKeyCbox, platform::kShortcutCtrl},
                                                   {AltKeyCbox, platform::kShortcutAlt}};
  // setChecked emits no clicked signal, so the boxes follow `modifiers` without starting another
  // fill.
  for (const auto& [box, bit] : boxes) box->setChecked((modifiers & bit) != 0);
  QStringList rows{tr8(kNoKey)};
  for (const std::string& text : assignableKeys(modifiers)) rows << platform::toQString(text);
  KeyListbox->setRows(rows);
  // Silent, so the key stored for the command stays as it was until the user clicks a row.
  // Changing a modifier box alone therefore assigns nothing.
  KeyListbox->setItemIndex(0);
}

void TKeyForm::BehaveListBoxClick() {
  // With no row chosen the index is -1, item() gives null, and the command counts as not found.
  QListWidgetItem* row = BehaveListBox->item(BehaveListBox->ItemIndex());
  CurrentBehaviour =
      row ? assignments.indexOf(row->data(kNameRole).toByteArray().toStdString()) : -1;
  if (CurrentBehaviour < 0) {
    // The plain message of the platform, not the program's positioned box.
    platform::MessageRequest r;
    r.parent = this;
    r.caption = QApplication::applicationDisplayName();
    r.text = tr8("該当しません");
    r.icon = platform::MessageIcon::Information;
    platform::modal().message(r);
    return;
  }
  const std::string& text = assignments.KeyList[static_cast<std::size_t>(CurrentBehaviour)];
  // A command without a key leaves the boxes and the listed keys as they are and just moves to row
  // 0.
  if (text.empty()) {
    KeyListbox->setItemIndex(0);
    return;
  }
  constexpr unsigned kModifiers =
      platform::kShortcutShift | platform::kShortcutCtrl | platform::kShortcutAlt;
  // The list holds the keys of one set of modifiers at a time, so it is first refilled for the set
  // in this key. If that is Ctrl alone, only the Ctrl box is checked and the search runs through
  // the Ctrl keys. When no row matches, row 0 stays chosen while the stored text is kept.
  FillKeyList(KeyValueOf(text) & kModifiers);
  for (int i = 1; i < KeyListbox->count(); ++i)
    if (platform::sameTextIgnoringCase(platform::fromQString(KeyListbox->item(i)->text()), text)) {
      KeyListbox->setItemIndex(i);
      break;
    }
}

void TKeyForm::KeyListboxClick() {
  int row = KeyListbox->ItemIndex();
  // Without a command there is no entry to write to, and the index would be cast from -1.
  if (CurrentBehaviour < 0 || row < 0) return;
  assignments.KeyList[static_cast<std::size_t>(CurrentBehaviour)] =
      row == 0 ? std::string() : platform::fromQString(KeyListbox->item(row)->text());
}

// Shared by the three boxes: all of them are read again, whichever was clicked.
void TKeyForm::ShiftKeyCboxClick() {
  unsigned modifiers = 0;
  if (ShiftKeyCbox->isChecked()) modifiers |= platform::kShortcutShift;
  if (CtrlKeyCbox->isChecked()) modifiers |= platform::kShortcutCtrl;
  if (AltKeyCbox->isChecked()) modifiers |= platform::kShortcutAlt;
  FillKeyList(modifiers);
}

void TKeyForm::KeyOkbtmClick() {
  // The setting is changed first because liveKeyFile reads it. With "b.key" pending, the
  // assignments go to b.key and the former live file is left alone.
  if (!PendingKeyFile.empty()) {
    *context_.keyFile = PendingKeyFile;
    context_.writeSettings();
  }
  // A file that cannot be written is said by the guard, and the dialog stays open.
  assignments.WriteKeyFile(liveKeyFile());
  accept();
}

void TKeyForm::KeyCanbtmClick() { reject(); }

void TKeyForm::KeyRedbtmClick() {
  platform::FileDialogRequest r;
  r.parent = this;
  r.folder = platform::toQString(context_.programFolder);
  r.filters = platform::nameFilters(kKeyFileFilter);
  std::string path;
  if (!chosenFile(platform::modal().openFiles(r), path)) return;
  // The live key file is always one of the program folder, so only those are read.
  if (!platform::sameTextIgnoringCase(platform::folderPart(path), context_.programFolder)) {
    std::string program =
        platform::fromQString(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    support::MessageBoxOver(mainWindow_,
                            platform::sj("\r\nキー定義ファイルは、") + program +
                                platform::sj("と同じパスに置いてください"),
                            support::mtWarning, support::mbOK);
    return;
  }
  // Read before the name is noted: if the read throws, PendingKeyFile keeps its former value. The
  // setting itself changes only on OK.
  assignments.ReadKeyFile(platform::toOsPath(path));
  PendingKeyFile = platform::fileNamePart(path);
}

void TKeyForm::KeySavebtmClick() {
  platform::FileDialogRequest r;
  r.parent = this;
  r.folder = platform::toQString(context_.programFolder);
  r.fileName = platform::toQString(context_.programFolder + "*.key");
  r.filters = platform::nameFilters(kKeyFileFilter);
  r.overwritePrompt = true;
  std::string path;
  if (!chosenFile(platform::modal().saveFile(r), path)) return;
  // Writes a copy of the assignments as they stand. PendingKeyFile is not touched, so OK still
  // writes to the live file.
  assignments.WriteKeyFile(platform::toOsPath(path));
}

void TKeyForm::HelpbtmClick() {
  platform::showHelp(context_.helpFile, platform::HelpContext, kHelpTopic);
}

}  // namespace custom
