/*
 * Sends drag and drop events to a form or its controls and watches what TDropAccept makes of them.
 * The helper delivers the events synchronously and reports whether they were accepted, while
 * OnDropped comes only once the event loop runs, so the tests call processEvents before counting
 * calls or reading Files. File names come out as Shift_JIS strings, and names that have no such
 * form lead to an error box, which a scripted modal records.
 */
#include "support/qt/drop_accept.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QWidget>

#include "platform/qt/modal.h"
#include "platform/qt/sjis_qt.h"
#include "platform/sjis_codec.h"

using namespace support;
using platform::sj;

namespace {

// Both flags start false, the answer of a target that takes nothing.
struct Drop {
  bool enterAccepted = false;
  bool dropAccepted = false;
};

// `target` is the widget under the pointer: the form or one of its controls.
Drop dragAndDrop(QWidget& target, const QList<QUrl>& urls, const QString& text = {}) {
  // The data dies when this function returns, before OnDropped is raised, so the file names have
  // to be copied while the drop is being handled.
  QMimeData data;
  data.setUrls(urls);
  if (!text.isEmpty()) data.setText(text);  // file managers offer the paths as text too
  Drop result;
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &enter);
  result.enterAccepted = enter.isAccepted();
  // The drop is sent even when the enter event was refused, which a real drag would not do. The
  // tests of refused drags therefore also show that such a drop raises nothing.
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &drop);
  result.dropAccepted = drop.isAccepted();
  return result;
}

}  // namespace

TEST(DropAccept, ThreeFilesRaiseOnDroppedOnceAfterTheDrop) {
  QWidget form;
  TDropAccept drop(&form);
  EXPECT_FALSE(drop.Enabled());
  drop.SetEnabled(true);
  EXPECT_TRUE(form.acceptDrops());
  std::vector<std::vector<std::string>> raised;
  drop.OnDropped = [&](TDropAccept* sender) {
    EXPECT_EQ(sender, &drop);
    raised.push_back(sender->Files());
    EXPECT_EQ(sender->FileCount(), static_cast<int>(sender->Files().size()));
  };
  // The names are deliberately unsorted: b.html comes before a.txt, and the result must keep the
  // order of the drop.
  QList<QUrl> urls = {QUrl::fromLocalFile("/home/u/b.html"),
                      QUrl::fromLocalFile(QString::fromUtf8("/home/u/日本語 ファイル.html")),
                      QUrl("https://example.org/x.html"),  // not a local file: left out
                      QUrl::fromLocalFile("/home/u/a.txt")};
  Drop d = dragAndDrop(form, urls);
  EXPECT_TRUE(d.enterAccepted);
  EXPECT_TRUE(d.dropAccepted);
  // Nothing inside the drop itself.
  EXPECT_TRUE(raised.empty());
  // OnDropped is deferred to the event loop; this lets it run.
  QApplication::processEvents();
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0], (std::vector<std::string>{"/home/u/b.html", sj("/home/u/日本語 ファイル.html"),
                                                 "/home/u/a.txt"}));
  // A second pass would bring out a call queued twice.
  QApplication::processEvents();
  EXPECT_EQ(raised.size(), 1u);
}

TEST(DropAccept, FilesDroppedOnAControlThatTakesTextReachTheForm) {
  QWidget form;
  auto* edit = new QLineEdit(&form);
  TDropAccept drop(&form);
  drop.SetEnabled(true);
  int raised = 0;
  drop.OnDropped = [&](TDropAccept*) { ++raised; };
  // The data carries the path as text as well, which a line edit would insert by itself. The empty
  // edit below shows that the form took the drop first.
  Drop d = dragAndDrop(*edit, {QUrl::fromLocalFile("/home/u/a.html")},
                       QStringLiteral("/home/u/a.html"));
  EXPECT_TRUE(d.dropAccepted);
  QApplication::processEvents();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(drop.Files(), std::vector<std::string>{"/home/u/a.html"});
  EXPECT_EQ(edit->text(), QString());
  // Text alone is the control's own business.
  dragAndDrop(*edit, {}, QStringLiteral("plain"));
  QApplication::processEvents();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(edit->text(), QStringLiteral("plain"));
  // A control of another window, a dialog of the form's among them, is not the form's.
  QDialog other(&form);
  // The dialog has the form as its parent, so a test of ancestry alone would count this edit as
  // the form's; the window it stands in decides.
  auto* otherEdit = new QLineEdit(&other);
  dragAndDrop(*otherEdit, {QUrl::fromLocalFile("/home/u/b.html")}, QStringLiteral("/home/u/b.html"));
  QApplication::processEvents();
  EXPECT_EQ(raised, 1);
}

TEST(DropAccept, LongPathArrivesWhole) {
  // Cutting a path to a buffer's size would open another file, or none.
  QWidget form;
  TDropAccept drop(&form);
  drop.SetEnabled(true);
  // 8 + 300 + 1 + 300 + 5 = 614 bytes, with each part still short enough for a file name.
  std::string path = "/home/u/" + std::string(300, 'd') + "/" + std::string(300, 'f') + ".html";
  dragAndDrop(form, {QUrl::fromLocalFile(QString::fromStdString(path))});
  QApplication::processEvents();
  EXPECT_EQ(drop.Files(), std::vector<std::string>{path});
}

TEST(DropAccept, NoDropWhileDisabledOrWithoutLocalFiles) {
  QWidget form;
  TDropAccept drop(&form);
  int raised = 0;
  drop.OnDropped = [&](TDropAccept*) { ++raised; };
  EXPECT_FALSE(dragAndDrop(form, {QUrl::fromLocalFile("/home/u/a.html")}).enterAccepted);
  // Switching on and off again must undo the registration, not merely leave a form that was never
  // registered.
  drop.SetEnabled(true);
  drop.SetEnabled(false);
  EXPECT_FALSE(form.acceptDrops());
  EXPECT_FALSE(dragAndDrop(form, {QUrl::fromLocalFile("/home/u/a.html")}).enterAccepted);
  drop.SetEnabled(true);
  EXPECT_FALSE(dragAndDrop(form, {QUrl("https://example.org/")}).enterAccepted);
  QApplication::processEvents();
  EXPECT_EQ(raised, 0);
}

TEST(DropAccept, NameWithoutShiftJisFormIsRefusedWithTheErrorBox) {
  // Takes the place of real message boxes, which would otherwise wait for a user and stop the
  // test.
  platform::ScopedScriptedModal modal;
  QWidget form;
  TDropAccept drop(&form);
  drop.SetEnabled(true);
  int raised = 0;
  drop.OnDropped = [&](TDropAccept*) { ++raised; };
  // One name without a Shift_JIS form refuses the whole drop: a.html is good, yet the file count
  // stays 0 and OnDropped is not raised.
  dragAndDrop(form, {QUrl::fromLocalFile("/home/u/a.html"),
                     QUrl::fromLocalFile(QString::fromUtf8("/home/u/\xF0\x9F\x98\x80.html"))});
  QApplication::processEvents();
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(drop.FileCount(), 0);
  ASSERT_EQ(modal->messages.size(), 1u);
  EXPECT_EQ(modal->messages[0].icon, platform::MessageIcon::Error);
  // The character that cannot be converted shows as a question mark in the message.
  EXPECT_TRUE(modal->messages[0].text.startsWith(QStringLiteral("/home/u/?.html")));
}

TEST(DropAccept, DestroyedBeforeItsFormUnregistersTheForm) {
  QWidget form;
  // Made on the heap so that it can go before the form; in the other tests the reverse order of
  // destruction does the same only at the end of the scope.
  auto* drop = new TDropAccept(&form);
  drop->SetEnabled(true);
  delete drop;
  EXPECT_FALSE(form.acceptDrops());
  EXPECT_FALSE(dragAndDrop(form, {QUrl::fromLocalFile("/home/u/a.html")}).enterAccepted);
}
