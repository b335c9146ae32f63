#pragma once
// List boxes as a user meets them in tests: their rows as the program's text, and a row
// clicked with the mouse.
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/qt/sjis_qt.h"

namespace qmtest {

inline std::vector<std::string> rowsOf(const QListWidget* list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list->count(); ++i) rows.push_back(platform::fromQString(list->item(i)->text()));
  return rows;
}

// The row with this text (Shift_JIS); -1 when there is none.
inline int rowOf(const QListWidget* list, const std::string& text) {
  std::vector<std::string> rows = rowsOf(list);
  auto at = std::find(rows.begin(), rows.end(), text);
  return at == rows.end() ? -1 : static_cast<int>(at - rows.begin());
}

// A press and a release of the left button on the row; the list must be shown.
inline void clickRow(QListWidget* list, int row) {
  list->scrollToItem(list->item(row));
  QPointF p = list->visualItemRect(list->item(row)).center();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, p, list->viewport()->mapToGlobal(p), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &e);
  }
}

}  // namespace qmtest
