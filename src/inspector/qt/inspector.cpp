/*
 * Shows the tag around the caret as rows of names and values, and writes edited values back into
 * the document. showTagAt analyses the text, finds the tag's definition and fills the grid cells
 * and row editors. A change, Enter, a double-click choice or a loss of focus can lead to
 * RewriteTag, which rebuilds the tag from the grid's cells, replaces the text and analyses it
 * again. AllSel, shown_ and analysed_ tie the rows to one tag in one editor, and RewriteTag stops
 * when they no longer fit. createRows has to run before showTagAt, since the grid does not exist
 * until then.
 */
#include "inspector/qt/inspector.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

#include "editor/qt/html_redit.h"
#include "inspector/attribute_values.h"
#include "platform/paths.h"
#include "platform/qt/error_report.h"
#include "platform/qt/modal.h"
#include "platform/qt/sjis_qt.h"
#include "tags/bar_encoding.h"

namespace inspector {
namespace {

using platform::toQString;

constexpr int kRowHeight = 17;  // the grid's default row height

const char* const kURLFilter =
    "HTML Files(*.html,*.htm)|*.html;*.htm|GIF JPEG Files(*.gif,*.jpg)|*.gif;*.jpg|All Files(*.*)|*.*";

// A row editor. In the simple style it is an edit field only: no arrow, no list.
class RowEditor : public QComboBox {
 public:
  using QComboBox::QComboBox;
  bool simple = false;
  void showPopup() override {
    if (!simple) QComboBox::showPopup();
  }
  // A simple row editor has no drop-down button. The style sheet that takes it away is
  // costly and most rows stay hidden, so a hidden editor gets it when it is shown.
  void setSimple(bool on) {
    simple = on;
    if (isVisible()) applyLook();
  }

 protected:
  void showEvent(QShowEvent* e) override {
    applyLook();
    QComboBox::showEvent(e);
  }

 private:
  // lookSimple_ holds the look last applied, so showing the same editor again sets no style sheet
  // unless the style has changed meanwhile.
  void applyLook() {
    if (lookSimple_ == simple) return;
    lookSimple_ = simple;
    setStyleSheet(simple ? QStringLiteral("QComboBox::drop-down { width: 0px; border: none; }")
                         : QString());
  }
  bool lookSimple_ = false;
};

// A row editor as a screen reader reads it: a combo box named by its attribute, whose
// value is its text. (Qt's own names a combo box by its text on this platform.)
class RowEditorAccessible : public QAccessibleWidget {
 public:
  explicit RowEditorAccessible(RowEditor* editor) : QAccessibleWidget(editor, QAccessible::ComboBox) {}
  RowEditor* editor() const { return static_cast<RowEditor*>(widget()); }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return editor()->accessibleName();
    if (t == QAccessible::Value) return editor()->currentText();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = editor()->isEditable();
    s.expandable = !editor()->simple;
    s.expanded = editor()->view()->isVisible();
    return s;
  }
  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (!editor()->simple) names << showMenuAction();
    return names;
  }
  void doAction(const QString& name) override {
    if (name == showMenuAction()) editor()->showPopup();
    else QAccessibleWidget::doAction(name);
  }
};

// RowEditor has no Q_OBJECT, so its class name reads QComboBox and the key cannot tell it from a
// plain combo box; the dynamic_cast does. Null leaves the object to Qt's other factories.
QAccessibleInterface* rowEditorAccessible(const QString&, QObject* object) {
  auto* editor = dynamic_cast<RowEditor*>(object);
  return editor ? new RowEditorAccessible(editor) : nullptr;
}

// ProperSgDrawCell: after a cell's own drawing, while the grid shows its lines, a white
// line down the left edge of a value cell and a grey one along every cell's bottom.
class GridDelegate : public QStyledItemDelegate {
 public:
  GridDelegate(Inspector& inspector, QObject* parent)
      : QStyledItemDelegate(parent), inspector_(inspector) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    if (!inspector_.ProperSg->showGrid()) return;
    const QRect r = option.rect;
    painter->save();
    if (index.column() == 1 && !inspector_.AllSel.NotInTag) {
      painter->setPen(Qt::white);
      painter->drawLine(r.topLeft(), r.bottomLeft());
    }
    painter->setPen(QColor(144, 144, 144));
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->restore();
  }

 private:
  Inspector& inspector_;
};

// The lines of a list definition, one item each.
QStringList listItems(const std::string& barEncoded) {
  const std::string text = tags::BarsToLineBreaks(barEncoded);
  QStringList items;
  // Without this return the loop would add one empty item for an empty definition.
  if (text.empty()) return items;
  std::size_t from = 0;
  for (;;) {
    std::size_t end = text.find("\r\n", from);
    // "a\r\nb" gives a, then b; a line break at the very end gives a last, empty item.
    items << toQString(std::string_view(text).substr(from, end == std::string::npos ? end : end - from));
    if (end == std::string::npos) break;
    from = end + 2;
  }
  return items;
}

// Whether the focus that a row editor just lost went to another control of its window.
// Dropping its list down, a dialog, or another window coming to the front leave it the
// window's active control. (The reasons the events give differ by window system.)
bool focusLeftFor(QComboBox* rowEditor) {
  QWidget* now = QApplication::focusWidget();
  return now && now != rowEditor && now->window() == rowEditor->window() &&
         !rowEditor->view()->isVisible();
}

QPalette silverBase(QPalette palette) {
  palette.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
  return palette;
}

}  // namespace

Inspector::Inspector(QWidget* panel, const tags::LiveTagSet& tagSet, InspectorHost& host,
                     bool& inspectRequest, bool& exitRewrite)
    : QObject(panel),
      ProperPanel(panel),
      tagSet_(tagSet),
      host_(host),
      InspectRequest(inspectRequest),
      ExitRewrite(exitRewrite) {
  // The static runs the installation once for the program, however many inspectors are made.
  static const bool accessible = (QAccessible::installFactory(rowEditorAccessible), true);
  (void)accessible;
  TagNamePanel = new QLabel(panel);
  TagNamePanel->setObjectName(QStringLiteral("TagNamePanel"));
  TagNamePanel->setGeometry(4, 4, 155, 20);
  TagNamePanel->setFrameStyle(QFrame::Box | QFrame::Plain);
  TagNamePanel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  TagNamePanel->setAutoFillBackground(true);
  QPalette white = TagNamePanel->palette();
  white.setColor(QPalette::Window, Qt::white);
  TagNamePanel->setPalette(white);
  setHeader("", "", 0);

  // The grid is made with the rows: an empty table draws as a bare scroll area, which
  // stands in for it until then at a fraction of the cost.
  gridStandIn_ = new QAbstractScrollArea(panel);
  gridStandIn_->setGeometry(4, 26, 155, 415);
  gridStandIn_->setPalette(silverBase(gridStandIn_->palette()));
  gridStandIn_->setFocusPolicy(Qt::NoFocus);
  gridStandIn_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  gridStandIn_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

Inspector::~Inspector() = default;

void Inspector::makeGrid() {
  ProperSg = new QTableWidget(ProperPanel);
  ProperSg->setObjectName(QStringLiteral("ProperSg"));
  ProperSg->setAccessibleName(platform::tr8("属性の一覧"));
  ProperSg->setGeometry(gridStandIn_->geometry());
  delete gridStandIn_;
  gridStandIn_ = nullptr;
  ProperSg->setPalette(silverBase(ProperSg->palette()));
  ProperSg->setFocusPolicy(Qt::ClickFocus);
  ProperSg->horizontalHeader()->hide();
  ProperSg->verticalHeader()->hide();
  // The style's own minimum section size may lie above kRowHeight and would then make the rows
  // taller, so it is lowered before the default sizes are set.
  ProperSg->horizontalHeader()->setMinimumSectionSize(1);
  ProperSg->verticalHeader()->setMinimumSectionSize(1);
  ProperSg->horizontalHeader()->setDefaultSectionSize(75);
  ProperSg->verticalHeader()->setDefaultSectionSize(kRowHeight);
  ProperSg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ProperSg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ProperSg->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ProperSg->setSelectionMode(QAbstractItemView::SingleSelection);
  ProperSg->setWordWrap(false);
  ProperSg->setShowGrid(false);
  ProperSg->setItemDelegate(new GridDelegate(*this, ProperSg));
  // Pressing the cell that is already current does not change the current cell, so cellPressed is
  // connected as well. A press on another cell raises both signals; the second call finds the row
  // already on show.
  connect(ProperSg, &QTableWidget::currentCellChanged, this,
          platform::guard([this](int row, int, int, int) { ProperSgSelectCell(row); }));
  connect(ProperSg, &QTableWidget::cellPressed, this,
          platform::guard([this](int row, int) { ProperSgSelectCell(row); }));
  ProperSg->show();
}

void Inspector::createRows() {
  makeGrid();
  ProperSg->setColumnCount(2);
  ProperSg->setRowCount(1);
  const int L = ProperSg->x(), T = ProperSg->y(), W = ProperSg->width();
  // A width of 155 gives 77.5 and so 78: the name panel is 79 wide, and the row editor, 77 wide
  // from L + 78, ends at the grid's right edge, L + 155.
  const int H = static_cast<int>(std::nearbyint(W / 2.0));  // a half to the even one
  for (int r = 0; r < kMaxAttributes; ++r) {
    const int top = T + r * (kRowHeight + 1);
    auto* panel = new QLabel(ProperPanel);
    panel->setObjectName(QStringLiteral("RowPanel%1").arg(r));
    panel->setGeometry(L + 1, top, H + 1, kRowHeight + 3);
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    panel->setAutoFillBackground(true);  // it covers the grid's cell
    panel->setAccessibleName(platform::tr8("属性の名前"));
    // rowOf reads this property back. It is how the shared handlers and the event filter learn
    // which row a control belongs to.
    panel->setProperty("Tag", r);
    panel->hide();
    panel->installEventFilter(this);
    RowPanels[r] = panel;

    auto* combo = new RowEditor(ProperPanel);
    combo->setGeometry(L + H, top, H - 1, kRowHeight + 3);
    combo->setAccessibleName(platform::tr8("属性の値"));
    combo->setProperty("Tag", r);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->hide();
    combo->installEventFilter(this);
    // activated comes from a choice by the user, not from setCurrentIndex, so filling a row does
    // not look like an edit.
    connect(combo, &QComboBox::activated, this,
            platform::guard([this, combo](int) { ComboOnChange(combo); }));
    RowEditors[r] = combo;
    panel->setBuddy(combo);
    // setStyle compares with this entry. Left at its initial value, Simple, the next call would
    // see no change and return before the combo box got its edit field.
    styles_[r] = RowStyle::DropDownList;  // the combo box as made: no edit field yet
    setStyle(r, RowStyle::Simple);
    combo->setObjectName(toQString(rowEditorName(r, 0)));
  }
  ClearInspector();
}

// The edit field is made or dropped just when the style crosses between DropDownList and the other
// two. Between Simple and DropDown it stays, with its event filter and connection, so watchEditor
// must not run again for it.
void Inspector::setStyle(int row, RowStyle style) {
  auto* combo = static_cast<RowEditor*>(RowEditors[row]);
  const bool editable = style != RowStyle::DropDownList;
  const bool wasEditable = styles_[row] != RowStyle::DropDownList;
  styles_[row] = style;
  combo->setSimple(style == RowStyle::Simple);
  if (editable == wasEditable) return;
  combo->setEditable(editable);
  if (editable) watchEditor(row);
}

// An edit field is made anew each time a row editor becomes editable.
void Inspector::watchEditor(int row) {
  QComboBox* combo = RowEditors[row];
  // No completion: what the document gets is exactly what the user typed.
  combo->setCompleter(nullptr);
  // The edit field is a widget with events of its own. It carries the row's Tag and the filter
  // too, so that eventFilter can trace it to its row editor.
  QLineEdit* line = combo->lineEdit();
  line->setProperty("Tag", row);
  line->installEventFilter(this);
  // textEdited reports what the user types and not setEditText, so setEditorText starts no
  // rewrite.
  connect(line, &QLineEdit::textEdited, this,
          platform::guard([this, combo](const QString&) { ComboOnChange(combo); }));
}

QString Inspector::editorText(const QComboBox* rowEditor) { return rowEditor->currentText(); }

void Inspector::setEditorText(int row, const QString& text) {
  QComboBox* combo = RowEditors[row];
  // Setting the index also sets the edit text, to nothing when no item matches and the index is
  // -1. The text therefore has to be set after it.
  if (combo->isEditable()) {
    // The list opens at the item the text names, if there is one.
    combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    combo->setEditText(text);
  } else {
    // A text that names no item leaves the choice as it is. showTagAt chooses item 0 beforehand,
    // so such a value shows as "False".
    int i = combo->findText(text);
    if (i >= 0) combo->setCurrentIndex(i);
  }
}

// Cells get their item at the first write, and cell() reads a cell without one as empty.
void Inspector::setCell(int row, int column, const QString& text) {
  QTableWidgetItem* item = ProperSg->item(row, column);
  if (!item) {
    item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    ProperSg->setItem(row, column, item);
  }
  item->setText(text);
}

QString Inspector::cell(int row, int column) const {
  const QTableWidgetItem* item = ProperSg->item(row, column);
  return item ? item->text() : QString();
}

// Does nothing until the row is made, so ClearInspector can go through the whole array. Testing
// the editor is enough, since createRows stores the row's panel before it.
void Inspector::showPair(int row, bool visible) {
  if (!RowEditors[row]) return;
  RowPanels[row]->setVisible(visible);
  RowEditors[row]->setVisible(visible);
}

// Gives a valid index or -1, also for null and for a control without a Tag, so callers need no
// more than a test for below zero before they index the arrays.
int Inspector::rowOf(QObject* control) const {
  bool ok = false;
  int row = control ? control->property("Tag").toInt(&ok) : -1;
  return ok && row >= 0 && row < kMaxAttributes ? row : -1;
}

int Inspector::visibleRow() const {
  // isHidden asks about the editor itself. isVisible would also be false while the window is not
  // on screen, and the pair on show would be missed.
  for (int r = 0; r < kMaxAttributes; ++r)
    if (RowEditors[r] && !RowEditors[r]->isHidden()) return r;
  return -1;
}

void Inspector::setHeader(const std::string& caption, const std::string& hint, int helpContext) {
  TagNamePanel->setText(toQString(caption));
  TagNamePanel->setAccessibleName(caption.empty() ? platform::tr8("タグの名前") : toQString(caption));
  TagNamePanel->setToolTip(toQString(hint));
  TagNamePanel->setAccessibleDescription(toQString(hint));
  TagNamePanel->setProperty("HelpContext", helpContext);
}

// ---- The analysis and the refresh --------------------------------------------------

void Inspector::AnalyseTagAtCaret(editor::THtmlREdit* editor) {
  const std::size_t caret = editor->selStart();
  const TagWindow w = windowAround(caret, editor->textLength());
  AllSel = analyseTag(editor->model().text(w.start, w.length), caret);
  // Set together with AllSel, whose positions mean nothing in another document. The pointer turns
  // null when the editor is deleted, and RewriteTag then finds no match.
  analysed_ = editor;
}

void Inspector::showTagAt(editor::THtmlREdit* editor) {
  AnalyseTagAtCaret(editor);
  InspectRequest = false;
  // Set ahead of the lookup; ClearInspector takes it back when there is no definition or the
  // definition has no rows.
  GridShowsTag = true;
  std::optional<TagMatch> match;
  // Outside a tag nothing is looked up, and the empty match takes the same way out as a tag
  // without a definition.
  if (!AllSel.NotInTag) match = findTagDefinition(tagSet_.get(), AllSel.TagName);
  const tags::TTag* definition = match ? tagSet_.tagAt(match->page, match->tag) : nullptr;
  if (!definition) {
    ClearInspector();
    setHeader("", "", 0);
    editor->setFocus();
    return;
  }
  CurPage = match->page;
  CurTag = match->tag;
  shown_ = *definition;
  setHeader(shown_.Name, shown_.Hint, helpContextOf(shown_.HelpNo));

  // RewriteTag and ComboOnKeyDown clamp the count in the same way; the three have to agree on
  // which rows are in use.
  const int rows = std::clamp(shown_.ColCount, 0, tags::kMaxCols);
  const std::vector<std::string> values = rowValues(shown_, AllSel);
  {
    // A new row count can move the current cell, and ProperSgSelectCell would then shift the focus
    // in the middle of the filling. The combo box's blocker does not cover its edit field, a
    // separate object; filling_ makes ComboOnChange return whichever of them calls it.
    QSignalBlocker quiet(ProperSg);
    filling_ = true;
    ProperSg->setRowCount(rows);
    for (int i = 0; i < rows; ++i) {
      const tags::TTagOpt& a = shown_.Cols[i];
      const QString caption = toQString(rowCaption(a)), hint = toQString(a.Hint);
      setCell(i, 0, caption);
      setCell(i, 1, QString());
      if (!RowEditors[i]) continue;
      RowPanels[i]->setText(caption);
      RowPanels[i]->setAccessibleName(toQString(a.Name));
      RowPanels[i]->setToolTip(hint);
      QComboBox* combo = RowEditors[i];
      combo->setUpdatesEnabled(false);
      QSignalBlocker quietCombo(combo);
      combo->setToolTip(hint);
      combo->setAccessibleName(toQString(a.Name));
      combo->setAccessibleDescription(hint);
      // The name is where ComboOnDblClick finds the kind, so it has to be renewed whenever the row
      // gets another attribute.
      combo->setObjectName(toQString(rowEditorName(i, a.Kind)));
      // The previous tag's items go first; the simple style adds none, and the other styles append
      // to what is there.
      combo->clear();
      switch (a.Kind) {
        case tags::okList:
          setStyle(i, RowStyle::DropDown);
          combo->addItems(listItems(a.List));
          break;
        case tags::okColor:
          setStyle(i, RowStyle::DropDown);
          for (const char* name : kColorNames) combo->addItem(QLatin1String(name));
          break;
        case tags::okNoValue:
          setStyle(i, RowStyle::DropDownList);
          combo->addItems({QStringLiteral("False"), QStringLiteral("True")});
          combo->setCurrentIndex(0);
          break;
        default: setStyle(i, RowStyle::Simple); break;
      }
      // The focus is in the edit field, not the combo box: a screen reader names it.
      if (QLineEdit* line = combo->lineEdit()) {
        line->setAccessibleName(combo->accessibleName());
        line->setAccessibleDescription(hint);
      }
      if (combo->isEditable()) combo->setEditText(QString());
      const QString value = toQString(values[i]);
      // Cell and editor start with the same value. The cell matters for the rewrite, which reads
      // the rows' cells and not their editors.
      setCell(i, 1, value);
      setEditorText(i, value);
      combo->setUpdatesEnabled(true);
    }
    filling_ = false;
  }
  // Here the tag is known but has no attributes, so the header keeps its name and just the rows
  // go.
  if (rows == 0) {
    ClearInspector();
    return;
  }
  ProperSg->setShowGrid(true);
  // The pair on show stays, unless its row is no longer in use.
  int shownRow = visibleRow();
  // With row 5 on show and a new tag of 4 rows, row 5 is hidden and row 0 shown; with no row on
  // show (-1), row 0 is shown as well.
  if (shownRow >= rows) showPair(shownRow, false);
  if (shownRow < 0 || shownRow >= rows) showPair(0, true);
  ProperSg->viewport()->update();
}

void Inspector::ClearInspector() {
  // Cleared before the rows are hidden: hiding the editor with the focus can make it lose the
  // focus and reach RewriteTag, which returns at once while this flag is false.
  GridShowsTag = false;
  QSignalBlocker quiet(ProperSg);
  ProperSg->setRowCount(1);
  ProperSg->setShowGrid(false);
  setCell(0, 0, QString());
  setCell(0, 1, QString());
  ProperSg->setCurrentCell(-1, -1);
  ProperSg->clearSelection();
  for (int r = 0; r < kMaxAttributes; ++r) showPair(r, false);
}

// ---- The rewrite ----------------------------------------------------------------------

void Inspector::RewriteTag(int row) {
  const int rows = std::clamp(shown_.ColCount, 0, tags::kMaxCols);
  if (!GridShowsTag || row < 0 || row >= rows || !RowEditors[row]) return;
  editor::THtmlREdit* editor = host_.currentEditor();
  // The rows describe the tag of the editor they were filled from, and only that.
  if (!editor || editor != analysed_ || AllSel.NotInTag) return;
  // Just the edited row's cell is brought up to date. The other rows go into the tag with the
  // values their cells already hold.
  setCell(row, 1, editorText(RowEditors[row]));
  std::vector<GridRow> grid;
  for (int i = 0; i < rows; ++i)
    grid.push_back({platform::fromQString(cell(i, 0)), platform::fromQString(cell(i, 1))});
  // The rebuild works on a copy, so that the returns below leave AllSel describing the text that
  // is still in the document.
  TAllSel work = AllSel;
  const std::string t = rebuildTag(work, shown_, grid);
  // Enter or leaving a row without an edit usually ends here, and no replacement is recorded.
  if (sameTagText(t, AllSel.TagText)) return;
  const std::size_t start = static_cast<std::size_t>(AllSel.TagStart);
  const std::size_t length = static_cast<std::size_t>(AllSel.TagEnd - AllSel.TagStart);
  // Bytes that are no longer the analysed tag are never replaced, and a tag that the
  // text could not hold whole is not written cut.
  if (!tagStillAt(editor->model().text(start, length), AllSel)) return;
  // In a text of 1000 bytes with a limit of 1005, a tag growing from 20 to 30 bytes would make
  // 1010, so it is not written.
  if (editor->textLength() - length + t.size() > editor->maxLength()) return;
  AllSel.Spans = work.Spans;

  {
    // The block ends the bulk edit before the analysis below reads the text.
    editor::THtmlREdit::BulkEdit bulk(*editor, t.size());
    editor->select(start, length);
    editor->ReplaceRecorded(t, 1);  // the caret just after the "<"
  }
  // The new tag may differ in length and content, so AllSel is taken anew; with the old one the
  // next change would fail tagStillAt. The rows are not filled again, and what the user is typing
  // stays untouched.
  AnalyseTagAtCaret(editor);
}

// ---- The row editors' handlers --------------------------------------------------------

void Inspector::ComboOnChange(QObject* Sender) {
  // When OptReWrite is not 1, a change stays in the row editor until Enter, a rewrite on leaving,
  // or a click in the grid picks it up.
  if (filling_) return;
  if (host_.inspectorOptions().OptReWrite == 1) RewriteTag(rowOf(Sender));
}

void Inspector::ComboOnKeyDown(QObject* Sender, int& Key, platform::ShiftState Shift) {
  const int row = rowOf(Sender);
  if (row < 0) return;
  QComboBox* combo = RowEditors[row];
  if (Key == platform::vk::Up || Key == platform::vk::Down) {
    // With the list open, or with Alt alone held, Key keeps its value and the event goes on to the
    // combo box, which handles its list itself.
    if (combo->view()->isVisible() || Shift == platform::kAlt) return;
    const int target = row + (Key == platform::vk::Up ? -1 : 1);
    // Swallowed before the range test: Up in row 0 gives target -1 and moves nowhere, but it must
    // not reach the combo box either, where it would change the chosen item.
    Key = 0;
    if (target < 0 || target >= std::clamp(shown_.ColCount, 0, tags::kMaxCols)) return;
    // The target is shown and focused first, so that the focus goes straight to it.
    showPair(target, true);
    // Given the tab reason, an edit field selects its whole text, so typing replaces the value.
    RowEditors[target]->setFocus(Qt::TabFocusReason);
    for (int r = 0; r < kMaxAttributes; ++r)
      if (r != target) showPair(r, false);
    QSignalBlocker quiet(ProperSg);
    ProperSg->setCurrentCell(-1, -1);
    ProperSg->clearSelection();
  } else if (Key == platform::vk::Return) {
    // With OptReWrite at 1 the change has already been written. The text is selected in either
    // case, ready to be typed over.
    if (host_.inspectorOptions().OptReWrite == 0) RewriteTag(row);
    if (QLineEdit* line = combo->lineEdit()) line->selectAll();
  }
}

void Inspector::ComboOnEnter(QObject* Sender) { host_.UpdateCutCopy(Sender); }

void Inspector::ComboOnExit(QObject* Sender) {
  QWidget* active = QApplication::focusWidget();
  // Cut and copy are updated for the document that now has the focus, not for Sender; a move to
  // another kind of control leaves them alone.
  if (qobject_cast<editor::THtmlREdit*>(active)) host_.UpdateCutCopy(active);
  if (ExitRewrite) RewriteTag(rowOf(Sender));
}

void Inspector::PanelOnClick(QObject* Sender) {
  const int row = rowOf(Sender);
  if (row < 0) return;
  QComboBox* combo = RowEditors[row];
  // The mouse reason does not make an edit field select its text, so it is selected here. A
  // drop-down list has no edit field and just takes the focus.
  if (QLineEdit* line = combo->lineEdit()) line->selectAll();
  combo->setFocus(Qt::MouseFocusReason);
}

void Inspector::SelAll1PropPMItemClick() {
  for (QComboBox* combo : RowEditors)
    if (combo && combo == QApplication::focusWidget() && combo->lineEdit()) combo->lineEdit()->selectAll();
}

void Inspector::ComboOnDblClick(QObject* Sender) {
  const int row = rowOf(Sender);
  if (row < 0) return;
  const std::string value = chosenValue(kindOfRowEditor(RowEditors[row]->objectName().toStdString()));
  if (value.empty()) return;
  setEditorText(row, toQString(value));
  // Called directly, since setEditorText raises no signal that ComboOnChange listens to. A chosen
  // value is thus written at once, whatever OptReWrite says.
  RewriteTag(row);
}

// The value the colour or file chooser gives; empty when it was cancelled, or for a row
// of another kind.
std::string Inspector::chosenValue(int kind) {
  QWidget* window = ProperPanel->window();
  if (kind == tags::okColor) {
    std::optional<QColor> colour = platform::modal().chooseColor({window, lastColor_});
    if (!colour) return {};
    lastColor_ = *colour;
    return colorValue(colour->red(), colour->green(), colour->blue());
  }
  if (kind != tags::okUrl) return {};
  editor::THtmlREdit* editor = host_.currentEditor();
  if (!editor) return {};
  // The document's folder serves twice: the dialog opens there, and urlValue makes the relative
  // path from it.
  const std::string folder = platform::folderPart(editor->FileName);
  platform::FileDialogRequest request;
  request.parent = window;
  request.folder = toQString(folder);
  request.filters = platform::nameFilters(kURLFilter);
  platform::FileDialogResult answer = platform::modal().openFiles(request);
  std::string file;
  if (!answer.accepted || answer.files.isEmpty() || !platform::chosenFileName(answer.files.front(), file))
    return {};
  const InspectorOptions options = host_.inspectorOptions();
  return urlValue(file, folder, options.URLStyle, options.URLChar);
}

// ---- The grid's and the panel's handlers ----------------------------------------------

void Inspector::ProperSgSelectCell(int row) {
  // A change of the current cell while the user is in a document must not pull the focus out of
  // it.
  if (!GridShowsTag || qobject_cast<editor::THtmlREdit*>(QApplication::focusWidget())) return;
  if (row < 0 || row >= ProperSg->rowCount() || !RowEditors[row]) return;
  // The selected row stays on show: hiding it while it has the focus would make it
  // leave, and write, only to enter again.
  for (int r = 0; r < kMaxAttributes; ++r) {
    if (r != row) showPair(r, false);
    // Text typed into a row but not yet written goes into its cell, so the grid still shows it
    // when the pair is hidden, and the next RewriteTag includes it.
    if (r < ProperSg->rowCount() && RowEditors[r] && cell(r, 1) != editorText(RowEditors[r]))
      setCell(r, 1, editorText(RowEditors[r]));
  }
  showPair(row, true);
  RowEditors[row]->setFocus(Qt::MouseFocusReason);
}

void Inspector::ProperPanelResize() {
  QWidget* grid = ProperSg ? static_cast<QWidget*>(ProperSg) : gridStandIn_;
  // Leaves 4 pixels at the sides and the bottom: a panel of 163 by 445 gives a grid of 155 by 415,
  // starting at 4, 26.
  grid->resize(ProperPanel->width() - 8, ProperPanel->height() - 30);
  TagNamePanel->resize(ProperPanel->width() - 8, TagNamePanel->height());
  // Before createRows there is no ProperSg either, so the lines below must not run.
  if (!RowPanels[0]) return;
  // The name panels keep their width and the values take the rest. With the header 155 wide and
  // the name panels 79, each row editor gets 76 and column 1 gets 75.
  const int v = TagNamePanel->width() - RowPanels[0]->width();
  ProperSg->setColumnWidth(1, v - 1);
  for (QComboBox* combo : RowEditors) combo->resize(v, combo->height());
}

bool Inspector::eventFilter(QObject* watched, QEvent* event) {
  const int row = rowOf(watched);
  if (row < 0) return false;
  QObject* sender = watched;
  // Events of the edit field count as its row editor's, so the handlers see a panel or a combo box
  // as Sender.
  if (qobject_cast<QLineEdit*>(watched)) sender = RowEditors[row];
  const bool isPanel = watched == RowPanels[row];
  bool swallowed = false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (isPanel && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        platform::guarded([&] { PanelOnClick(sender); });
      break;
    case QEvent::MouseButtonDblClick:
      platform::guarded([&] { ComboOnDblClick(sender); });
      break;
    case QEvent::KeyPress:
      if (!isPanel) {
        auto* key = static_cast<QKeyEvent*>(event);
        int vk = platform::virtualKeyFromQtKey(key->key(), key->modifiers() & Qt::KeypadModifier);
        if (vk == platform::vk::Up || vk == platform::vk::Down || vk == platform::vk::Return) {
          platform::guarded([&] {
            ComboOnKeyDown(sender, vk, richedit::RichEdit::shiftStateOf(key->modifiers()));
          });
          // ComboOnKeyDown sets vk to 0 for an arrow it has taken. Return is kept from the combo
          // box even though the handler leaves it as it is, while an arrow meant for an open list
          // passes on.
          swallowed = vk == 0 || vk == platform::vk::Return;
        }
      }
      break;
    case QEvent::FocusIn:
      // The test is on the row editor itself, so focus events of its edit field, which has the
      // same filter, do not run the handler a second time.
      if (watched == RowEditors[row]) platform::guarded([&] { ComboOnEnter(sender); });
      break;
    case QEvent::FocusOut:
      if (watched == RowEditors[row] && focusLeftFor(RowEditors[row]))
        platform::guarded([&] { ComboOnExit(sender); });
      break;
    default: break;
  }
  return swallowed;
}

}  // namespace inspector
