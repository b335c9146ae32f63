// The palette built from a tag set, and the insertion of a tag into an editor.
#include "tags/qt/tag_palette.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QColorSpace>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "editor/qt/html_redit.h"
#include "platform/paths.h"
#include "platform/qt/sjis_qt.h"
#include "platform/sjis_codec.h"
#include "support_files/files.h"
#include "tags/bare_name.h"
#include "tags/tag_insertion.h"

using namespace tags;
using platform::sj;
namespace fs = std::filesystem;

namespace {

std::string home() { return platform::programFolder(); }
// The parts are joined by plain concatenation, so programFolder() has to end in a separator of its
// own.
std::string imageFolder() { return home() + "Image/"; }

// Name and format are converted to Shift_JIS, while the picture's name is taken as it stands. The
// hint is derived from the name, so the tag H3 expects H3の説明 as its tooltip. Kind and attributes
// keep the defaults of TTag.
TTag tagOf(const char* name, const char* format, const char* image, std::int32_t show = tsShown) {
  TTag tag;
  tag.Name = sj(name);
  tag.Format = sj(format);
  tag.Image = image;
  tag.Hint = sj(name) + sj("の説明");
  tag.Show = show;
  return tag;
}

// Fills the slot at PageCount and raises the count, then does the same for each tag. No limit is
// checked here, so a test has to stay within the room of the set.
void addPage(TTagSet& set, const char* name, std::initializer_list<TTag> tags) {
  TPage& page = set.TagPages[set.PageCount++];
  page.Name = sj(name);
  for (const TTag& tag : tags) page.Tags[page.Count++] = tag;
}

// The format argument decides the bytes and the name only where they go, which lets a test put a
// BMP under a .png name. A failed ASSERT leaves this helper but not the calling test.
void drawPicture(const std::string& name, const char* format = "PNG") {
  fs::create_directories(platform::toOsPath(imageFolder()));
  QImage image(20, 20, QImage::Format_RGB32);
  image.fill(Qt::blue);
  ASSERT_TRUE(image.save(QString::fromStdString(platform::toOsPath(imageFolder() + name)), format));
}

// The colours of every pixel, whatever the image says of its colour space.
std::vector<QRgb> pixelsOf(const QImage& image) {
  // One common format makes pictures of different depths comparable. The pixels then go in row by
  // row, so position counts too: 20 by 20 gives 400 values.
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  std::vector<QRgb> pixels;
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x) pixels.push_back(argb.pixel(x, y));
  return pixels;
}

QByteArray pngFile(const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

// A PNG file's bytes with a gAMA chunk (gamma 1.0, linear light) after the header.
QByteArray withLinearGamma(const QImage& image) {
  QByteArray png = pngFile(image);
  // A gAMA chunk holds the gamma times 100000 as four big-endian bytes: 000186a0 is 100000, hence
  // 1.0. Type and data are kept together because the checksum covers both.
  const QByteArray body = QByteArray("gAMA") + QByteArray::fromHex("000186a0");
  quint32 crc = 0xFFFFFFFF;
  for (char c : body) {
    crc ^= static_cast<unsigned char>(c);
    // CRC-32 bit by bit, lowest bit first. The term 0 - (crc & 1) is all ones when the low bit is
    // set and zero otherwise, so the polynomial is applied only for a set bit.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  crc = ~crc;
  // The length field counts the data alone, 4 bytes, without the type or the checksum.
  QByteArray chunk = QByteArray::fromHex("00000004") + body;
  // The cast keeps the low byte of each shift, so the checksum is written highest byte first, as
  // PNG wants its integers.
  for (int shift : {24, 16, 8, 0}) chunk.append(static_cast<char>(crc >> shift));
  // The signature has 8 bytes and IHDR 4 for its length, 4 for its type, 13 of data and 4 of
  // checksum, so the chunk goes in at 33. A gamma chunk has to precede the palette and the image
  // data.
  return png.insert(8 + 25, chunk);  // the signature and the IHDR chunk come first
}

// Looks at direct children only, in the order they were added to the page, so an index here
// follows the order of the shown tags and not their index in the page.
std::vector<QToolButton*> buttonsOf(QTabWidget& palette, int page) {
  QList<QToolButton*> found = palette.widget(page)->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
  return {found.begin(), found.end()};
}

QString accessible(QObject* o, QAccessible::Text t) {
  return QAccessible::queryAccessibleInterface(o)->text(t);
}

// Gives up after two seconds without failing anything, so the caller has to check the condition
// afterwards. An already true condition returns before any event is processed.
void waitFor(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Tests fill the set, build the palette from it and look at the widget. Each test starts with an
// empty set and an empty palette, and clicked gathers the object names of pressed buttons in
// order.
class Palette : public ::testing::Test {
 protected:
  std::unique_ptr<TTagSet> set = std::make_unique<TTagSet>();
  QTabWidget palette;
  std::vector<std::string> clicked;

  // Returns the refusals of the build. The callback gets the new button and connects it.
  std::vector<std::string> build() {
    return BuildTagPalette(palette, *set, imageFolder(), [this](QObject* o) {
      auto* button = qobject_cast<QToolButton*>(o);
      // The button is the context of its own connection, so the connection ends with it when the
      // palette is rebuilt. The name is read at the click, whenever it was given to the button.
      QObject::connect(button, &QToolButton::clicked, button,
                       [this, button] { clicked.push_back(button->objectName().toStdString()); });
    });
  }
};

// The name of a button is made from its page and its tag's index in that page, hidden tags
// counted, while its place counts shown tags only. H3 has index 2 and is therefore T0002, but as
// the second button it stands at x = 1 + 25 = 26.
TEST_F(Palette, APageForEachPageAndAButtonForEachShownTag) {
  drawPicture("h1.png");
  addPage(*set, "見出し",
          {tagOf("H1", "<H1>|</H1>", "h1.png"), tagOf("H2", "<H2></H2>", "h1.png", tsHidden),
           tagOf("H3", "<H3></H3>", "missing.png"), tagOf("H4", "<H4></H4>", "")});
  addPage(*set, "隠し", {tagOf("A", "<A>", "h1.png", tsHidden), tagOf("B", "<B>", "", tsHidden)});
  // A file that does not exist is no refusal: H3 names missing.png and the list is still empty.
  EXPECT_TRUE(build().empty());

  ASSERT_EQ(palette.count(), 2);
  EXPECT_EQ(palette.tabText(0), QString::fromUtf8("見出し"));
  EXPECT_EQ(palette.tabText(1), QString::fromUtf8("隠し"));
  std::vector<QToolButton*> buttons = buttonsOf(palette, 0);
  ASSERT_EQ(buttons.size(), 3u);
  const char* names[] = {"T0000", "T0002", "T0003"};  // the hidden H2 leaves no gap
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(names[n]);
    EXPECT_EQ(buttons[n]->objectName().toStdString(), names[n]);
    EXPECT_EQ(buttons[n]->geometry(), QRect(1 + 25 * n, 0, 25, 25));
  }
  EXPECT_FALSE(buttons[0]->icon().isNull()) << "its picture";
  // The middle pixel of the 20 by 20 picture tells that the file's own colour arrived, not just
  // some icon.
  EXPECT_EQ(buttons[0]->icon().pixmap(20, 20).toImage().pixelColor(10, 10), QColor(Qt::blue));
  EXPECT_TRUE(buttons[1]->icon().isNull()) << "a missing picture leaves none";
  EXPECT_TRUE(buttons[2]->icon().isNull());
  EXPECT_EQ(buttons[1]->toolTip(), QString::fromUtf8("H3の説明"));
  EXPECT_EQ(accessible(buttons[1], QAccessible::Name), QStringLiteral("H3"));
  EXPECT_EQ(accessible(buttons[1], QAccessible::Description), QString::fromUtf8("H3の説明"));
  EXPECT_TRUE(buttonsOf(palette, 1).empty()) << "a page of hidden tags is an empty page";

  buttons[2]->click();
  EXPECT_EQ(clicked, std::vector<std::string>{"T0003"});

  // Rebuilding takes the old pages and their buttons away.
  set = std::make_unique<TTagSet>();
  // The new set has no pages, so a build that merely added to the palette would leave two tabs
  // here.
  build();
  EXPECT_EQ(palette.count(), 0);
  // No events have run since the rebuild, so this asks that the old buttons have left the palette
  // at once, whether or not they are deleted yet.
  EXPECT_TRUE(palette.findChildren<QToolButton*>(QStringLiteral("T0000")).isEmpty());
}

TEST_F(Palette, PicturesAreReadWhateverTheirFormatAndWhateverTheirNameSays) {
  drawPicture("png.png");
  drawPicture("upper.PNG");
  drawPicture("bitmap.bmp", "BMP");
  drawPicture("misnamed.png", "BMP");
  fs::create_directories(platform::toOsPath(imageFolder()));
  // Begins like a PNG signature and then breaks off, so the file can be opened but not decoded.
  // The stream is a temporary and is closed at the end of the statement, before the palette reads
  // the file.
  std::ofstream(platform::toOsPath(imageFolder() + "broken.png"), std::ios::binary) << "\x89PNG no more";
  const struct {
    const char* image;
    bool shown;
  } cases[] = {{"png.png", true},      {"upper.PNG", true},   {"bitmap.bmp", true},
               {"misnamed.png", true}, {"broken.png", false}, {"missing.png", false}};
  TPage& page = set->TagPages[set->PageCount++];
  // Every tag is shown, so button i belongs to case i in the loop below.
  for (const auto& c : cases) page.Tags[page.Count++] = tagOf(c.image, "<X>", c.image);
  build();
  std::vector<QToolButton*> buttons = buttonsOf(palette, 0);
  // The loop indexes the buttons by case, so a wrong count has to stop the test here.
  ASSERT_EQ(buttons.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].image);
    const QIcon icon = buttons[i]->icon();
    EXPECT_EQ(icon.isNull(), !cases[i].shown);
    if (cases[i].shown) {
      EXPECT_EQ(icon.pixmap(20, 20).toImage().pixelColor(10, 10), QColor(Qt::blue));
    }
  }
}

TEST_F(Palette, APngPictureShowsThePixelsThatQtReadsFromItWhateverItsKind) {
  // Every pixel different, some of them partly transparent.
  QImage drawn(20, 20, QImage::Format_ARGB32);
  // Red follows x and green follows y, so no two pixels agree. The values stay in range: at 19 red
  // and green reach 228, blue falls to 105 and alpha to 141, while the top row is opaque.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) drawn.setPixelColor(x, y, QColor(12 * x, 12 * y, 200 - 5 * x, 255 - 6 * y));
  QImage profiled = drawn;
  // This only labels the copy and converts no pixel, so the two files hold the same values and
  // differ in the profile that goes with them.
  profiled.setColorSpace(QColorSpace::SRgbLinear);
  const struct {
    const char* image;
    QByteArray content;
  } cases[] = {
      {"rgba.png", pngFile(drawn)},
      {"rgb.png", pngFile(drawn.convertToFormat(QImage::Format_RGB32))},
      {"palette.png", pngFile(drawn.convertToFormat(QImage::Format_Indexed8))},
      {"grey.png", pngFile(drawn.convertToFormat(QImage::Format_Grayscale8))},
      {"deep.png", pngFile(drawn.convertToFormat(QImage::Format_RGBA64))},
      {"profile.png", pngFile(profiled)},
      {"gamma.png", withLinearGamma(drawn)},
  };
  fs::create_directories(platform::toOsPath(imageFolder()));
  TPage& page = set->TagPages[set->PageCount++];
  for (const auto& c : cases) {
    // Written as binary and closed at the end of the statement, so the whole file is on disk
    // before the build.
    std::ofstream(platform::toOsPath(imageFolder() + c.image), std::ios::binary)
        << c.content.toStdString();
    page.Tags[page.Count++] = tagOf(c.image, "<X>", c.image);
  }
  build();
  std::vector<QToolButton*> buttons = buttonsOf(palette, 0);
  ASSERT_EQ(buttons.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].image);
    // The expected picture is read as a pixmap because the icon also hands out a pixmap: what that
    // form does to partly transparent pixels then touches both sides alike.
    const QPixmap byQt(QString::fromStdString(platform::toOsPath(imageFolder() + cases[i].image)));
    ASSERT_FALSE(byQt.isNull());
    EXPECT_EQ(pixelsOf(buttons[i]->icon().pixmap(20, 20).toImage()), pixelsOf(byQt.toImage()));
  }
}

TEST_F(Palette, PictureNamesThatReachOutsideTheImageFolderAreRefused) {
  drawPicture("ok.png");
  // From the image folder this name leads to the program folder. Since the file really exists, a
  // button without an icon is due to the refused name and not to a failed read.
  drawPicture("../outside.png");  // there, in the program folder, but not to be read
  ASSERT_TRUE(fs::exists(platform::toOsPath(home() + "outside.png")));
  addPage(*set, "P",
          {tagOf("A", "<A>", "../outside.png"), tagOf("B", "<B>", "ok.png"),
           tagOf("C", "<C>", "../outside.png"), tagOf("D", "<D>", "/etc/x.png")});
  std::vector<std::string> refusals = build();
  // Two tags name ../outside.png, yet it is reported once. The refusals come in the order in which
  // the names first appear.
  EXPECT_EQ(refusals, (std::vector<std::string>{BareNameRefusal("../outside.png"),
                                                BareNameRefusal("/etc/x.png")}));
  std::vector<QToolButton*> buttons = buttonsOf(palette, 0);
  // A refused picture costs a button its icon and nothing else, so all four tags keep their
  // buttons and B still gets its picture.
  ASSERT_EQ(buttons.size(), 4u) << "the palette is whole";
  EXPECT_TRUE(buttons[0]->icon().isNull());
  EXPECT_FALSE(buttons[1]->icon().isNull());
  EXPECT_TRUE(buttons[2]->icon().isNull());
}

// Each page with its buttons: name, place, hint and picture.
std::vector<std::string> shapeOf(QTabWidget& palette) {
  // The first page of the staged test reads "基本: T0000@1/Pの説明/picture T0001@26/BRの説明". Only the
  // presence of a picture is noted, so two shapes can agree although their pictures differ.
  std::vector<std::string> shape;
  for (int p = 0; p < palette.count(); ++p) {
    std::string page = palette.tabText(p).toStdString() + ":";
    for (QToolButton* b : buttonsOf(palette, p))
      page += " " + b->objectName().toStdString() + "@" + std::to_string(b->x()) + "/" +
              b->toolTip().toStdString() + (b->icon().isNull() ? "" : "/picture");
    shape.push_back(page);
  }
  return shape;
}

// The palette is first built in one go and its shape kept as the measure. The same widget is then
// filled in stages, so the old pages must also give way to the staged ones.
TEST_F(Palette, AStagedPaletteShowsItsFirstPageAtOnceAndEndsAsOneBuiltWhole) {
  drawPicture("p.png");
  addPage(*set, "基本", {tagOf("P", "<P>", "p.png"), tagOf("BR", "<BR>", "")});
  // The refused name stands on the second page, which is not on show, so the staged build has to
  // check names ahead of building that page to report it at once.
  addPage(*set, "文字", {tagOf("B", "<B>", "../b.png"), tagOf("I", "<I>", "", tsHidden),
                         tagOf("U", "<U>", "p.png")});
  addPage(*set, "空", {});
  std::vector<std::string> refusals = build();
  const std::vector<std::string> whole = shapeOf(palette);
  ASSERT_EQ(whole.size(), 3u);

  StagedTagPalette staged = BuildTagPaletteStaged(palette, *set, imageFolder(), [](QObject*) {});
  EXPECT_EQ(staged.refusals, refusals) << "the refusals of every page, at once";
  std::vector<std::string> first = shapeOf(palette);
  ASSERT_EQ(first.size(), 3u) << "every page is there";
  // Only the first page is compared at this point. What the others hold before hiddenPages() is
  // left open.
  EXPECT_EQ(first[0], whole[0]) << "the page on show is whole";
  // The second stage, called by hand here. After it the palette must not differ from one built
  // whole.
  staged.hiddenPages();
  EXPECT_EQ(shapeOf(palette), whole);
}

TEST_F(Palette, ThePageOnShowOfAStagedPaletteGivesEachButtonItsOwnPicture) {
  // Pictures of different colours between tags that leave no button or no picture, so
  // that a picture given to the wrong button shows.
  fs::create_directories(platform::toOsPath(imageFolder()));
  const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
  const char* files[] = {"red.png", "green.png", "blue.bmp", "yellow.PNG"};
  for (int i = 0; i < 4; ++i) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(colours[i]);
    ASSERT_TRUE(image.save(QString::fromStdString(platform::toOsPath(imageFolder() + files[i]))));
  }
  // H is hidden but names the same file as C, and B, D and E have buttons without pictures.
  // Counting pictures by tag, by button or by file would each give a different order.
  addPage(*set, "基本",
          {tagOf("A", "<A>", "red.png"), tagOf("H", "<H>", "green.png", tsHidden),
           tagOf("B", "<B>", ""), tagOf("C", "<C>", "green.png"), tagOf("D", "<D>", "../red.png"),
           tagOf("E", "<E>", "missing.png"), tagOf("F", "<F>", "blue.bmp"),
           tagOf("G", "<G>", "yellow.PNG")});
  // hiddenPages() is not called, so the pictures checked below come from the first stage alone.
  BuildTagPaletteStaged(palette, *set, imageFolder(), [](QObject*) {});
  std::vector<QToolButton*> buttons = buttonsOf(palette, 0);
  ASSERT_EQ(buttons.size(), 7u);
  // One entry for each button in order: A, B, C, D, E, F, G. H has none, and nullopt stands for a
  // button without an icon.
  const std::optional<QColor> expected[] = {Qt::red,      std::nullopt, Qt::green, std::nullopt,
                                            std::nullopt, Qt::blue,     Qt::yellow};
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(buttons[i]->objectName().toStdString());
    const QIcon icon = buttons[i]->icon();
    ASSERT_EQ(icon.isNull(), !expected[i]);
    if (expected[i]) EXPECT_EQ(icon.pixmap(20, 20).toImage().pixelColor(10, 10), *expected[i]);
  }
}

TEST_F(Palette, TheHiddenPagesOfAnOlderPaletteAreNotBuilt) {
  addPage(*set, "一", {tagOf("A", "<A>", "")});
  addPage(*set, "二", {tagOf("B", "<B>", "")});
  StagedTagPalette staged = BuildTagPaletteStaged(palette, *set, imageFolder(), [](QObject*) {});
  // A QPointer turns null when its widget is deleted, which lets the test tell a page that was
  // only taken away from one that is gone.
  QPointer<QWidget> oldSecond = palette.widget(1);
  build();
  const std::vector<std::string> rebuilt = shapeOf(palette);
  // This second stage belongs to pages that build() has since replaced. It must add buttons
  // neither to the old page nor to the new palette.
  staged.hiddenPages();  // the old page taken away, not yet deleted
  ASSERT_TRUE(oldSecond);
  EXPECT_TRUE(oldSecond->findChildren<QToolButton*>().isEmpty());
  EXPECT_EQ(shapeOf(palette), rebuilt);
  // No event loop runs in the test, so the pending deletion is carried out by hand.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(oldSecond);
  // The old widget no longer exists, so the stage has to notice that instead of using a kept
  // pointer to it.
  staged.hiddenPages();  // and once it is gone
  EXPECT_EQ(shapeOf(palette), rebuilt);
}

TEST_F(Palette, AScreenReaderReadsThePagesAndPressesTheButtons) {
  addPage(*set, "基本", {tagOf("段落", "<P>", "")});
  addPage(*set, "文字", {tagOf("太字", "<B></B>", ""), tagOf("斜体", "<I></I>", "")});
  build();
  palette.resize(552, 53);
  // Without this the buttons would not count as visible, since a widget is visible only when its
  // parents are shown.
  palette.show();
  QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(palette.tabBar());
  std::vector<QAccessibleInterface*> tabs;
  // A tab bar can have other accessible children, such as its scroll buttons, so the tabs are
  // picked by role and not by index.
  for (int i = 0; i < bar->childCount(); ++i)
    if (bar->child(i)->role() == QAccessible::PageTab) tabs.push_back(bar->child(i));
  ASSERT_EQ(tabs.size(), 2u);
  EXPECT_EQ(tabs[0]->text(QAccessible::Name), QString::fromUtf8("基本"));
  EXPECT_EQ(tabs[1]->text(QAccessible::Name), QString::fromUtf8("文字"));
  // The second page chosen as a screen reader chooses it, then its second button pressed.
  tabs[1]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(palette.currentIndex(), 1);
  QToolButton* italic = buttonsOf(palette, 1)[1];
  // Visible only if the press above really brought the second page to the front.
  ASSERT_TRUE(italic->isVisible());
  QAccessibleInterface* button = QAccessible::queryAccessibleInterface(italic);
  EXPECT_EQ(button->text(QAccessible::Name), QString::fromUtf8("斜体"));
  button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  // The press can lead to clicked() later, from the event loop, so events are processed until the
  // name arrives.
  waitFor([this] { return !clicked.empty(); });
  EXPECT_EQ(clicked, std::vector<std::string>{"T0101"});
}

// ---- Insertion -----------------------------------------------------------------------

int beeps = 0;
// The hook is a plain function and has no fixture to write to, so the count is global and SetUp
// sets it back to zero.
void countBeep() { ++beeps; }

// Each test inserts into a fresh editor holding ten double-byte characters, 20 bytes. The beep
// hook belongs to the class and not to one editor, so the old one is kept and put back for
// whatever runs later.
class Insertion : public ::testing::Test {
 protected:
  editor::THtmlREdit e;
  richedit::RichEdit::BeepHook oldBeep = nullptr;
  void SetUp() override {
    beeps = 0;
    oldBeep = richedit::RichEdit::setBeepHook(&countBeep);
    e.SetColoredText(sj("日本語のテキストです"));
  }
  void TearDown() override { richedit::RichEdit::setBeepHook(oldBeep); }
  // A copy, so that a text taken before an insertion can be compared after the editor has changed.
  std::string text() const { return std::string(e.text()); }
};

// Positions are in bytes: 日本 puts the selection at 4, and 語の makes it 4 long. The bar becomes CR
// LF, so 3 + 2 + 4 = 9 bytes go in, and the caret lands 5 bytes after the start, behind the tag
// and its line break.
TEST_F(Insertion, OverASelectionBothTextsAreRecordedAndUndoGivesBackTheExactText) {
  const std::string before = text();
  const std::size_t s = sj("日本").size();
  e.select(s, sj("語の").size());
  InsertTag(tagOf("太字", "<B>|</B>", ""), e, true, csInsideElement);
  const std::string after = sj("日本<B>\r\n</B>テキストです");
  EXPECT_EQ(text(), after);
  EXPECT_EQ(e.selStart(), s + 5) << "at the start of the second line";
  EXPECT_EQ(e.selLength(), 0u);

  // What was selected, then what went in, both at the selection's start.
  const editor::UndoBuffer& undo = e.undoBuffer();
  editor::TUndoRecord inserted = undo.recordEndingAt(undo.cursor());
  EXPECT_EQ(inserted, (editor::TUndoRecord{editor::ukInserted, int(s), 9, "<B>\r\n</B>"}));
  // A record takes its text plus kFrameBytes, and records are read from their ends, so stepping
  // back over the newest one gives the end of the one before it.
  std::size_t replacedEnd = undo.cursor() - editor::UndoBuffer::kFrameBytes - inserted.Text.size();
  EXPECT_EQ(undo.recordEndingAt(replacedEnd),
            (editor::TUndoRecord{editor::ukReplaced, int(s), 4, sj("語の")}));
  // The older record has 4 bytes of text. If it ends at exactly its own size, it starts at 0 and
  // no third record lies below it.
  EXPECT_EQ(replacedEnd, editor::UndoBuffer::kFrameBytes + 4) << "and nothing else";

  // The two records are one step of the user's: undone together, redone together.
  e.Undo();
  // A single Undo has to take back both records. If they were separate steps, the text would now
  // lack the selected characters.
  EXPECT_EQ(text(), before);
  EXPECT_EQ(e.UndoState(), editor::TUndoState::NothingToUndo) << "nothing more to undo";
  e.Redo();
  EXPECT_EQ(text(), after);
  e.Undo();
  EXPECT_EQ(text(), before);
  EXPECT_EQ(beeps, 0);
}

TEST_F(Insertion, TheCaretIsPlacedFromTheStartOfTheInsertion) {
  const std::size_t s = sj("日本語").size();
  e.setSelStart(s);
  InsertTag(tagOf("リンク", "<A HREF=\"\"></A>", ""), e, false, csInsideTag);
  // Two bytes on is just behind "<A", where an attribute can be typed. The earlier text adds only
  // its own 6 bytes.
  EXPECT_EQ(e.selStart(), s + 2);
  e.setSelStart(0);
  InsertTag(tagOf("改行", "<BR>", ""), e, false, csAfterText);
  EXPECT_EQ(e.selStart(), 4u);
  EXPECT_EQ(text(), sj("<BR>日本語<A HREF=\"\"></A>のテキストです"));
}

TEST_F(Insertion, TextBeyondTheMaximumLengthIsNotInserted) {
  // Leaves room for 6 bytes, one fewer than the 7 of "<B></B>". The tag is refused whole and not
  // cut to fit.
  e.setMaxLength(e.textLength() + 6);
  e.setSelStart(0);
  InsertTag(tagOf("太字", "<B></B>", ""), e, true, csAfterText);
  EXPECT_EQ(text(), sj("日本語のテキストです"));
  // None is the state before anything was recorded, unlike NothingToUndo, which follows a step
  // that was undone.
  EXPECT_EQ(e.UndoState(), editor::TUndoState::None) << "nothing recorded";
  EXPECT_EQ(beeps, 1);
  // The selected character gives back 2 bytes, so the 7 bytes of the tag need only 5 of the 6 that
  // are left.
  e.select(0, 2);  // what replaces a selection has its room
  InsertTag(tagOf("太字", "<B></B>", ""), e, true, csAfterText);
  EXPECT_EQ(text(), sj("<B></B>本語のテキストです"));
}

}  // namespace
