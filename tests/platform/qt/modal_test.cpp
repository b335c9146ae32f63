#include "platform/qt/modal.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QFontDialog>
#include <QLineEdit>
#include <QTimer>

// A screen reader names every field and list of the font dialog, as the labels above
// them do on the screen.
TEST(QtModalSeamFonts, EveryFieldAndListOfTheFontDialogHasAName) {
  QStringList names, unnamed;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
      if (!w->isVisible() || !(qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractItemView*>(w))) continue;
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
      const QString name = a ? a->text(QAccessible::Name) : QString();
      (name.isEmpty() ? unnamed : names) << (name.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : name);
    }
    dialog->reject();
  });
  platform::QtModalSeam seam;
  platform::FontDialogRequest request;
  request.initial = QFont(QStringLiteral("IPAGothic"), 11);
  EXPECT_FALSE(seam.chooseFont(request));
  EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(u' ').toStdString();
  // Each field and the list below it by the label above both (Qt's own captions; the
  // tests load no translation), the sample by its frame.
  names.sort();
  EXPECT_EQ(names.join(u'|'), QStringLiteral("Font|Font|Font style|Font style|Sample|Size|Size"));
}
