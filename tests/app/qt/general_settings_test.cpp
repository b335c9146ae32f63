// The general settings dialog and the font dialog run from the main window, and what
// they change in the open documents, the store and the program, with the modal seam
// scripted.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/qt/hints.h"
#include "app/qt/main_window.h"
#include "custom/qt/setting.h"
#include "platform/paths.h"
#include "platform/qt/fonts.h"
#include "platform/qt/modal.h"
#include "platform/qt/sjis_qt.h"
#include "platform/registry.h"
#include "platform/sjis_codec.h"
#include "support_files/sjis_files.h"

using namespace app;
using editor::THtmlREdit;
using platform::sj;
using qmtest::put, qmtest::bytesOf;

namespace {

std::string home() { return platform::programFolder(); }
std::string storePath() { return platform::RegistryKey::defaultPath(); }
// Opens the store anew on each call, so a test sees what was written there and not what the
// settings hold in memory. A name that is absent gives "(none)", which tells it apart from one
// stored as an empty string.
std::string stored(const char* section, const char* name) {
  return platform::RegistryKey(storePath()).readString(section, name).value_or("(none)");
}

// A tag with an attribute and a value, and a comment: "<" at 0, the tag's name at 1.
constexpr const char* kPage = "<p align=\"center\">x<!-- y --></p>\r\n";

// The member order matters: the form holds on to `program` and its dialogs are answered by
// `modal`, so both are built before it and destroyed after it. The form is made as the fixture is
// constructed, ahead of SetUp, so the font substitutions come after the window but before a test
// opens its first document.
class GeneralSettingsTest : public ::testing::Test {
 protected:
  platform::ScopedScriptedModal modal;
  ProgramState program;
  std::unique_ptr<THTMLMainForm> form = std::make_unique<THTMLMainForm>(program);
  Settings& settings() { return program.settings; }
  DocumentSet& documents() { return form->documents(); }

  void SetUp() override { platform::installFontSubstitutions(); }

  // Puts kPage on disk and opens it through the menu command. The scripted file answer has to be
  // queued before the trigger, because the command asks for it while it runs. The editor returned
  // is the current one, so the document opened last is the one the window's buttons reflect.
  THtmlREdit* open(const std::string& name, bool modified) {
    const std::string path = home() + name;
    put(path, kPage);
    platform::FileDialogResult r;
    r.accepted = true;
    r.files << platform::toQString(path);
    modal->fileAnswers.push_back(r);
    form->Open1->trigger();
    THtmlREdit* e = documents().CurrentEditor;
    // Sets the flag by hand and leaves the text alone, so a test can have a "modified" document
    // whose text still equals kPage.
    e->setModified(modified);
    return e;
  }
  // Runs 全般の設定 with the user's part played by `use` on the form.
  void runSettings(std::function<void(custom::TSetForm&)> use) {
    // The script hands the dialog to this function instead of waiting for a user. `use` must end
    // by clicking one of the closing buttons, since the result returned below is the one that
    // click left in the dialog. The cast to a reference throws if the command opens some other
    // dialog.
    modal->formAnswers.push_back([use](QDialog& d) {
      auto& f = dynamic_cast<custom::TSetForm&>(d);
      use(f);
      return f.result();
    });
    form->KS2->trigger();
  }
  // Goes from the position to a style index and from there to the style in the model, so it
  // reports the colour the text really has and not the editor's colour setting.
  static richedit::ColorRef colourAt(THtmlREdit* e, std::size_t pos) {
    return e->model().style(e->model().styleAt(pos)).color;
  }
};

// A colour is stored with red in the lowest byte: QColor(0x12, 0x34, 0x56) becomes 0x563412,
// written to the store in decimal as 5649426. The two documents differ only in name and modified
// flag, which shows that recolouring neither sets nor clears the flag.
TEST_F(GeneralSettingsTest, AColourChangedRecoloursEveryDocumentKeepingItsModifiedFlag) {
  THtmlREdit* a = open("a.html", true);
  THtmlREdit* b = open("b.html", false);
  ASSERT_EQ(colourAt(a, 1), settings().TagColor);
  runSettings([this](custom::TSetForm& f) {
    EXPECT_EQ(f.ComEmphlab->color(), settings().ComColor);
    // Queued before the click, because the button asks for the colour at once and takes the answer
    // from this queue.
    modal->colorAnswers.push_back(QColor(0x12, 0x34, 0x56));
    f.TagColChgbtn->click();
    f.Button1->click();
  });
  EXPECT_EQ(modal->forms, std::vector<QString>{"SetForm"});
  EXPECT_EQ(settings().TagColor, 0x563412u);
  EXPECT_EQ(stored("Emphasis", "TagColor"), std::to_string(0x563412));
  for (THtmlREdit* e : {a, b}) {
    EXPECT_EQ(colourAt(e, 1), 0x563412u) << e->FileName;
    // Position 3 is the "a" of "align", an attribute name, so it has the attribute colour and must
    // not follow the tag colour.
    EXPECT_EQ(colourAt(e, 3), settings().OptColor) << "the other colours stay";
    EXPECT_EQ(e->text(), kPage);
    EXPECT_EQ(e->TagColor, 0x563412u);
  }
  EXPECT_TRUE(a->modified());
  EXPECT_FALSE(b->modified());
  EXPECT_TRUE(documents().ChangeNotify);
  EXPECT_FALSE(form->Savebtm->isEnabled()) << "b, the current one, is unchanged";
}

// The click toggles the box, so the test relies on colouring being on by default. Going plain must
// touch neither the characters nor the modified flag.
TEST_F(GeneralSettingsTest, ColouringSwitchedOffHoldsEveryTextPlain) {
  THtmlREdit* a = open("a.html", false);
  runSettings([](custom::TSetForm& f) {
    f.EmphChkbox->click();
    f.Button1->click();
  });
  EXPECT_FALSE(settings().EmphChk);
  EXPECT_FALSE(a->Coloring);
  EXPECT_TRUE(a->plainText());
  EXPECT_EQ(a->text(), kPage);
  EXPECT_FALSE(a->modified());
}

// Makes changes of three kinds, a colour, a check box and a path, before Button2 is clicked. The
// settings, the bytes of the store and the document have to stay as they were, and so does the
// preview copy, which OK would delete.
TEST_F(GeneralSettingsTest, CancelChangesNothing) {
  THtmlREdit* a = open("a.html", true);
  put(home() + "tmp_a.html", "copy");
  // The copy is registered both with previewCopies and in the PreviewFiles list, as in the test of
  // OK below, so that it is the cancelling alone that spares the file here.
  program.previewCopies.written(home() + "tmp_a.html");
  program.lists.PreviewFiles.Add(home() + "tmp_a.html");
  const Settings before = settings();
  const std::string store = bytesOf(storePath());
  runSettings([this](custom::TSetForm& f) {
    modal->colorAnswers.push_back(QColor(0x12, 0x34, 0x56));
    f.ComColChgbtn->click();
    f.EmphChkbox->click();
    f.NNPathEdit->setText("/nowhere");
    f.Button2->click();
  });
  EXPECT_TRUE(settings() == before);
  EXPECT_EQ(bytesOf(storePath()), store);
  EXPECT_EQ(colourAt(a, 6), before.OptColor);
  EXPECT_TRUE(a->Coloring);
  EXPECT_TRUE(a->modified());
  EXPECT_TRUE(platform::fileExists(home() + "tmp_a.html"));
}

// Loads the dialog with settings and confirms it untouched. A field that the dialog reads, rounds
// or formats differently from the way it writes it shows up as a changed setting or as changed
// bytes in the store.
TEST_F(GeneralSettingsTest, ARoundTripThroughTheDialogChangesNothing) {
  Settings& s = settings();
  s.NNPath = home() + "firefox";
  put(s.NNPath, "#!/bin/sh\n");
  s.OptReWrite = 1;
  s.CurState = 2;
  s.NewFileChk = true;
  // The format mixes quote marks with a double-byte character, and both have to come back from the
  // dialog and the store unharmed.
  s.DFormat = sj("yyyy\"年\"");
  s.UBufSize = 256;
  s.ImeBgColor = 0x123456;
  s.URLStyle = 3;
  s.TempReLoad = false;
  s.BackupChk = true;
  // In Shift-JIS the second byte of this character is 0x5C, the code of a backslash. Code that
  // goes through the text byte by byte would take it for a separator or an escape.
  s.BackKaku = sj("表");
  s.BackPath = home();
  // The program folder ends with a separator, since file names are appended to it directly. The
  // backup path is given without one, and the dialog must not add it.
  s.BackPath.pop_back();
  std::filesystem::create_directories(home() + "Temp");
  // `s` is a reference to the live settings, so a copy is needed to compare with. The store is
  // then written once, to hold these values before the dialog runs.
  const Settings before = s;
  SettingsIO(SettingsMode::Write, s, program.lists, *form, home());
  const std::string store = bytesOf(storePath());
  runSettings([](custom::TSetForm& f) { f.Button1->click(); });
  EXPECT_TRUE(modal->messages.empty());
  EXPECT_TRUE(settings() == before);
  EXPECT_EQ(bytesOf(storePath()), store);
}

TEST_F(GeneralSettingsTest, OkDeletesThePreviewCopiesAndKeepsTheirList) {
  const std::string copy = home() + "tmp_a.html";
  put(copy, "copy");
  program.previewCopies.written(copy);
  program.lists.PreviewFiles.Add(copy);
  runSettings([](custom::TSetForm& f) { f.Button1->click(); });
  EXPECT_FALSE(platform::fileExists(copy));
  // Only the file goes. Its entry stays in the list, so the count is still 1.
  EXPECT_EQ(program.lists.PreviewFiles.Count(), 1);
}

// Changes one option for each receiver and checks it there: the update mode and composition colour
// in the editors, the pause in the application's hints and the limit in the File menu.
TEST_F(GeneralSettingsTest, OkPassesTheRestToTheEditorsTheHintsAndTheHistory) {
  THtmlREdit* a = open("a.html", false);
  THtmlREdit* b = open("b.html", true);
  // Three files in the history, newest first.
  open("c.html", false);
  ASSERT_EQ(program.lists.HistoryList.Count(), 3);
  runSettings([this](custom::TSetForm& f) {
    f.OnceUpdateCB->click();
    modal->colorAnswers.push_back(QColor(0, 0, 0xFF));
    f.ImeBgColBtn->click();
    for (int i = 0; i < 5; ++i) f.HistCouUpDnMouseDown(f.HistCouUpDn, 14);  // 6 to 1
    // One handler serves both pairs of arrows and tells them apart by the control passed as its
    // first argument. Three presses take the pause from 300 to 0, and a pause of 0 is what
    // switches the hints off below.
    for (int i = 0; i < 3; ++i) f.HistCouUpDnMouseDown(f.HintPauseUpDn, 14);  // 300 to 0
    f.Button1->click();
  });
  EXPECT_EQ(settings().HistoryMax, 1);
  EXPECT_EQ(settings().HintPause, 0);
  EXPECT_TRUE(settings().OnceUpdate);
  EXPECT_EQ(settings().ImeBgColor, 0xFF0000u);
  for (THtmlREdit* e : {a, b}) {
    EXPECT_TRUE(e->OnceUpdate);
    EXPECT_EQ(e->compositionColors()[1].background, 0xFF0000u);
    EXPECT_EQ(e->compositionColors()[1].text, settings().ImeTextColor);
  }
  EXPECT_FALSE(applicationHints().on);
  int items = 0;
  // The history items are found by the start of their object names, each match adding 1. Three
  // files were opened, so a limit of 1 must leave a single item.
  for (QAction* item : form->File1->actions()) items += item->objectName().startsWith("HistItem");
  EXPECT_EQ(items, 1);
  EXPECT_EQ(stored("History", "Max"), "1");
}

TEST_F(GeneralSettingsTest, HintsComeBackWithBothTimesSet) {
  // The hint state belongs to the whole application and outlives a test's window, so it is
  // switched off here explicitly. OK has to switch it on again even though nothing was changed in
  // the dialog.
  setApplicationHints(0, 0);
  runSettings([](custom::TSetForm& f) { f.Button1->click(); });
  ApplicationHintState hints = applicationHints();
  EXPECT_TRUE(hints.on);
  EXPECT_EQ(hints.pause, settings().HintPause);
  EXPECT_EQ(hints.hide, settings().HintHide);
}

// Follows one chosen font to its four places: the settings, the store, the editor's own fields and
// the styles of the text. The styles count in half points, so 14 points are stored as 28.
TEST_F(GeneralSettingsTest, TheFontChosenGoesToTheStoreAndEveryDocument) {
  THtmlREdit* coloured = open("a.html", true);
  THtmlREdit* other = open("b.html", false);
  QFont chosen(QStringLiteral("IPAPGothic"));
  chosen.setPointSize(14);
  chosen.setBold(true);
  chosen.setItalic(true);
  modal->fontAnswers.push_back(chosen);
  form->KF1->trigger();
  ASSERT_EQ(modal->fontDialogs.size(), 1u);
  // The dialog starts on the font that stands in for the stored one.
  const QFont& initial = modal->fontDialogs[0].initial;
  EXPECT_EQ(initial.family(), "IPAGothic");
  EXPECT_EQ(initial.pointSize(), 11);
  EXPECT_FALSE(initial.bold());
  EXPECT_EQ(modal->fontDialogs[0].parent, form.get());

  EXPECT_EQ(settings().FontName, "IPAPGothic");
  EXPECT_EQ(settings().FontSize, 14);
  EXPECT_TRUE(settings().Bold);
  EXPECT_TRUE(settings().Italic);
  EXPECT_EQ(stored("Editor", "FontName"), "IPAPGothic");
  EXPECT_EQ(stored("Editor", "FontSize"), "14");
  EXPECT_EQ(stored("Editor", "Bold"), "1");
  for (THtmlREdit* e : {coloured, other}) {
    EXPECT_EQ(e->FontName, "IPAPGothic");
    EXPECT_EQ(e->FontSize, 14);
    EXPECT_EQ(e->FontStyle, editor::fsBold | editor::fsItalic);
    EXPECT_EQ(e->font().pointSize(), 14);
    const richedit::TextStyle& style = e->model().style(e->model().styleAt(1));
    EXPECT_EQ(style.font, "IPAPGothic");
    EXPECT_EQ(style.halfPoints, 28);
    EXPECT_TRUE(style.bold);
    EXPECT_EQ(e->text(), kPage);
  }
  EXPECT_TRUE(coloured->modified());
  EXPECT_FALSE(other->modified());
}

TEST_F(GeneralSettingsTest, PlainDocumentsTakeTheFontAsTheirPlainFont) {
  // Has to come before the document is opened, for the editor to start without colouring. The font
  // is then checked on the widget itself and not on the style of a tag.
  settings().EmphChk = false;
  THtmlREdit* plain = open("a.html", false);
  ASSERT_FALSE(plain->Coloring);
  QFont chosen(QStringLiteral("IPAPGothic"));
  chosen.setPointSize(16);
  modal->fontAnswers.push_back(chosen);
  form->KF1->trigger();
  EXPECT_EQ(plain->font().family(), "IPAPGothic");
  EXPECT_EQ(plain->font().pointSize(), 16);
  EXPECT_FALSE(plain->font().bold());
  EXPECT_FALSE(plain->modified());
}

TEST_F(GeneralSettingsTest, TheStandInChosenAgainKeepsTheStoredNameAndCancelKeepsAll) {
  THtmlREdit* a = open("a.html", false);
  const Settings before = settings();
  // No font answer has been queued, which the script treats as the user cancelling.
  form->KF1->trigger();  // cancelled
  EXPECT_TRUE(settings() == before);
  EXPECT_EQ(a->font().pointSize(), 11);

  QFont same(QStringLiteral("IPAGothic"));
  same.setPointSize(12);
  modal->fontAnswers.push_back(same);
  form->KF1->trigger();
  EXPECT_EQ(settings().FontName, sj("ＭＳ ゴシック"));
  EXPECT_EQ(settings().FontSize, 12);
  EXPECT_EQ(stored("Editor", "FontName"), sj("ＭＳ ゴシック"));
  EXPECT_EQ(a->FontSize, 12);
}

}  // namespace
