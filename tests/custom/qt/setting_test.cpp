// The general settings dialog on its own: loading the settings into its controls and
// taking them back, the enabling rules, the up-downs, the date preview, the colour,
// file and folder choosers, and OK's checks, Cancel and Help, with the modal seam
// scripted.
#include "custom/qt/setting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "editor/qt/html_redit.h"
#include "platform/paths.h"
#include "platform/qt/help.h"
#include "platform/qt/modal.h"
#include "platform/qt/sjis_qt.h"
#include "platform/sjis_codec.h"

using namespace custom;
using platform::sj;
using platform::toQString;

namespace {

// Callers join names straight onto this, as in home() + "bin/firefox", so the folder has to come
// with its final separator.
std::string home() { return platform::programFolder(); }

// Brings a field's text back into the byte strings that the settings hold, so that the two compare
// directly.
std::string text(const QLineEdit* e) { return platform::fromQString(e->text()); }

// Settings in which every value differs from its default and from the others of its kind.
GeneralSettings unusual() {
  GeneralSettings s;
  // SetUp creates both browsers and the backup folder, so these settings pass every check of OK
  // until a test spoils one of them.
  s.NNPath = home() + "bin/firefox";
  s.IEPath = home() + "bin/chromium";
  s.OptReWrite = 1;
  s.CurState = 2;
  s.NewFileChk = true;
  s.ReadTemplChk = true;
  // The second name in kTemplates, so loading has to choose index 1.
  s.ReadTemplName = sj("日報");
  // The quoted parts are literal text: on the fixture's date this shows as 24年3月.
  s.DFormat = sj("yy\"年\"m\"月\"");
  s.UBufSize = 192;
  s.OnceUpdate = true;
  // Red is in the lowest byte, so 0x010203 is red 3, green 2, blue 1. Three different bytes would
  // show up a swapped order.
  s.ImeTextColor = 0x010203;
  s.ImeBgColor = 0x040506;
  s.EmphChk = false;
  s.ComColor = 0x111111;
  s.MarkColor = 0x222222;
  s.TagColor = 0x333333;
  s.OptColor = 0x444444;
  s.ValueColor = 0x555555;
  // False stands for DocLoadRg and true for TempLoadRg.
  s.TempReLoad = false;
  s.TempSetIdx = 1;
  s.DocSetIdx = 2;
  s.HintPause = 700;
  s.HintHide = 1500;
  s.URLChar = 2;
  s.URLStyle = 3;
  s.BackupChk = true;
  // The second byte of 表 is 0x5C, the backslash, so this extension passes OK only if the check
  // goes by whole characters.
  s.BackKaku = sj("表");
  // False chooses BackPathChk2Rb, the choice under which the folder's field is enabled.
  s.BackPathChk = false;
  // Without a final separator, because taken() drops one and the round trip could not give it
  // back.
  s.BackPath = home() + "bak";
  s.HistoryMax = 11;
  return s;
}

// The order is that of the combo box, and the tests rely on it: index 1 is 日報, index 2 is plain.
const std::vector<std::string> kTemplates = {"memo", sj("日報"), "plain"};

// Each test gets a fresh dialog with its clock fixed and its message, colour, file and folder
// dialogs answered from a script. A dialog with no answer queued counts as cancelled.
class SetFormTest : public ::testing::Test {
 protected:
  // The order of these members matters. They are destroyed in reverse, so the form goes before the
  // window that is its parent; the other way round, the window would delete a child that was never
  // allocated on its own.
  platform::ScopedScriptedModal modal;
  QWidget mainWindow;
  TSetForm form{&mainWindow};
  // Month, day, hour and minute have one digit each, so padded and unpadded formats give different
  // text: 24/03/05 against 24/3/5.
  support::DateTime fixed{2024, 3, 5, 7, 8};

  void SetUp() override {
    // Set before any test loads, since loading already fills the date preview.
    form.now = [this] { return fixed; };
    std::filesystem::create_directories(home() + "bin");
    std::filesystem::create_directories(home() + "bak");
    // Plain files with nothing done to make them executable: OK's checks accept them as they are.
    for (const char* b : {"bin/firefox", "bin/chromium"}) std::ofstream(home() + b) << "#!/bin/sh\n";
  }

  // The page's number is used as the tab's index, so SettingPage has to keep the order of the
  // tabs.
  QWidget* page(SettingPage p) const { return form.SettingPc->widget(static_cast<int>(p)); }
  ColorSwatch* swatchOf(QToolButton* button) const;
};

TEST_F(SetFormTest, TheFormHasItsEightPagesInOrder) {
  const char* captions[] = {" ﾌﾞﾗｳｻﾞ ", " ﾘﾛｰﾄﾞ ", " ﾌｧｲﾙ ", " ｴﾃﾞｨﾀ 1",
                            " ｴﾃﾞｨﾀ 2", " 強調色 ", " URL ", " その他 "};
  const char* names[] = {"BrowserTabS", "ReLoadTabS", "FileTabS", "EditTabS",
                         "EditTabS2",   "EmphTabS",   "UrlTabS",  "ElseTabS"};
  // Stops here on a wrong count, because the loop asks for pages 0 to 7 and uses what it gets.
  ASSERT_EQ(form.SettingPc->count(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(form.SettingPc->tabText(i), platform::tr8(captions[i])) << i;
    EXPECT_EQ(form.SettingPc->widget(i)->objectName(), QLatin1String(names[i])) << i;
  }
  EXPECT_EQ(form.windowTitle(), platform::tr8("全般の設定"));
  EXPECT_EQ(form.size(), QSize(443, 327));
  EXPECT_EQ(form.SettingPc->currentIndex(), 0);
  // All eight tabs show in one row, none cut short.
  form.show();
  QTabBar* bar = form.SettingPc->findChild<QTabBar*>();
  ASSERT_TRUE(bar);
  // The last tab ends within the width of the control, and the loop below makes sure that this was
  // not reached by squeezing a caption.
  EXPECT_LE(bar->tabRect(7).right(), form.SettingPc->width());
  for (int i = 0; i < 8; ++i)
    EXPECT_GE(bar->tabRect(i).width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i))) << i;
}

TEST_F(SetFormTest, LoadingShowsEverySettingInItsControl) {
  const GeneralSettings s = unusual();
  form.load(s, kTemplates);
  // The conditions are worked out while the table is built, so the table has to come after load().
  // Each row then holds only a control's name and whether it showed its setting.
  struct Shown {
    const char* what;
    bool ok;
  } shown[] = {
      {"NNPathEdit", text(form.NNPathEdit) == s.NNPath},
      {"INPathEdit", text(form.INPathEdit) == s.IEPath},
      {"NewFileChkBox", form.NewFileChkBox->isChecked()},
      {"TemplReadCBox", form.TemplReadCBox->isChecked()},
      {"TemplCBox", form.TemplCBox->count() == 3 && form.TemplCBox->currentIndex() == 1},
      {"HistCouEdit", form.HistCouEdit->text() == "11"},
      {"OptReWriteRg", form.OptReWriteRg->ItemIndex() == 1},
      {"DocLoadRg", form.DocLoadRg->isChecked() && !form.TempLoadRg->isChecked()},
      {"TempSetRg", form.TempSetRg->ItemIndex() == 1},
      {"DocSetRg", form.DocSetRg->ItemIndex() == 2},
      {"CurStateRg", form.CurStateRg->ItemIndex() == 2},
      {"URLCharRg", form.URLCharRg->ItemIndex() == 2},
      {"URLStyleRg", form.URLStyleRg->ItemIndex() == 3},
      {"HintPauseEdit", form.HintPauseEdit->text() == "700"},
      {"HintHideEdit", form.HintHideEdit->text() == "1500"},
      {"BackupChkbox", form.BackupChkbox->isChecked()},
      {"BackKakuEdit", text(form.BackKakuEdit) == s.BackKaku},
      {"BackPathChk2Rb", form.BackPathChk2Rb->isChecked() && !form.BackPathChkRb->isChecked()},
      {"BackPathEdit", text(form.BackPathEdit) == s.BackPath},
      {"EmphChkbox", !form.EmphChkbox->isChecked()},
      {"ComEmphlab", form.ComEmphlab->color() == s.ComColor},
      {"MarkEmphLab", form.MarkEmphLab->color() == s.MarkColor},
      {"TagEmphlab", form.TagEmphlab->color() == s.TagColor},
      {"OptEmphlab", form.OptEmphlab->color() == s.OptColor},
      {"ValueEmphlab", form.ValueEmphlab->color() == s.ValueColor},
      {"OnceUpdateCB", form.OnceUpdateCB->isChecked()},
      {"UBufSizeEdit", form.UBufSizeEdit->text() == "192"},
      {"InsDateCBox", platform::fromQString(form.InsDateCBox->currentText()) == s.DFormat},
      {"DateViewlab", form.DateViewlab->text() == platform::tr8("24年3月")},
      {"ImeTextCollab", form.ImeTextCollab->color() == s.ImeTextColor},
      {"ImeBgCollab", form.ImeBgCollab->color() == s.ImeBgColor},
      {"TestEdit", form.TestEdit->compositionColors()[1].text == s.ImeTextColor &&
                       form.TestEdit->compositionColors()[1].background == s.ImeBgColor},
  };
  // EXPECT rather than ASSERT, so one run names every control that is wrong.
  for (const Shown& c : shown) EXPECT_TRUE(c.ok) << c.what;
}

TEST_F(SetFormTest, TakingGivesBackWhatWasLoaded) {
  // Both sets go through the same form, so the second load also has to replace everything that the
  // first one put into the controls.
  for (const GeneralSettings& s : {GeneralSettings(), unusual()}) {
    form.load(s, kTemplates);
    EXPECT_TRUE(form.taken() == s);
  }
}

TEST_F(SetFormTest, TakingReadsTheControlsAsTheUserLeftThem) {
  form.load(GeneralSettings(), kTemplates);
  form.NNPathEdit->clear();
  // Only the index changes; taken() turns it back into the name at that place, here "plain".
  form.TemplCBox->setCurrentIndex(2);
  // Checking one radio button releases the other, so TempReLoad turns false without TempLoadRg
  // being touched.
  form.DocLoadRg->setChecked(true);
  form.URLStyleRg->setItemIndex(1);
  // The field keeps the separator as typed; taken() is what removes it.
  form.BackPathEdit->setText(toQString(home() + "bak/"));
  // Not one of the presets: the box is editable and whatever stands in it is taken.
  form.InsDateCBox->setEditText("yy/m/d");
  GeneralSettings t = form.taken();
  EXPECT_EQ(t.NNPath, "");
  EXPECT_EQ(t.ReadTemplName, "plain");
  EXPECT_FALSE(t.TempReLoad);
  EXPECT_EQ(t.URLStyle, 1);
  EXPECT_EQ(t.BackPath, home() + "bak");
  EXPECT_EQ(t.DFormat, "yy/m/d");
}

TEST_F(SetFormTest, TheTemplateIsFoundWithoutRegardToCaseAndNoneIsEmpty) {
  GeneralSettings s;
  // Differs from the list only in case. Index 2 is found, and taken() answers with the list's
  // spelling, not with the stored one.
  s.ReadTemplName = "PLAIN";
  form.load(s, kTemplates);
  EXPECT_EQ(form.TemplCBox->currentIndex(), 2);
  EXPECT_EQ(form.taken().ReadTemplName, "plain");
  // Index 2 is still chosen from the load before, so this one has to clear the choice, not just
  // fail to find a new one. With nothing chosen the stored name is lost and an empty one is taken.
  s.ReadTemplName = "gone";
  form.load(s, kTemplates);
  EXPECT_EQ(form.TemplCBox->currentIndex(), -1);
  EXPECT_EQ(form.taken().ReadTemplName, "");
}

TEST_F(SetFormTest, AStoredIndexOutsideARadioGroupChoosesNoneAndIsKept) {
  GeneralSettings s;
  // The group has no button for 9, so ItemIndex() is -1. The 9 that taken() returns must therefore
  // come from the settings that were loaded, not from the control.
  s.URLStyle = 9;
  form.load(s, kTemplates);
  EXPECT_EQ(form.URLStyleRg->ItemIndex(), -1);
  EXPECT_EQ(form.taken().URLStyle, 9);
}

TEST_F(SetFormTest, TheEnablingRules) {
  GeneralSettings s;
  // Everything on, so that the first row, which changes nothing, shows the state from which the
  // others start.
  s.ReadTemplChk = s.BackupChk = s.EmphChk = s.TempReLoad = s.BackPathChk = true;
  form.load(s, kTemplates);
  // The rows build on each other: each change acts on the state that the rows before it left, so
  // they cannot be reordered. BackPathChkRb is set with setChecked() while the backup is off,
  // because click() does nothing on a disabled button; the next row then finds that choice in
  // force.
  struct Rule {
    const char* what;
    std::function<void()> change;
    std::vector<QWidget*> enabled, disabled;
  } rules[] = {
      {"loaded", [] {},
       {form.TempSetRg, form.Templlab, form.TemplCBox, form.BackupGbox, form.BackKakuEdit,
        form.BackPathChkRb, form.EmphGBox, form.ComColChgbtn, form.ComEmphlab, form.OnceUpdateCB},
       {form.DocSetRg, form.BackLabel, form.BackPathEdit, form.BackRefBtm}},
      {"DocLoadRg", [&] { form.DocLoadRg->click(); }, {form.DocSetRg}, {form.TempSetRg}},
      {"TempLoadRg", [&] { form.TempLoadRg->click(); }, {form.TempSetRg}, {form.DocSetRg}},
      {"TemplReadCBox off", [&] { form.TemplReadCBox->click(); }, {}, {form.Templlab, form.TemplCBox}},
      {"BackPathChk2Rb", [&] { form.BackPathChk2Rb->click(); },
       {form.BackLabel, form.BackPathEdit, form.BackRefBtm}, {}},
      {"BackupChkbox off", [&] { form.BackupChkbox->click(); }, {form.BackupChkbox},
       {form.BackupGbox, form.BackKakulab, form.BackKakuEdit, form.BackPathChkRb,
        form.BackPathChk2Rb, form.BackLabel, form.BackPathEdit, form.BackRefBtm}},
      {"BackPathChkRb while off", [&] { form.BackPathChkRb->setChecked(true); }, {},
       {form.BackLabel, form.BackPathEdit, form.BackRefBtm}},
      {"BackupChkbox on, beside the document", [&] { form.BackupChkbox->click(); },
       {form.BackKakuEdit, form.BackPathChkRb, form.BackPathChk2Rb},
       {form.BackLabel, form.BackPathEdit, form.BackRefBtm}},
      {"EmphChkbox off", [&] { form.EmphChkbox->click(); }, {form.EmphChkbox},
       {form.EmphGBox, form.Commentlab, form.ComEmphlab, form.ComColChgbtn, form.ValueColChgBtn,
        form.ValueEmphlab, form.OnceUpdateCB}},
      {"EmphChkbox on", [&] { form.EmphChkbox->click(); },
       {form.EmphGBox, form.Commentlab, form.ComEmphlab, form.ComColChgbtn, form.OnceUpdateCB}, {}},
  };
  for (const Rule& r : rules) {
    r.change();
    // isEnabled() is also false for a widget whose parent is disabled, so controls inside a group
    // box follow the box.
    for (QWidget* w : r.enabled) EXPECT_TRUE(w->isEnabled()) << r.what << ": " << w->objectName().toStdString();
    for (QWidget* w : r.disabled) EXPECT_FALSE(w->isEnabled()) << r.what << ": " << w->objectName().toStdString();
  }
}

TEST_F(SetFormTest, EachUpDownStepsItsOwnNumberAtAPress) {
  GeneralSettings s;  // 6, 300, 5000, 32
  form.load(s, kTemplates);
  // In a height of 15 the rows above 7 step up, those below it step down, and 7 itself does
  // nothing. So y = 12 takes 300 down to 200, y = 3 takes 5000 up to 5500, and y = 14 takes 32
  // down to 24, where the press at 7 leaves it.
  struct Case {
    UpDownButton* upDown;
    QLineEdit* edit;
    int y;
    const char* shown;
  } cases[] = {
      {form.HistCouUpDn, form.HistCouEdit, 2, "7"},
      {form.HintPauseUpDn, form.HintPauseEdit, 12, "200"},
      {form.HintHideUpDn, form.HintHideEdit, 3, "5500"},
      {form.UBufSizeUpDn, form.UBufSizeEdit, 14, "24"},
      {form.UBufSizeUpDn, form.UBufSizeEdit, 7, "24"},  // the middle row
  };
  for (const Case& c : cases) {
    // The y values in the table are right for this height only.
    EXPECT_EQ(c.upDown->height(), 15);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(8, c.y), QPointF(8, c.y), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent() returns after the press has been handled, so the new number can be read at once.
    QApplication::sendEvent(c.upDown, &press);
    EXPECT_EQ(c.edit->text(), QLatin1String(c.shown)) << c.upDown->objectName().toStdString();
  }
  EXPECT_EQ(form.HistCouEdit->text(), "7") << "the other numbers stay";
  // The number cannot be typed, only stepped, yet the field still has to react to the arrow keys.
  EXPECT_TRUE(form.HistCouEdit->isReadOnly());
  // The arrow keys in the number press the halves of its up-down.
  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  // Sent to the field, not to the up-down, and counted on from the 7 that the mouse press left.
  QApplication::sendEvent(form.HistCouEdit, &up);
  EXPECT_EQ(form.HistCouEdit->text(), "8");
  // The stepped numbers have to reach the settings, not only the fields.
  GeneralSettings t = form.taken();
  EXPECT_EQ(t.HistoryMax, 8);
  EXPECT_EQ(t.HintPause, 200);
  EXPECT_EQ(t.HintHide, 5500);
  EXPECT_EQ(t.UBufSize, 24);
}

TEST_F(SetFormTest, TheDatePreviewShowsEachPresetOnTheDate) {
  form.load(GeneralSettings(), kTemplates);
  const char* previews[] = {"2024/03/05",     "2024/03/05 07:08", "24/03/05", "24/03/05 07:08",
                            "24/3/5",         "24/3/5 07:08",     "2024年3月5日", "24年3月5日"};
  // Both kDateFormats and the previews are read by the same index below.
  ASSERT_EQ(form.InsDateCBox->count(), 8);
  ASSERT_TRUE(form.InsDateCBox->isEditable());
  for (int i = 0; i < 8; ++i) {
    // Choosing an entry changes the box's text, and the preview has to follow without a further
    // call.
    form.InsDateCBox->setCurrentIndex(i);
    EXPECT_EQ(form.InsDateCBox->currentText(), platform::tr8(kDateFormats[i]));
    EXPECT_EQ(form.DateViewlab->text(), platform::tr8(previews[i])) << kDateFormats[i];
  }
  // An empty format gives an empty preview, not a default one.
  form.InsDateCBox->setEditText("");
  EXPECT_EQ(form.DateViewlab->text(), "");
  // Free text is previewed like a preset: the day and month come without zeros and the dot stays
  // as it is.
  form.InsDateCBox->setEditText("d.m");
  EXPECT_EQ(form.DateViewlab->text(), "5.3");
}

ColorSwatch* SetFormTest::swatchOf(QToolButton* button) const {
  // Pairs each button with the swatch that it should colour, kept apart from the dialog's own
  // wiring so that a crossed connection shows.
  const std::pair<QToolButton*, ColorSwatch*> pairs[] = {
      {form.ComColChgbtn, form.ComEmphlab}, {form.MarkColChgbtn, form.MarkEmphLab},
      {form.TagColChgbtn, form.TagEmphlab}, {form.OptColChgbtn, form.OptEmphlab},
      {form.ValueColChgBtn, form.ValueEmphlab}, {form.ImeTextColBtn, form.ImeTextCollab},
      {form.ImeBgColBtn, form.ImeBgCollab},
  };
  for (const auto& [b, s] : pairs)
    if (b == button) return s;
  // Null for a button outside the table; the callers pass only buttons that are in it.
  return nullptr;
}

TEST_F(SetFormTest, EachColourButtonColoursItsSwatchStartingFromTheLastColourChosen) {
  GeneralSettings s = unusual();
  // unusual() has the emphasis off, which disables its five buttons, and click() on a disabled
  // button opens no dialog.
  s.EmphChk = true;
  form.load(s, kTemplates);
  QToolButton* buttons[] = {form.ComColChgbtn, form.MarkColChgbtn, form.TagColChgbtn,
                            form.OptColChgbtn, form.ValueColChgBtn, form.ImeTextColBtn,
                            form.ImeBgColBtn};
  // The first dialog starts from black whatever its swatch shows. After that the start is the last
  // colour chosen, shared by all seven buttons.
  QColor previous = Qt::black;
  int n = 0;
  for (QToolButton* b : buttons) {
    // The red part differs for each button, 10, 20 and so on up to 70, so a colour in the wrong
    // swatch is noticed.
    const QColor chosen(10 * ++n, 20, 200);
    // Queued before the click, because the dialog is opened and answered while the click is being
    // handled.
    modal->colorAnswers.push_back(chosen);
    b->click();
    ASSERT_EQ(modal->colorDialogs.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(modal->colorDialogs.back().initial, previous) << b->objectName().toStdString();
    // Red lowest, then green, then blue: the third button gives 30, 20, 200, which is 0xC8141E.
    EXPECT_EQ(swatchOf(b)->color(), static_cast<std::uint32_t>(10 * n | 20 << 8 | 200 << 16))
        << b->objectName().toStdString();
    previous = chosen;
  }
  // The input-method colours show in the test field at once.
  EXPECT_EQ(form.TestEdit->compositionColors()[1].text, form.ImeTextCollab->color());
  EXPECT_EQ(form.TestEdit->compositionColors()[1].background, form.ImeBgCollab->color());
  // A cancelled dialog changes nothing, nor the colour the next one starts with.
  const std::uint32_t before = form.TagEmphlab->color();
  form.TagColChgbtn->click();  // unscripted: cancelled
  EXPECT_EQ(form.TagEmphlab->color(), before);
  modal->colorAnswers.push_back(QColor(1, 2, 3));
  form.OptColChgbtn->click();
  // Still the seventh button's colour, 70, 20, 200: neither the cancelled dialog nor the swatch of
  // this button has any part in it.
  EXPECT_EQ(modal->colorDialogs.back().initial, previous);
}

TEST_F(SetFormTest, TheBrowseButtonsOfferProgramsAndTheFolderChooserFillsTheBackupFolder) {
  form.load(GeneralSettings(), kTemplates);
  platform::FileDialogResult chosen;
  chosen.accepted = true;
  chosen.files << toQString(home() + "bin/chromium");
  modal->fileAnswers.push_back(chosen);
  form.INRefbtm->click();
  ASSERT_EQ(modal->fileDialogs.size(), 1u);
  EXPECT_TRUE(modal->fileDialogs[0].executablesOnly);
  EXPECT_EQ(text(form.INPathEdit), home() + "bin/chromium");
  // The button fills its own field only.
  EXPECT_EQ(text(form.NNPathEdit), "");
  form.NNRefbtm->click();  // cancelled
  EXPECT_EQ(text(form.NNPathEdit), "");

  // The folder button is enabled only with the backup on and the separate folder chosen, so both
  // have to be set before it can be clicked.
  form.BackupChkbox->setChecked(true);
  form.BackPathChk2Rb->setChecked(true);
  // The separator before the quote's end stays in the field, as the chooser gave it; the byte
  // before it is the 0x5C of 表.
  modal->folderAnswers.push_back(toQString(home() + sj("表") + "/"));
  form.BackRefBtm->click();
  ASSERT_EQ(modal->folderDialogs.size(), 1u);
  // With the field still empty, the chooser is given no folder to start in.
  EXPECT_TRUE(modal->folderDialogs[0].folder.isEmpty());
  EXPECT_EQ(text(form.BackPathEdit), home() + sj("表") + "/");
  form.BackRefBtm->click();  // cancelled
  EXPECT_EQ(text(form.BackPathEdit), home() + sj("表") + "/");
}

TEST_F(SetFormTest, EachOkCheckShowsItsMessageOnItsPageWithTheFieldFocused) {
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* message;
    SettingPage page;
    QWidget* field;
    // Set only in the last row, where the folder's field is disabled and cannot take the focus.
    bool besideDocument = false;
  } cases[] = {
      {"NNPath", [&] { form.NNPathEdit->setText(toQString(home() + "none")); },
       "指定したパスにNetscapeが存在しません", SettingPage::Browser, form.NNPathEdit},
      {"IEPath", [&] { form.INPathEdit->setText(toQString(home() + "none")); },
       "指定したパスにIExploreが存在しません", SettingPage::Browser, form.INPathEdit},
      {"BackKaku", [&] { form.BackKakuEdit->setText("b?k"); },
       "ファイル名に\\/:*?\"<>|は使えません", SettingPage::File, form.BackKakuEdit},
      {"BackPath", [&] { form.BackPathEdit->setText(toQString(home() + "deleted")); },
       "指定したフォルダが存在しません", SettingPage::File, form.BackPathEdit},
      // The folder is checked all the same; its field cannot take the focus, and the
      // choice that lets the user change it does.
      {"BackPath beside the document", [&] { form.BackPathEdit->setText(toQString(home() + "deleted")); },
       "指定したフォルダが存在しません", SettingPage::File, form.BackPathChk2Rb, true},
  };
  for (const Case& c : cases) {
    // Starts each row from settings that pass, so the row's one change is the only thing that OK
    // can object to.
    GeneralSettings s = unusual();
    s.BackPathChk = c.besideDocument;
    form.load(s, kTemplates);
    // None of the rows expects this page, so finding the right one afterwards proves that the
    // check turned to it.
    form.SettingPc->setCurrentIndex(static_cast<int>(SettingPage::Else));
    form.setResult(0);
    bool taken = false;
    // Replaced in each round, because it refers to this round's local variable.
    form.OnOk = [&](const GeneralSettings&) { taken = true; };
    modal->messages.clear();
    c.change();
    form.Button1->click();
    ASSERT_EQ(modal->messages.size(), 1u) << c.what;
    // The dialog puts a line break before the text of the check.
    EXPECT_EQ(modal->messages[0].text, "\r\n" + platform::tr8(c.message)) << c.what;
    EXPECT_EQ(modal->messages[0].icon, platform::MessageIcon::Error);
    EXPECT_EQ(modal->messages[0].buttons, platform::ButtonOk);
    // The message belongs to the main window, not to the settings dialog.
    EXPECT_EQ(modal->messages[0].parent, &mainWindow);
    EXPECT_EQ(form.SettingPc->currentWidget(), page(c.page)) << c.what;
    // This is the form's own record of which child has the focus, so the form need not be shown or
    // active.
    EXPECT_EQ(form.focusWidget(), c.field) << c.what;
    EXPECT_FALSE(taken) << c.what;
    EXPECT_EQ(form.result(), 0) << c.what << ": the dialog stays open";
  }
}

TEST_F(SetFormTest, OkTakesTheSettingsOnceEveryCheckPassesAndCancelTakesNothing) {
  GeneralSettings s = unusual();
  form.load(s, kTemplates);
  // OK has to give back s exactly, although the field now ends in a separator that s does not
  // have.
  form.BackPathEdit->setText(toQString(s.BackPath + "/"));
  std::vector<GeneralSettings> taken;
  form.OnOk = [&](const GeneralSettings& t) { taken.push_back(t); };
  // Cancel comes first: it must not call OnOk, and it leaves the controls as they are, so that OK
  // can be pressed on the same contents afterwards.
  form.Button2->click();
  EXPECT_TRUE(taken.empty());
  EXPECT_EQ(form.result(), QDialog::Rejected);
  form.Button1->click();
  EXPECT_TRUE(modal->messages.empty());
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_TRUE(taken[0] == s) << "the final separator goes";
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(SetFormTest, HelpOpensThePageShownAtItsTopic) {
  std::filesystem::create_directories(home() + "help");
  std::ofstream(home() + "help/index.html") << "x";
  // Static, so that the opener can reach it without capturing anything. It therefore outlives the
  // test and is cleared before use.
  static std::vector<QUrl> opened;
  opened.clear();
  auto previous = platform::setUrlOpener([](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  form.helpFile = home() + "Quilmar.hlp";
  // One topic for each tab, by index. They do not simply count up: the fifth tab has 67 between 87
  // and 88.
  const int topics[] = {84, 85, 86, 87, 67, 88, 89, 90};
  for (int i = 0; i < 8; ++i) {
    form.SettingPc->setCurrentIndex(i);
    form.Button3->click();
  }
  // Put back before the first ASSERT, so that a failure cannot leave the later tests with this
  // opener.
  platform::setUrlOpener(previous);
  ASSERT_EQ(opened.size(), 8u);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(opened[i].fragment(), QString("topic-%1").arg(topics[i])) << i;
}

TEST_F(SetFormTest, EveryFieldIsNamedForScreenReaders) {
  QWidget* fields[] = {form.NNPathEdit, form.INPathEdit,   form.TemplCBox,    form.BackKakuEdit,
                       form.BackPathEdit, form.UBufSizeEdit, form.HistCouEdit, form.HintPauseEdit,
                       form.HintHideEdit, form.InsDateCBox,  form.TestEdit,    form.ComColChgbtn,
                       form.ImeBgColBtn,  form.HistCouUpDn,  form.BackupGbox,  form.EmphGBox};
  for (QWidget* w : fields) EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
  EXPECT_EQ(form.HintHideEdit->accessibleName(), platform::tr8("ヒントが消えるまでの時間"));
  // The shortcut letter stays in the name as (N), but without the ampersand that a title such as
  // the one below still carries.
  EXPECT_EQ(form.NNPathEdit->accessibleName(), platform::tr8("Netscapeのあるパスを指定してください(N)"));
  EXPECT_EQ(form.TempSetRg->title(), platform::tr8("ﾃﾝﾎﾟﾗﾘﾌｧｲﾙの作成場所(&C)"));
}

}  // namespace
