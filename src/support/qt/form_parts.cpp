/*
 * Builds the dialogs' fixed-size forms and controls, and gives lists their own row dragging in
 * place of Qt's. A left press arms a drag, and a move far enough starts it. Each further move asks
 * the target list under the pointer whether it accepts and keeps the answer in over_; the release
 * reports the drop to that list. The list itself moves no rows: the callbacks decide what a drag
 * does, and showRows puts the result on display without raising signals.
 */
#include "support/qt/form_parts.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include "platform/qt/error_report.h"
#include "platform/qt/fonts.h"
#include "platform/qt/sjis_line_edit.h"
#include "platform/qt/sjis_qt.h"
#include "platform/virtual_keys.h"
#include "support/row_drag.h"

namespace support {

using platform::tr8;

void setUpForm(QDialog& form, const char* name, const char* caption, int width, int height) {
  form.setObjectName(QLatin1String(name));
  form.setWindowTitle(tr8(caption));
  form.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                      Qt::MSWindowsFixedSizeDialogHint);
  form.setFixedSize(width, height);
  form.setFont(platform::formFont());
  // Black text, but a disabled control still looks disabled.
  QPalette pal = form.palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    pal.setColor(group, QPalette::WindowText, Qt::black);
    pal.setColor(group, QPalette::ButtonText, Qt::black);
  }
  form.setPalette(pal);
}

QWidget* placeControl(QWidget* control, const ControlLook& look) {
  control->setObjectName(QLatin1String(look.name));
  // With no width given, the height in `look` goes unused too.
  if (look.width > 0)
    control->setGeometry(look.left, look.top, look.width, look.height);
  else
    control->move(look.left, look.top);
  return control;
}

QPushButton* button(QWidget* form, const ControlLook& look, std::function<void()> handler) {
  auto* b = place(new QPushButton(tr8(look.caption), form), look);
  // A control named "Save" records "SaveClick" here; the call itself goes through the connection
  // below.
  b->setProperty("OnClick", QByteArray(look.name) + "Click");
  // The form is the connection's context, so the handler can no longer run once the form is
  // destroyed.
  QObject::connect(b, &QPushButton::clicked, form,
                   platform::guard([handler = std::move(handler)](bool) { handler(); }));
  return b;
}

QLabel* label(QWidget* form, const ControlLook& look, QWidget* buddy) {
  auto* l = place(new QLabel(tr8(look.caption), form), look);
  // This replaces any width and height from `look` with the text's own size; only the position
  // stays.
  l->adjustSize();
  l->setBuddy(buddy);
  // The accelerator mark is no part of the spoken name: "&Title" is announced as "Title". The
  // buddy must not be null.
  buddy->setAccessibleName(l->text().remove(QLatin1Char('&')));
  return l;
}

QLineEdit* lineEdit(QWidget* form, const ControlLook& look) {
  auto* e = place(new QLineEdit(form), look);
  platform::keepShiftJis(e);
  return e;
}

namespace {

// Rows as high as the dragging counts them.
class RowHeight : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Only the height is replaced. DragSelectionStep and WithinRows compute rows from kListRowHeight
  // by default, so rows drawn at another height would put the selection beside the pointer.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.setHeight(kListRowHeight);
    return s;
  }
};

}  // namespace

DragListBox::DragListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  // A view does not own its delegate; the parent given here deletes it.
  setItemDelegate(new RowHeight(this));
  setDragEnabled(false);  // the rows are dragged by our own handlers
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void DragListBox::showRows(const std::vector<std::string>& rows, int selected) {
  QSignalBlocker quiet(this);
  // The selection model is a separate object with signals of its own, so blocking the list alone
  // would not silence it.
  QSignalBlocker quietSelection(selectionModel());
  // Rows that stay keep their items, so that a screen reader is not told of new ones.
  bool same = count() == static_cast<int>(rows.size());
  // Equal counts are checked first, which keeps rows[i] in range; the loop stops at the first text
  // that differs.
  for (int i = 0; same && i < count(); ++i) same = item(i)->text() == platform::toQString(rows[i]);
  if (!same) {
    clear();
    for (const std::string& row : rows) addItem(platform::toQString(row));
  }
  // An index past the last row, which DragSelectionStep can return, selects nothing, just as -1
  // does.
  if (selected >= 0 && selected < count()) {
    setCurrentRow(selected, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(selected));
  } else {
    clearSelection();
  }
  // With the selection model's signals blocked, the view is not told to repaint the changed rows,
  // so it is asked to here.
  viewport()->update();
}

void DragListBox::mousePressEvent(QMouseEvent* e) {
  // The base class selects the pressed row first, so OnStartDrag later finds it selected.
  QListWidget::mousePressEvent(e);
  if (e->button() != Qt::LeftButton) return;
  armed_ = true;
  pressed_ = e->position().toPoint();
}

void DragListBox::mouseMoveEvent(QMouseEvent* e) {
  // Moving with the button down drags the row; it never moves the selection itself.
  if (!armed_) {
    // The left button can still be down after Escape has ended a drag; the base class would then
    // move the selection along with the pointer.
    if (!(e->buttons() & Qt::LeftButton)) QListWidget::mouseMoveEvent(e);
    return;
  }
  QPoint at = e->position().toPoint();
  if (!dragging_) {
    // With a start distance of 10, a move of 6 across and 3 down (9) is still a click.
    if ((at - pressed_).manhattanLength() < QApplication::startDragDistance()) return;
    dragging_ = true;
    if (OnStartDrag) OnStartDrag();
  }
  // The press grabbed the mouse, so the pointer is found among the targets by place;
  // over any other control it takes no rows.
  over_ = nullptr;
  QPoint global = viewport()->mapToGlobal(at);
  for (DragListBox* target : targets_) {
    QPoint local = target->viewport()->mapFromGlobal(global);
    if (!target->isVisible() || !target->viewport()->rect().contains(local)) continue;
    // The first visible target containing the pointer settles the matter, even when it refuses.
    if (target->OnDragOver && target->OnDragOver(this, local.y())) over_ = target;
    break;
  }
  viewport()->setCursor(over_ ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
}

void DragListBox::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !armed_) {
    QListWidget::mouseReleaseEvent(e);
    return;
  }
  // Both values are copied before endDrag clears them, so that OnDragDrop runs with the drag
  // already over.
  DragListBox* target = dragging_ ? over_ : nullptr;
  bool dragged = dragging_;
  endDrag();
  // Only a press that never became a drag is completed as an ordinary click.
  if (!dragged) QListWidget::mouseReleaseEvent(e);
  if (target && target->OnDragDrop) target->OnDragDrop(this);
}

void DragListBox::mouseDoubleClickEvent(QMouseEvent* e) {
  QListWidget::mouseDoubleClickEvent(e);
  endDrag();  // the double click opens a dialog; no drag goes on under it
  if (OnDblClick) OnDblClick();
}

void DragListBox::keyPressEvent(QKeyEvent* e) {
  // Escape is used up here, so it cancels the drag without also closing the dialog.
  if (dragging_ && e->key() == Qt::Key_Escape) {
    endDrag();
    return;
  }
  int key = platform::virtualKeyFromQtKey(e->key(), e->modifiers() & Qt::KeypadModifier);
  if (OnKeyDown && OnKeyDown(key)) return;
  QListWidget::keyPressEvent(e);
}

void DragListBox::endDrag() {
  if (dragging_) viewport()->unsetCursor();
  armed_ = dragging_ = false;
  over_ = nullptr;
}

}  // namespace support
