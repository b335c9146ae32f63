#pragma once
// The parts our dialogs are made of: the form itself, buttons, labels that name their
// controls, Shift_JIS line edits, and the list whose rows can be dragged, within it or
// onto another such list.
#include <QListWidget>

#include <functional>
#include <string>
#include <vector>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;

namespace support {

// A control's name, caption and place; its handler is its name and the event.
struct ControlLook {
  const char* name;
  const char* caption;  // UTF-8; nullptr for none
  int left, top, width, height;  // a width of 0 keeps the control's own size
};

// A dialog border with only the system menu, a client area of a fixed size (not scaled)
// and black "ＭＳ Ｐゴシック" text 12 pixels high.
void setUpForm(QDialog& form, const char* name, const char* caption, int width, int height);

// Names and places the control.
QWidget* placeControl(QWidget* control, const ControlLook& look);
template <class Control>
Control* place(Control* control, const ControlLook& look) {
  placeControl(control, look);
  return control;
}

// A button; its handler, named after it, runs under the guard.
QPushButton* button(QWidget* form, const ControlLook& look, std::function<void()> handler);

// A label that gives its control the focus by its accelerator and names it to screen
// readers.
QLabel* label(QWidget* form, const ControlLook& look, QWidget* buddy);

// A line edit that keeps its text within Shift_JIS.
QLineEdit* lineEdit(QWidget* form, const ControlLook& look);

// A list with rows kListRowHeight pixels high: a press and a move start dragging a
// row, which the forms' handlers follow as the pointer moves over this list or over one
// of its drop targets.
class DragListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit DragListBox(QWidget* parent);

  // The list's click is the user's change of the selection (by the mouse or the arrow
  // keys), which the form sees as the list's signal.
  std::function<void()> OnDblClick, OnStartDrag;
  std::function<bool(int key)> OnKeyDown;  // a virtual key; true when it was used
  // Run on the list under the pointer, `y` pixels below its top, while a row of
  // `source` is dragged: true when a drop there is accepted.
  std::function<bool(DragListBox* source, int y)> OnDragOver;
  std::function<void(DragListBox* source)> OnDragDrop;

  // Shows these rows (Shift_JIS) with `selected` selected (-1: none), without telling the
  // form: a selection the program makes is no click.
  void showRows(const std::vector<std::string>& rows, int selected);

  // The lists a row of this one can be dropped on: this list alone at first.
  void setDropTargets(std::vector<DragListBox*> targets) { targets_ = std::move(targets); }

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void endDrag();
  std::vector<DragListBox*> targets_{this};
  DragListBox* over_ = nullptr;  // the target under the pointer that accepts the drop
  QPoint pressed_;
  bool armed_ = false, dragging_ = false;
};

}  // namespace support
