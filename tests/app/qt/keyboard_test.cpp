// The keyboard in the main window: which control has the focus, and where Alt goes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include <functional>
#include <memory>

#include "app/qt/controls.h"
#include "app/qt/main_window.h"
#include "platform/paths.h"
#include "platform/qt/modal.h"
#include "platform/qt/sjis_qt.h"
#include "platform/registry.h"
#include "support_files/sjis_files.h"

using namespace app;
using editor::THtmlREdit;

namespace {

bool settle(const std::function<bool()>& done, int ms = 2000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

void press(QWidget* w, int key, Qt::KeyboardModifiers mods, const QString& text = {}) {
  QKeyEvent down(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &down);
  QKeyEvent up(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(w, &up);
}

class Keyboard : public ::testing::Test {
 protected:
  platform::ScopedScriptedModal modal;
  ProgramState program;
  std::unique_ptr<THTMLMainForm> form;
  // A control that takes the focus, standing before every editor in the focus chain,
  // as a palette button or an inspector field could.
  QLineEdit* before = nullptr;

  void SetUp() override {
    platform::RegistryKey key(platform::RegistryKey::defaultPath());
    key.writeString("AppInfo", "Version", "1.13");
    key.writeString("Editor", "NewFileChk", "1");
    key.close();
    form = std::make_unique<THTMLMainForm>(program);
    before = new QLineEdit(form->ControlPanel);
    before->setObjectName(QStringLiteral("FocusableBeforeTheEditors"));
    form->show();
    form->activateWindow();
    ASSERT_TRUE(settle([&] { return form->isActiveWindow(); }));
  }
  THtmlREdit* current() { return form->documents().CurrentEditor; }
  bool editorHasFocus() {
    return settle([&] { return current() && QApplication::focusWidget() == current(); });
  }
  std::string focusName() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName().toStdString() + " " + w->metaObject()->className() : "<none>";
  }
};

}  // namespace

TEST_F(Keyboard, TheCurrentEditorHasTheFocusAfterEachWayOfGettingThere) {
  ASSERT_EQ(form->RichEditPc->count(), 1);
  EXPECT_TRUE(editorHasFocus()) << "after start-up: " << focusName();

  form->New1->trigger();
  EXPECT_TRUE(editorHasFocus()) << "after a new document: " << focusName();
  THtmlREdit* second = current();

  form->RichEditPc->setCurrentIndex(0);
  form->RichEditPcChange(form->RichEditPc);
  EXPECT_NE(current(), second);
  EXPECT_TRUE(editorHasFocus()) << "after switching: " << focusName();

  qmtest::put(platform::programFolder() + "a.html", "<p>a</p>\r\n");
  platform::FileDialogResult chosen;
  chosen.accepted = true;
  chosen.files << platform::toQString(platform::programFolder() + "a.html");
  modal->fileAnswers.push_back(chosen);
  form->Open1->trigger();
  ASSERT_EQ(form->RichEditPc->count(), 3);
  EXPECT_TRUE(editorHasFocus()) << "after opening: " << focusName();

  // A dialog over the window, left while another control had the focus.
  before->setFocus();
  ASSERT_TRUE(settle([&] { return before->hasFocus(); }));
  QDialog dialog(form.get());
  dialog.setModal(true);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(settle([&] { return dialog.isActiveWindow(); }));
  dialog.accept();
  form->activateWindow();  // as a window manager does, or the modal seam where there is none
  EXPECT_TRUE(editorHasFocus()) << "after a dialog: " << focusName();
}

TEST_F(Keyboard, AltCombinationsTypeNothingAndMenuLettersOpenTheirMenus) {
  THtmlREdit* e = current();
  ASSERT_TRUE(editorHasFocus()) << focusName();
  press(e, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  ASSERT_EQ(e->text(), "a") << "a plain letter is typed";
  e->setModified(false);
  const struct {
    int key;
    Qt::KeyboardModifiers mods;
    const char* text;
  } combinations[] = {
      {Qt::Key_Q, Qt::AltModifier, "q"},
      {Qt::Key_W, Qt::AltModifier, "w"},
      {Qt::Key_1, Qt::AltModifier, "1"},
      {Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier, "Q"},
      {Qt::Key_Q, Qt::AltModifier | Qt::ControlModifier, "q"},
  };
  for (const auto& c : combinations) press(e, c.key, c.mods, QString::fromLatin1(c.text));
  EXPECT_EQ(e->text(), "a");
  EXPECT_FALSE(e->modified());

  // Alt and a menu's letter open the menu, also while another window of the program
  // was the last to be active (no window manager gave the activation back).
  for (bool otherActive : {false, true}) {
    SCOPED_TRACE(otherActive ? "another window active" : "the window active");
    QWidget other;
    if (otherActive) {
      other.show();
      other.activateWindow();
      ASSERT_TRUE(settle([&] { return other.isActiveWindow(); }));
    }
    press(e, Qt::Key_F, Qt::AltModifier, QStringLiteral("f"));
    EXPECT_TRUE(settle([&] { return form->File1->isVisible(); }));
    EXPECT_EQ(e->text(), "a");
    form->File1->hide();
    settle([&] { return !form->File1->isVisible(); });
  }
}
