#include "tags/qt/tag_palette.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <QSysInfo>
#include <QTabWidget>
#include <QToolButton>

#include <png.h>

#include <algorithm>
#include <future>
#include <optional>

#include "editor/qt/html_redit.h"
#include "platform/paths.h"
#include "platform/qt/sjis_qt.h"
#include "tags/bare_name.h"
#include "tags/live_tag_set.h"
#include "tags/tag_insertion.h"

namespace tags {

namespace {

constexpr int kButtonSize = 25;

bool shown(const TTag& tag) { return tag.Show != tsHidden; }

// Pages and tags within their slots, however the counts stand.
int pageCount(const TTagSet& set) { return std::clamp<int>(set.PageCount, 0, kMaxPages); }
int tagCount(const TPage& page) { return std::clamp<int>(page.Count, 0, kMaxTags); }

// Qt's limit for a picture it reads; a larger one is left to Qt, which refuses it.
constexpr qint64 kMaxPictureBytes = 256LL << 20;

// Whether a PNG gives its gamma, which libpng would convert the pixels from, where Qt
// draws them as they are.
bool hasGamma(const QByteArray& data) {
  for (qsizetype at = 8; at + 8 <= data.size();) {
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData() + at);
    const quint32 length = quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
    const QByteArray type = data.mid(at + 4, 4);
    if (type == "IDAT") return false;
    if (type == "gAMA") return true;
    at += 12 + qsizetype(length);
  }
  return false;
}

// A PNG file decoded by libpng itself: Qt's reader first asks every image plug-in about
// the file, which costs more than the pictures of a page. Null when the file is no PNG
// or one that Qt would draw otherwise.
QImage readPng(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = file.readAll();
  if (hasGamma(data)) return {};
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data.constData(), static_cast<size_t>(data.size())))
    return {};
  QImage image;
  // libpng takes 16-bit samples for linear light and would brighten them on the way to
  // sRGB; Qt only narrows them.
  const bool deep = png.format & PNG_FORMAT_FLAG_LINEAR;
  if (!deep && qint64(png.width) * png.height * 4 <= kMaxPictureBytes)
    image = QImage(static_cast<int>(png.width), static_cast<int>(png.height), QImage::Format_ARGB32);
  if (image.isNull()) {
    png_image_free(&png);
    return {};
  }
  // An ARGB32 pixel is one 32-bit word: B, G, R, A in memory on a little-endian machine.
  png.format = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  const bool read = png_image_finish_read(&png, nullptr, image.bits(),
                                          static_cast<png_int_32>(image.bytesPerLine()), nullptr);
  png_image_free(&png);
  return read ? image : QImage();
}

// The pictures of the page on show, decoded on a thread of their own while the window is
// being built, so that its first frame finds them ready.
using PicturesAhead = std::shared_future<std::vector<QImage>>;

QImage readPicture(const QString& path) {
  return path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) ? readPng(path) : QImage();
}

PicturesAhead readAhead(std::vector<QString> paths) {
  return std::async(std::launch::async, [paths = std::move(paths)] {
    std::vector<QImage> images;
    images.reserve(paths.size());
    for (const QString& path : paths) images.push_back(readPicture(path));
    return images;
  }).share();
}

// A palette picture read from its file when it is first drawn or asked about, so that
// start-up reads only the pictures of the page on show. Pictures larger than the button
// are drawn smaller.
class PictureEngine : public QIconEngine {
 public:
  explicit PictureEngine(QString path, PicturesAhead ahead = {}, std::size_t index = 0)
      : path_(std::move(path)), ahead_(std::move(ahead)), index_(index) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    QPixmap pm = pixmap(rect.size(), mode, state);
    QSize size = pm.deviceIndependentSize().toSize();
    painter->drawPixmap(QRect(rect.center() - QPoint(size.width(), size.height()) / 2, size), pm);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
    QPixmap pm = loaded();
    if (pm.isNull()) return pm;
    if (pm.width() > size.width() || pm.height() > size.height())
      pm = pm.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (mode == QIcon::Disabled) {
      QStyleOption option;
      pm = QApplication::style()->generatedIconPixmap(mode, pm, &option);
    }
    return pm;
  }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    return loaded().size().boundedTo(size);
  }
  bool isNull() override { return loaded().isNull(); }
  QString key() const override { return QStringLiteral("TagPicture"); }
  QIconEngine* clone() const override { return new PictureEngine(*this); }

 private:
  const QPixmap& loaded() {
    if (!tried_) {
      tried_ = true;
      QImage image = ahead_.valid() ? ahead_.get()[index_] : readPicture(path_);
      ahead_ = {};
      if (!image.isNull()) pixmap_ = QPixmap::fromImage(std::move(image));
      // Anything but a PNG, or a file that only calls itself PNG, takes Qt's usual way.
      if (pixmap_.isNull()) pixmap_.load(path_);
    }
    return pixmap_;
  }

  QString path_;
  PicturesAhead ahead_;
  std::size_t index_;
  bool tried_ = false;
  QPixmap pixmap_;
};

// The file of a picture name, or none: for no name, a name that is refused.
QString picturePath(const std::string& imageFolder, const std::string& image) {
  if (image.empty() || !BareNameRefusal(image).empty()) return {};
  // A missing file is found when the picture is first wanted, and leaves the icon null.
  return QFile::decodeName(QByteArray::fromStdString(platform::toOsPath(imageFolder + image)));
}

// The refusal of every picture name of a shown tag that is not a bare name, once each.
std::vector<std::string> pictureRefusals(const TTagSet& set) {
  std::vector<std::string> refusals;
  for (int p = 0; p < pageCount(set); ++p) {
    const TPage& page = set.TagPages[p];
    for (int t = 0; t < tagCount(page); ++t) {
      const TTag& tag = page.Tags[t];
      if (!shown(tag) || tag.Image.empty()) continue;
      std::string refusal = BareNameRefusal(tag.Image);
      if (!refusal.empty() && std::find(refusals.begin(), refusals.end(), refusal) == refusals.end())
        refusals.push_back(std::move(refusal));
    }
  }
  return refusals;
}

// A page goes once the event that may have come from one of its buttons is over.
void removePages(QTabWidget& TagbtnPg) {
  while (TagbtnPg.count() > 0) {
    QWidget* sheet = TagbtnPg.widget(0);
    TagbtnPg.removeTab(0);
    sheet->hide();
    sheet->setParent(nullptr);
    sheet->deleteLater();
  }
}

QWidget* addPage(QTabWidget& TagbtnPg, const TTagSet& set, int p) {
  auto* sheet = new QWidget;
  sheet->setObjectName(QStringLiteral("TagSheet%1").arg(p));
  sheet->setAccessibleName(platform::toQString(set.TagPages[p].Name));
  // The caption comes with the others in nameTabs.
  TagbtnPg.addTab(sheet, QString());
  return sheet;
}

// Each tab inserted lays out the whole bar again, measuring every caption there; without
// captions yet that is cheap, and each caption is measured once as it is set.
void nameTabs(QTabWidget& TagbtnPg, const TTagSet& set) {
  for (int p = 0; p < TagbtnPg.count(); ++p)
    TagbtnPg.setTabText(p, platform::toQString(set.TagPages[p].Name));
}

// With `ahead` the page is on show at once, and its pictures are read meanwhile.
void addButtons(QWidget& sheet, const TTagSet& set, int p, const std::string& imageFolder,
                const BindControl& bindButton, bool ahead = false) {
  const TPage& page = set.TagPages[p];
  std::vector<int> tags;  // the shown ones, in the order of their buttons
  std::vector<QString> paths;
  for (int t = 0; t < tagCount(page); ++t) {
    if (!shown(page.Tags[t])) continue;
    tags.push_back(t);
    paths.push_back(picturePath(imageFolder, page.Tags[t].Image));
  }
  const PicturesAhead pictures = ahead && !paths.empty() ? readAhead(paths) : PicturesAhead();
  for (std::size_t placed = 0; placed < tags.size(); ++placed) {
    const int t = tags[placed];
    const TTag& tag = page.Tags[t];
    auto* button = new QToolButton(&sheet);
    button->setObjectName(QString::fromStdString(PaletteButtonName(p, t)));
    button->setGeometry(1 + kButtonSize * static_cast<int>(placed), 0, kButtonSize, kButtonSize);
    button->setFocusPolicy(Qt::NoFocus);
    if (!paths[placed].isEmpty())
      button->setIcon(QIcon(new PictureEngine(paths[placed], pictures, placed)));
    button->setIconSize(QSize(kButtonSize - 4, kButtonSize - 4));
    QString hint = platform::toQString(tag.Hint);
    button->setToolTip(hint);
    button->setAccessibleName(platform::toQString(tag.Name));
    button->setAccessibleDescription(hint);
    bindButton(button);
    // A child added to a page on show does not show by itself.
    if (sheet.isVisible()) button->show();
  }
}

}  // namespace

std::vector<std::string> BuildTagPalette(QTabWidget& TagbtnPg, const TTagSet& set,
                                         const std::string& imageFolder,
                                         const BindControl& bindButton) {
  removePages(TagbtnPg);
  for (int p = 0; p < pageCount(set); ++p)
    addButtons(*addPage(TagbtnPg, set, p), set, p, imageFolder, bindButton);
  nameTabs(TagbtnPg, set);
  return pictureRefusals(set);
}

StagedTagPalette BuildTagPaletteStaged(QTabWidget& TagbtnPg, const TTagSet& set,
                                       const std::string& imageFolder,
                                       const BindControl& bindButton) {
  removePages(TagbtnPg);
  std::vector<QPointer<QWidget>> hidden;
  for (int p = 0; p < pageCount(set); ++p) {
    QWidget* sheet = addPage(TagbtnPg, set, p);
    if (p == 0)
      addButtons(*sheet, set, p, imageFolder, bindButton, true);
    else
      hidden.emplace_back(sheet);
  }
  nameTabs(TagbtnPg, set);
  auto hiddenPages = [hidden = std::move(hidden), &set, imageFolder, bindButton] {
    for (std::size_t i = 0; i < hidden.size(); ++i)
      if (hidden[i] && hidden[i]->parent())
        addButtons(*hidden[i], set, static_cast<int>(i) + 1, imageFolder, bindButton);
  };
  return {pictureRefusals(set), std::move(hiddenPages)};
}

void AddTagPageMenus(QMenu& menu, QAction* before, const TTagSet& set, const QString& namePrefix,
                     const BindControl& bindItem) {
  for (int p = 0; p < pageCount(set); ++p) {
    const TPage& page = set.TagPages[p];
    auto* sub = new QMenu(platform::toQString(page.Name), &menu);
    sub->setObjectName(namePrefix + QStringLiteral("Page%1").arg(p));
    sub->menuAction()->setObjectName(sub->objectName());
    sub->setAccessibleName(sub->title().remove(QLatin1Char('&')));
    sub->menuAction()->setProperty(kTagNumber, p);
    sub->setSeparatorsCollapsible(false);
    for (int t = 0; t < tagCount(page); ++t) {
      const TTag& tag = page.Tags[t];
      if (!shown(tag)) continue;
      auto* item = new QAction(platform::toQString(tag.Name), sub);
      item->setObjectName(namePrefix + QString::fromStdString(PaletteButtonName(p, t)));
      item->setProperty(kTagNumber, t);
      sub->addAction(item);
      bindItem(item);
    }
    menu.insertMenu(before, sub);
  }
}

bool TagItemIndexes(const QObject* item, int& page, int& tag) {
  auto* action = qobject_cast<const QAction*>(item);
  auto* sub = action ? qobject_cast<const QMenu*>(action->parent()) : nullptr;
  if (!sub || !action->property(kTagNumber).isValid() ||
      !sub->menuAction()->property(kTagNumber).isValid())
    return false;
  page = sub->menuAction()->property(kTagNumber).toInt();
  tag = action->property(kTagNumber).toInt();
  return true;
}

void InsertTag(const TTag& tag, editor::THtmlREdit& editor, bool suspendUpdates,
               std::uint8_t curState) {
  TagInsertion plan = PlanTagInsertion(tag, curState);
  if (!editor.fits(plan.text.size())) {
    editor::THtmlREdit::beep();
    return;
  }
  std::optional<editor::THtmlREdit::BulkEdit> suspension;
  if (suspendUpdates) suspension.emplace(editor, plan.text.size(), true);
  editor.ReplaceRecorded(plan.text, plan.caret, true);
}

}  // namespace tags
