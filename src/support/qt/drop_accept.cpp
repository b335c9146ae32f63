#include "support/qt/drop_accept.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QWidget>

#include "platform/error.h"
#include "platform/paths.h"
#include "platform/qt/error_report.h"
#include "platform/sjis_codec.h"

namespace support {
namespace {

bool hasLocalFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return false;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return true;
  return false;
}

}  // namespace

TDropAccept::TDropAccept(QWidget* form) : QObject(form), form_(form) {
  if (!form_) return;
  // Files dropped anywhere on the form are ours, also over a control that would take
  // their paths as text: so the drag events are watched before any widget sees them.
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
  // A form announces its end before it deletes its children, us among them.
  connect(form_, &QObject::destroyed, this, [this] { form_ = nullptr; });
}

TDropAccept::~TDropAccept() {
  enabled_ = false;
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
  if (form_) form_->setAcceptDrops(false);
}

void TDropAccept::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  if (form_) form_->setAcceptDrops(value);
}

bool TDropAccept::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      break;
    default:
      return false;
  }
  if (!enabled_ || !form_ || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  // Controls of the form's own window only, not those of dialogs it owns.
  if (widget != form_ && !form_->isAncestorOf(widget)) return false;
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* e = static_cast<QDropEvent*>(event);
      if (hasLocalFile(e->mimeData())) {
        e->acceptProposedAction();
        return true;
      }
      return false;
    }
    case QEvent::Drop: {
      auto* e = static_cast<QDropEvent*>(event);
      if (!hasLocalFile(e->mimeData())) return false;
      // The drag's data lives only as long as the drop event: keep the URLs, answer the
      // drop, and read them from the event loop.
      QList<QUrl> drop = e->mimeData()->urls();
      e->acceptProposedAction();
      QMetaObject::invokeMethod(
          this, [this, drop] { platform::guarded([&] { DoDropped(drop); }); },
          Qt::QueuedConnection);
      return true;
    }
    default:
      return false;
  }
}

void TDropAccept::DoDropped(const QList<QUrl>& drop) {
  files_.clear();
  std::vector<std::string> files;
  for (const QUrl& url : drop) {
    if (!url.isLocalFile()) continue;
    std::string path;
    QByteArray os = url.toLocalFile().toUtf8();
    if (!platform::fromOsPath(std::string_view(os.constData(), static_cast<std::size_t>(os.size())), path))
      throw platform::Error(path + platform::sj(" は Shift_JIS で表せない文字を含むため開けません"));
    files.push_back(std::move(path));
  }
  files_ = std::move(files);
  if (OnDropped) OnDropped(this);
}

}  // namespace support
