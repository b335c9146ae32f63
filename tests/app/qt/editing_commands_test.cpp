// The editing commands of the main window: clipboard, undo and redo with the buttons,
// select all, find, replace and find next through the modeless dialogs, going to the
// first and last line, the date, redrawing and printing.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/qt/main_window.h"
#include "editor/qt/find_dialogs.h"
#include "platform/paths.h"
#include "platform/qt/help.h"
#include "platform/qt/modal.h"
#include "platform/qt/sjis_qt.h"
#include "platform/registry.h"
#include "platform/sjis_codec.h"
#include "support/date_format.h"
#include "support/qt/message_box.h"
#include "support_files/files.h"
#include "support_files/tag_files.h"

using namespace app;
using editor::TFindDialog;
using platform::sj;

namespace {

// Drives a real main window through its menu items, buttons and key presses, and checks the text,
// selection, button states and message boxes that result. Each test starts in SetUp, which writes
// a one-tag file and then builds and shows the form; document() opens a sheet with known text, and
// rowEditor() moves the focus into the inspector. Message boxes and the print dialog go to the
// scripted modal object, so answers must be queued before the command that asks. Positions and
// lengths count bytes of Shift_JIS text, two for a kanji. The printing fixture builds on the same
// set-up and reads its PDF back as text.
class EditingCommands : public ::testing::Test {
 protected:
  // Declared before the form, so it is destroyed after it: members go in reverse order, and the
  // form's teardown still finds the scripted modal and the program state in place.
  platform::ScopedScriptedModal modal;
  ProgramState program;
  // A pointer rather than a plain member, because the form may only be constructed once SetUp has
  // written the tag file.
  std::unique_ptr<THTMLMainForm> form;

  void SetUp() override {
    // One tag with a row, so that the inspector has a row editor to work with.
    tags::TTag td;
    // The inspector's header is compared with this name later on, so a change here must be carried
    // into the undo test.
    td.Name = sj("表のセル");
    td.Define = td.Format = "<TD>";
    td.ElemName = "TD";
    td.ColCount = 1;
    // The only column, hence row 0 of the inspector; rowEditor() relies on that index.
    td.Cols[0] = {"ALIGN", tags::okList, tags::oqQuoted, "", "left|right"};
    qmtest::writeOneTagFile(sj("表"), td);
    form = std::make_unique<THTMLMainForm>(program);
    form->show();
    form->activateWindow();
    // Lets the show and activation events run, since the focus checks in the tests need the form
    // to be the active window.
    QApplication::processEvents();
  }

  editor::THtmlREdit* editor() { return form->documents().CurrentEditor; }
  std::string text() { return std::string(editor()->text()); }
  // A new document holding the text, with the focus, the selection as given.
  editor::THtmlREdit* document(const std::string& text, std::size_t start = 0, std::size_t length = 0) {
    form->New1->trigger();
    editor()->replaceSelection(text);
    editor()->select(start, length);
    QApplication::processEvents();  // the new sheet shows, and its editor can take the focus
    editor()->setFocus();
    return editor();
  }
  std::pair<std::size_t, std::size_t> selection() { return {editor()->selStart(), editor()->selLength()}; }
  std::string lastMessage() {
    return modal->messages.empty() ? "" : platform::fromQString(modal->messages.back().caption + "|" +
                                                                modal->messages.back().text);
  }
  // Uses at(), so a missing message raises an exception that fails the test instead of reading
  // past the end.
  std::string messageText(std::size_t i) { return platform::fromQString(modal->messages.at(i).text); }
  // What the message box shows for a Shift_JIS message (its caption aside).
  static std::string shown(const std::string& sjis) {
    // Sends the expected text through the same conversion as the program's own messages, so the
    // tests compare what is displayed and need not know how line breaks or characters are
    // converted.
    return platform::fromQString(support::messageBoxRequest(nullptr, sjis, 0, 0).text);
  }
  // Both boxes are set on each call, so nothing carries over from an earlier case. A null
  // replacement leaves the replace field as it is, while an empty string clears it; pass one only
  // for the replace dialog, as ReplaceEdit is null in the find dialog.
  void setUp(TFindDialog* d, const char* find, bool matchCase = false, bool wholeWord = false,
             const char* replacement = nullptr) {
    d->FindEdit->setText(QString::fromUtf8(find));
    d->MatchCaseCheck->setChecked(matchCase);
    d->WholeWordCheck->setChecked(wholeWord);
    if (replacement) d->ReplaceEdit->setText(QString::fromUtf8(replacement));
  }
  // A key as the window system delivers it: menu shortcuts first.
  void press(QWidget* to, int key, Qt::KeyboardModifiers mods, const QString& text = {}) {
    // Only the press is sent, without a release. The text is what a typed character inserts, so
    // plain letters need it and Ctrl combinations leave it empty.
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(to, &press);
  }
  // The inspector's row editor for ALIGN of <TD>, with the focus.
  QComboBox* rowEditor() {
    // Position 2 lies between T and D, inside the tag name, so that the click below lands in a tag
    // the inspector knows.
    editor::THtmlREdit* e = document("<TD ALIGN=left>", 2);
    // The small offset moves the point off the character's corner and into its area, so the click
    // does not fall on a boundary.
    QPointF p = e->pointOfPosition(2) + QPoint(1, 3);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      // A release reports no buttons held, whereas the press reports the left one; the pair has to
      // look like a complete click.
      QMouseEvent ev(t, p, e->viewport()->mapToGlobal(p), Qt::LeftButton,
                     t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(e->viewport(), &ev);
    }
    QComboBox* row = form->inspector().RowEditors[0];
    EXPECT_TRUE(row->isVisible());
    // Focus decides where the editing commands go, so it is moved here explicitly and checked
    // before the row is handed out.
    row->setFocus();
    EXPECT_EQ(form->focusWidget(), row);
    return row;
  }
};

// ---- Find ---------------------------------------------------------------------------

TEST_F(EditingCommands, FindStartsOneLengthOnAndHonoursEachBoxOnItsOwn) {
  // The search begins at the caret plus the length of the find text. In "ab ab" with the caret at
  // 0 it begins at 2 and finds 3; in "xab" with the caret at 2 it would begin at 4, beyond the 3
  // bytes of text, and must report not found. In the kanji rows the first match is at byte 5 after
  // "abcd ", and the second at 13, after four more double-byte characters.
  const struct {
    const char* text;
    std::size_t caret;
    const char* find;
    bool matchCase, wholeWord;
    std::size_t found;  // npos: the not-found message
  } cases[] = {
      {"ab ab", 0, "ab", false, false, 3},  // the occurrence at the caret is passed over
      {"xx abc AB ab", 0, "ab", false, false, 3},
      {"xx abc AB ab", 0, "ab", true, false, 3},
      {"xx Abc AB ab", 0, "ab", true, false, 10},
      {"xx abc AB ab", 0, "ab", false, true, 7},  // whole word, either case
      {"xx abc AB ab", 0, "ab", true, true, 10},
      {"abcd 日本語の日本", 0, "日本", false, false, 5},
      {"abcd 日本語の日本", 0, "日本", false, true, 13},  // kanji run on into 語
      {"ab", 0, "ab", false, false, std::string::npos},
      {"xab", 2, "ab", false, false, std::string::npos},  // past the end
  };
  for (const auto& c : cases) {
    // All cases share one form and one scripted modal, so messages of the previous case would
    // spoil the counts.
    modal->messages.clear();
    editor::THtmlREdit* e = document(sj(c.text), c.caret);
    TFindDialog* d = form->FindDialog1();
    setUp(d, c.find, c.matchCase, c.wholeWord);
    // Calls the handler directly with the dialog never shown, which keeps this table about
    // searching; the buttons and menu are covered by the next test.
    form->FindDialog1Find(d);
    if (c.found == std::string::npos) {
      ASSERT_EQ(modal->messages.size(), 1u) << c.text;
      EXPECT_EQ(messageText(0), shown(sj("\r\n検索文字列 '") + sj(c.find) + sj("' は見つかりませんでした")));
      EXPECT_EQ(modal->messages[0].icon, platform::MessageIcon::Information);
      EXPECT_EQ(modal->messages[0].buttons, platform::ButtonOk);
      EXPECT_EQ(modal->messages[0].parent, form.get());
      EXPECT_EQ(e->selStart(), c.caret) << "the selection stays";
      EXPECT_EQ(e->selLength(), 0u);
    } else {
      EXPECT_TRUE(modal->messages.empty()) << c.text;
      EXPECT_EQ(selection(), std::make_pair(c.found, sj(c.find).size())) << c.text << " / " << c.find;
    }
  }
}

TEST_F(EditingCommands, FindNextGoesFromMatchToMatchAndEndsWithTheMessage) {
  // Matches lie at 0, 3 and 6. The first search begins at 2 and finds 3, the next begins at 3 + 2
  // = 5 and finds 6, and the last begins at 8, where only " x" is left.
  document("ab ab ab x");
  form->FindMenu->trigger();
  TFindDialog* d = form->FindDialog1();
  ASSERT_TRUE(d->isVisible());
  EXPECT_FALSE(d->isModal());
  setUp(d, "ab");
  d->FindNextbtn->click();
  EXPECT_EQ(selection(), std::make_pair(std::size_t{3}, std::size_t{2}));
  EXPECT_FALSE(d->isVisible()) << "a successful find closes the dialog";
  form->NextMenu->trigger();
  EXPECT_EQ(selection(), std::make_pair(std::size_t{6}, std::size_t{2}));
  EXPECT_FALSE(d->isVisible()) << "find next neither opens nor closes it";
  EXPECT_TRUE(modal->messages.empty());
  form->NextMenu->trigger();
  EXPECT_EQ(modal->messages.size(), 1u);
  EXPECT_EQ(selection(), std::make_pair(std::size_t{6}, std::size_t{2}));

  // An empty find text finds nothing and says nothing.
  modal->messages.clear();
  // Find next reads the dialog's fields anew each time, even while it is hidden, so clearing the
  // field is enough to change what is searched for.
  setUp(d, "");
  form->NextMenu->trigger();
  EXPECT_TRUE(modal->messages.empty());
  EXPECT_EQ(selection(), std::make_pair(std::size_t{6}, std::size_t{2}));
}

TEST_F(EditingCommands, TheDialogsAreShownAgainOrRaisedCentredAndNamedForScreenReaders) {
  form->FindMenu->trigger();
  // Looks the child up by name, because calling FindDialog1() here could itself create the dialog.
  EXPECT_EQ(form->findChild<TFindDialog*>(QStringLiteral("FindDialog1")), nullptr)
      << "nothing while no document is open";
  document("a");
  form->FindMenu->trigger();
  form->FindMenu->trigger();
  EXPECT_EQ(form->findChildren<TFindDialog*>().size(), 1) << "raised, not made again";
  TFindDialog* find = form->FindDialog1();
  form->ReplaceMenu->trigger();
  TFindDialog* replace = form->ReplaceDialog1();
  EXPECT_TRUE(find->isVisible());
  EXPECT_TRUE(replace->isVisible());
  EXPECT_EQ(replace->objectName(), QStringLiteral("ReplaceDialog1"));
  EXPECT_EQ(find->ReplaceEdit, nullptr);
  for (TFindDialog* d : {find, replace}) {
    QPoint centre = d->frameGeometry().center(), formCentre = form->frameGeometry().center();
    // Two pixels of tolerance, as centres of rectangles with odd and even sizes round differently.
    EXPECT_LE((centre - formCentre).manhattanLength(), 2) << d->objectName().toStdString();
    EXPECT_EQ(d->FindLabel->buddy(), d->FindEdit);
    EXPECT_EQ(d->FindEdit->accessibleName(), platform::tr8("検索する文字列(N):"));
    // Asks the accessibility interface, because a check box takes its name from its own text, with
    // the mnemonic ampersand removed; the edit fields above have no such text and carry an
    // explicit name.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(d->MatchCaseCheck)->text(QAccessible::Name),
              platform::tr8("大文字と小文字を区別する(C)"));
  }
  EXPECT_EQ(replace->ReplaceLabel->buddy(), replace->ReplaceEdit);
  EXPECT_EQ(replace->ReplaceEdit->accessibleName(), platform::tr8("置換後の文字列(P):"));
  // Closed and shown again, it comes back with what it held.
  setUp(find, "x");
  find->Cancelbtn->click();
  EXPECT_FALSE(find->isVisible());
  form->FindMenu->trigger();
  EXPECT_TRUE(find->isVisible());
  EXPECT_EQ(find->FindEdit->text(), QStringLiteral("x"));
}

namespace {
// Lives as long as the test program, so a test must clear it before counting.
std::vector<QUrl> helpOpened;
bool recordHelp(const QUrl& url) {
  helpOpened.push_back(url);
  return true;
}
}  // namespace

TEST_F(EditingCommands, EachDialogsHelpOpensTheContents) {
  qmtest::writeFile(platform::programFolder() + "help/index.html", "x");
  document("a");
  helpOpened.clear();
  platform::UrlOpener previous = platform::setUrlOpener(recordHelp);
  form->FindDialog1()->Helpbtn->click();
  form->ReplaceDialog1()->Helpbtn->click();
  // Put back before the first ASSERT, which leaves the test at once on failure and would otherwise
  // keep the recorder installed for later tests.
  platform::setUrlOpener(previous);
  ASSERT_EQ(helpOpened.size(), 2u);
  for (const QUrl& url : helpOpened) {
    EXPECT_EQ(url.toLocalFile().toStdString(), platform::programFolder() + "help/index.html");
    // No fragment means the contents page itself is opened, not a topic within it.
    EXPECT_FALSE(url.hasFragment());
  }
}

// ---- Replace ------------------------------------------------------------------------

TEST_F(EditingCommands, ReplaceAsksFirstAndReplacesOnlyOnYes) {
  // Four leading bytes match the length of the find text, so a search from caret 0 begins at 4 and
  // still catches the first match there. The second one follows at 9, after the blank at 8.
  document(sj("xxxx太字 太字"));
  TFindDialog* d = form->ReplaceDialog1();
  setUp(d, "太字", false, false, "強調");
  modal->messageAnswers = {platform::AnswerNo};
  d->Replacebtn->click();
  ASSERT_EQ(modal->messages.size(), 1u);
  EXPECT_EQ(messageText(0), shown(sj("\r\n '太字' を '強調' に置き換えますか？")));
  EXPECT_EQ(modal->messages[0].icon, platform::MessageIcon::Question);
  EXPECT_EQ(modal->messages[0].buttons, platform::ButtonYes | platform::ButtonNo);
  EXPECT_EQ(text(), sj("xxxx太字 太字"));
  EXPECT_EQ(selection(), std::make_pair(std::size_t{4}, std::size_t{4})) << "the match stays selected";
  EXPECT_FALSE(d->isVisible());

  // Find next repeats the replacement, question and all; the search passes the match.
  modal->messageAnswers = {platform::AnswerYes};
  // The refused match is still selected at 4, so this search begins at 8 and finds 9. The
  // replacement is four bytes long too, which puts the caret at 13.
  form->NextMenu->trigger();
  EXPECT_EQ(text(), sj("xxxx太字 強調"));
  EXPECT_EQ(selection(), std::make_pair(std::size_t{13}, std::size_t{0})) << "caret after the replacement";
  ASSERT_EQ(modal->messages.size(), 2u);
  form->Undobtn->click();
  EXPECT_EQ(text(), sj("xxxx太字 太字"));

  // The find button of the replace dialog finds, and becomes what find next repeats.
  modal->messages.clear();
  // Back to the start, so that the search again begins at byte 4 and the first match is not passed
  // over.
  editor()->setSelStart(0);
  setUp(d, "太字", true);
  d->FindNextbtn->click();
  EXPECT_EQ(selection(), std::make_pair(std::size_t{4}, std::size_t{4}));
  form->NextMenu->trigger();
  EXPECT_EQ(selection(), std::make_pair(std::size_t{9}, std::size_t{4}));
  form->NextMenu->trigger();
  EXPECT_EQ(modal->messages.size(), 1u) << "not found, no question";
  EXPECT_EQ(text(), sj("xxxx太字 太字"));
}

TEST_F(EditingCommands, ReplaceAllReplacesEveryFurtherMatchEachOneUndoStep) {
  // Only the first search skips a find length; later ones go on directly behind the last
  // replacement. Thus "aaaa" keeps its first letter, but the adjacent matches in "xaaaa" are all
  // replaced. With "xaa" and "aa" for "a", the match at 1 becomes two letters, the search resumes
  // at 3 and replaces the remaining one, giving "xaaaa": inserted text is never searched, or the
  // run would not end.
  const struct {
    const char* text;
    const char* find;
    const char* replacement;
    const char* expected;
    int replacements;
  } cases[] = {
      {"aaaa", "a", "b", "abbb", 3},  // the first search passes over the one at the caret
      {"xaaaa", "a", "b", "xbbbb", 4},
      {"x ab ab", "AB", "cd", "x cd cd", 2},
      {"xaa", "a", "aa", "xaaaa", 2},
      {"xxx<P><P>", "<P>", "", "xxx", 2},
      {"xxxx日本日本", "日本", "にほん", "xxxxにほんにほん", 2},
  };
  for (const auto& c : cases) {
    modal->messages.clear();
    document(sj(c.text));
    TFindDialog* d = form->ReplaceDialog1();
    setUp(d, c.find, false, false, c.replacement);
    // One answer is enough, because the question covers the whole run and the closing message has
    // only an OK button.
    modal->messageAnswers = {platform::AnswerYes};
    d->ReplaceAllbtn->click();
    EXPECT_EQ(text(), sj(c.expected)) << c.text;
    ASSERT_EQ(modal->messages.size(), 2u) << "one question, then the not-found message";
    EXPECT_EQ(messageText(0), shown(sj("\r\nすべての '") + sj(c.find) + sj("' を '") +
                                    sj(c.replacement) + sj("' に置き換えますか？")));
    EXPECT_EQ(modal->messages[1].icon, platform::MessageIcon::Information);
    // Steps back one replacement at a time; the text must still differ before every undo, which
    // shows that no step took back two replacements.
    for (int i = 0; i < c.replacements; ++i) {
      EXPECT_NE(text(), sj(c.text)) << c.text << " at undo " << i;
      form->Undobtn->click();
    }
    EXPECT_EQ(text(), sj(c.text)) << "each replacement is one step";
    EXPECT_FALSE(form->Undobtn->isEnabled());
  }
}

// ---- Undo, clipboard, select all ------------------------------------------------------

TEST_F(EditingCommands, UndoAndRedoSetTheButtonsAndRefreshTheInspector) {
  // Reads the tag name the inspector shows at the moment of the call; it is empty when the caret
  // is not in a known tag.
  auto header = [this] { return platform::fromQString(form->inspector().TagNamePanel->text()); };
  document("<TD>", 2);
  QApplication::clipboard()->setText(QStringLiteral("x"));
  // Pasting at caret 2 splits the name into "TxD", which is not in the tag file, so the header
  // empties.
  form->Pastebtm->click();
  EXPECT_EQ(text(), "<TxD>");
  EXPECT_TRUE(form->Undobtn->isEnabled());
  EXPECT_EQ(header(), "");
  form->Undobtn->click();
  EXPECT_EQ(text(), "<TD>");
  EXPECT_FALSE(form->Undobtn->isEnabled());
  EXPECT_TRUE(form->Redobtn->isEnabled());
  EXPECT_EQ(header(), sj("表のセル")) << "the caret is in the tag again, and the inspector shows it";
  form->Redobtn->click();
  EXPECT_EQ(text(), "<TxD>");
  EXPECT_TRUE(form->Undobtn->isEnabled());
  EXPECT_FALSE(form->Redobtn->isEnabled());
  EXPECT_EQ(header(), "");
  form->UndoMItem->trigger();
  EXPECT_EQ(text(), "<TD>");
  form->RedoMenu->trigger();
  EXPECT_EQ(text(), "<TxD>");
}

TEST_F(EditingCommands, UndoAndTheDateDoNothingWhileARowEditorIsActive) {
  QComboBox* row = rowEditor();
  QApplication::clipboard()->setText(QStringLiteral("x"));
  // Called on the editor itself, bypassing the focus rule, to leave something to undo. With
  // nothing recorded, the undo click below would prove nothing.
  editor()->PasteFromClipboard();
  ASSERT_TRUE(form->Undobtn->isEnabled());
  const std::string before = text();
  // click() from code does not move the focus, so the row editor is still the active one when the
  // command runs.
  form->Undobtn->click();
  form->InsDateMItem->trigger();
  EXPECT_EQ(text(), before);
  EXPECT_EQ(form->focusWidget(), row);
}

TEST_F(EditingCommands, ClipboardCommandsGoToTheEditorOrTheRowEditor) {
  editor::THtmlREdit* e = document(sj("日本語"), 2, 2);
  // click() has no effect on a disabled button, so it is enabled by hand.
  form->Cutbtm->setEnabled(true);
  form->Cutbtm->click();
  EXPECT_EQ(text(), sj("日語"));
  EXPECT_EQ(QApplication::clipboard()->text(), platform::tr8("本"));
  e->setSelStart(4);
  form->PasteMenu->trigger();
  EXPECT_EQ(text(), sj("日語本"));
  // Two steps: the first takes back the paste, the second the cut.
  form->Undobtn->click();
  form->Undobtn->click();
  EXPECT_EQ(text(), sj("日本語")) << "cut and paste were recorded";
  e->select(0, 2);
  form->CopyMItem->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), platform::tr8("日"));

  QComboBox* row = rowEditor();
  const std::string doc = text();
  row->lineEdit()->setText(QStringLiteral("right"));
  // Selects "ri", so the cut leaves "ght", and pasting at position 3 appends it again as "ghtri".
  row->lineEdit()->setSelection(0, 2);
  form->CutPropPMItem->trigger();
  EXPECT_EQ(row->lineEdit()->text(), QStringLiteral("ght"));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ri"));
  row->lineEdit()->setCursorPosition(3);
  form->PastePropPMItem->trigger();
  EXPECT_EQ(row->lineEdit()->text(), QStringLiteral("ghtri"));
  EXPECT_EQ(text(), doc) << "the document is not touched";

  // Anything else: nothing.
  form->Panel1->setFocusPolicy(Qt::StrongFocus);
  form->Panel1->setFocus();
  const std::string rewritten = text();  // the row editor's value went in on leaving it
  QApplication::clipboard()->setText(QStringLiteral("z"));
  form->Pastebtm->click();
  EXPECT_EQ(text(), rewritten);
}

TEST_F(EditingCommands, SelectAllSelectsTheWholeText) {
  form->SelectAllMenu->trigger();  // no document: nothing
  document(sj("あ\r\nb"), 1);
  form->SelectAllMItem->trigger();
  // Five bytes: two for the kana, two for the line break and one for the letter.
  EXPECT_EQ(selection(), std::make_pair(std::size_t{0}, std::size_t{5}));
}

// ---- Going, date, redraw --------------------------------------------------------------

TEST_F(EditingCommands, TheLastLineIsTheLastOneWithText) {
  // A line break at the very end opens no further line: "a\r\nb\r\n" goes to 3, not 6. Only one
  // such break is discounted, so "a\r\n\r\n" also gives 3, the start of the blank line between the
  // two breaks, rather than 5. Empty text gives 0.
  const struct {
    const char* text;
    std::size_t last;
  } cases[] = {
      {"a\r\nb\r\n", 3}, {"a\r\nb", 3}, {"", 0}, {"\r\n", 0}, {"a\r\n\r\n", 3}, {"abc", 0},
  };
  for (const auto& c : cases) {
    document(c.text, 1);
    form->MoveEndMItem->trigger();
    EXPECT_EQ(selection(), std::make_pair(c.last, std::size_t{0})) << c.text;
    form->MoveTopMItem->trigger();
    EXPECT_EQ(editor()->selStart(), 0u);
  }
}

TEST_F(EditingCommands, TheDateReplacesTheSelectionAsOneUndoStep) {
  form->settings().DFormat = sj("yy\"年\"m\"月\"d\"日\"");
  // Three double-byte characters take six bytes, so the question mark selected here is at 6.
  document(sj("今日は?です"), 6, 1);
  const support::DateTime before = support::localNow();
  form->InsDateMItem->trigger();
  const support::DateTime after = support::localNow();
  const std::string pattern = form->settings().DFormat;
  std::string expected;
  // Midnight may pass while the command runs, so the date taken before it and the one taken after
  // it are both accepted. If neither fits, the failure shows the later one.
  for (const support::DateTime& when : {before, after}) {
    expected = sj("今日は") + support::formatDate(pattern, when) + sj("です");
    if (text() == expected) break;
  }
  EXPECT_EQ(text(), expected);
  // The four bytes after the caret are the two kana that follow the date.
  EXPECT_EQ(editor()->selStart(), expected.size() - 4) << "caret after the date";
  form->Undobtn->click();
  EXPECT_EQ(text(), sj("今日は?です"));
}

TEST_F(EditingCommands, RedrawKeepsCaretModifiedStateAndUndo) {
  // Turns on the colouring that the style comparison at the end of the loop depends on.
  form->settings().EmphChk = true;
  // Runs with both states, so a redraw that sets the modified flag and one that clears it would
  // each be caught.
  for (bool modified : {false, true}) {
    editor::THtmlREdit* e = document("");
    e->replaceSelection("<B>x</B>\r\n");
    // The insertion is recorded by hand, as replaceSelection() alone leaves nothing to undo; the
    // Undo() below then shows that the redraw kept the record.
    e->RecordInsertion(0, "<B>x</B>\r\n");
    e->setModified(modified);
    form->Savebtm->setEnabled(modified);
    e->setSelStart(4);
    form->RefreshMenu->trigger();
    EXPECT_EQ(e->selStart(), 4u);
    EXPECT_EQ(e->modified(), modified);
    EXPECT_EQ(form->Savebtm->isEnabled(), modified) << "no change notified";
    EXPECT_EQ(text(), "<B>x</B>\r\n");
    // Position 1 is inside the tag and position 3 is the text between the tags, so they must
    // differ in style.
    EXPECT_NE(e->model().styleAt(1), e->model().styleAt(3)) << "coloured again";
    e->Undo();
    EXPECT_EQ(text(), "");
  }
}

// ---- Printing -------------------------------------------------------------------------

class Printing : public EditingCommands {
 protected:
  std::string pdf = platform::programFolder() + "out.pdf";
  void printTo(int copies) {
    // The queued function runs later, when the print command asks for its dialog, and stands for a
    // user who accepts it. Copies is captured by value because the function is kept by the modal
    // after this call has set it up.
    modal->printAnswers.push_back([this, copies](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(pdf));
      printer.setCopyCount(copies);
      return true;
    });
    form->Print1->trigger();
  }
  // The text of the PDF, page by page.
  std::vector<std::string> pages() {
    std::string out = platform::programFolder() + "out.txt";
    // Needs the pdftotext tool on the path. With -layout it keeps the columns by padding with
    // blanks, which lines() then reduces.
    std::string command = "pdftotext -enc UTF-8 -layout '" + pdf + "' '" + out + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::string all = qmtest::readFile(out);
    std::vector<std::string> result;
    std::size_t from = 0, ff;
    // pdftotext ends every page with a form feed, so the number of form feeds is the number of
    // pages, and what follows the last one is not a page.
    while ((ff = all.find('\f', from)) != std::string::npos) {
      result.push_back(all.substr(from, ff - from));
      from = ff + 1;
    }
    return result;
  }
  // The lines of a page that hold text, each run of blanks as one space.
  static std::vector<std::string> lines(const std::string& page) {
    std::vector<std::string> out;
    std::string line;
    // The added line break flushes a last line that has none of its own. Working bytewise is fine
    // here, as in UTF-8 neither a blank nor a line break occurs inside a longer character. For
    // example, "  a   b " becomes "a b".
    for (char c : page + "\n") {
      if (c == '\n') {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (!line.empty()) out.push_back(line);
        line.clear();
      } else if (c != ' ' || (!line.empty() && line.back() != ' ')) {
        line.push_back(c);
      }
    }
    return out;
  }
};

TEST_F(Printing, TheTextGoesOutLineForLineInTheEditorsFont) {
  document(sj("<HTML>\r\n<TITLE>日本語のページ</TITLE>\r\n半角ｶﾀｶﾅ\tと全角\r\n</HTML>\r\n"));
  printTo(1);
  ASSERT_EQ(modal->printDialogs, 1);
  std::vector<std::string> p = pages();
  ASSERT_EQ(p.size(), 1u);
  // Expected values are plain UTF-8, as the PDF text is extracted in that encoding, and the
  // printed tab comes back as blanks, reduced to one.
  EXPECT_EQ(lines(p[0]), (std::vector<std::string>{"<HTML>", "<TITLE>日本語のページ</TITLE>",
                                                   "半角ｶﾀｶﾅ と全角", "</HTML>"}));
}

TEST_F(Printing, ALongDocumentTakesSeveralPagesAndEachCopyAllOfThem) {
  std::string text;
  for (int i = 1; i <= 150; ++i) text += sj("行") + std::to_string(i) + "\r\n";
  document(text);
  printTo(2);
  std::vector<std::string> p = pages();
  // At least two pages for each of the two copies; with fewer, the order of pages within a copy
  // would not be tested.
  ASSERT_GE(p.size(), 4u);
  ASSERT_EQ(p.size() % 2, 0u);
  std::vector<std::string> all;
  for (std::size_t i = 0; i < p.size() / 2; ++i)
    for (const std::string& l : lines(p[i])) all.push_back(l);
  ASSERT_EQ(all.size(), 150u);
  for (int i = 0; i < 150; ++i) EXPECT_EQ(all[i], "行" + std::to_string(i + 1));
  // The second half must repeat the first page by page, so copies come out collated: 1, 2, 1, 2
  // and not 1, 1, 2, 2.
  for (std::size_t i = 0; i < p.size() / 2; ++i) EXPECT_EQ(p[i], p[i + p.size() / 2]) << "page " << i;

  // Cancelled: nothing is printed.
  std::filesystem::remove(pdf);
  // No print answer is queued this time, which the scripted modal treats as a cancelled dialog.
  // The file of the first run had to go beforehand, or its existence would say nothing.
  form->Print1->trigger();
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

// ---- Keys -----------------------------------------------------------------------------

TEST_F(EditingCommands, TheShippedEditingKeysRunTheCommandsAndLeaveTheRowEditorItsOwn) {
  qmtest::writeFile(platform::programFolder() + "Default.key",
                    qmtest::readFile(QM_SOURCE_DIR "/assets/Default.key"));
  // The form was built before the key file was written, so the shortcuts have to be loaded again.
  form->RebuildMenu(MenuKind::ShortCut);
  editor::THtmlREdit* e = document("ab ab");
  press(e, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  EXPECT_EQ(text(), "xab ab");
  press(e, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(text(), "ab ab");
  EXPECT_FALSE(form->Undobtn->isEnabled()) << "undone through the command";
  EXPECT_TRUE(form->Redobtn->isEnabled());
  press(e, Qt::Key_F, Qt::ControlModifier);
  TFindDialog* d = form->FindDialog1();
  EXPECT_TRUE(d->isVisible());
  setUp(d, "ab");
  d->hide();
  // The dialog may have taken the activation, and menu shortcuts only work while their window is
  // active; the event loop then has to run for the change to take effect.
  form->activateWindow();
  QApplication::processEvents();
  // No find button has been clicked in this test: the text in the dialog is enough for find next.
  press(e, Qt::Key_F3, Qt::NoModifier);
  EXPECT_EQ(selection(), std::make_pair(std::size_t{3}, std::size_t{2}));
  press(e, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(selection(), std::make_pair(std::size_t{0}, std::size_t{5}));

  QComboBox* row = rowEditor();
  const std::string doc = text();
  row->lineEdit()->setText(QStringLiteral("right"));
  row->lineEdit()->setCursorPosition(5);
  press(row, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(row->lineEdit()->selectedText(), QStringLiteral("right")) << "the row editor's select all";
  EXPECT_EQ(editor()->selLength(), 0u);
  press(row, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("right"));
  // Moving the cursor drops the selection, so the paste appends and gives "rightright"; otherwise
  // it would replace the selected word and the text would look unchanged.
  row->lineEdit()->setCursorPosition(5);
  press(row, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(row->lineEdit()->text(), QStringLiteral("rightright"));
  // setText() clears a line edit's undo history, so the paste is the only step this can take back.
  press(row, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(row->lineEdit()->text(), QStringLiteral("right")) << "the row editor's own undo";
  EXPECT_EQ(text(), doc);
}

}  // namespace
