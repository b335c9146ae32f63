#pragma once
// The drop target for files dragged from the desktop onto a form. The paths of a drop
// are read and reported after the drop event has returned (a queued call), so the drag
// has ended before the program opens files or shows message boxes.
#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace support {

class TDropAccept : public QObject {
  Q_OBJECT

 public:
  // Owned by `form`, whose drops it takes while Enabled.
  explicit TDropAccept(QWidget* form);
  ~TDropAccept() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);

  // Full paths (Shift_JIS) of the last drop, in the order the drag gave them.
  const std::vector<std::string>& Files() const { return files_; }
  int FileCount() const { return static_cast<int>(files_.size()); }

  // Raised once per drop, after Files has been filled.
  std::function<void(TDropAccept* sender)> OnDropped;

  // Reads a drop's URLs into Files and raises OnDropped. A local path that cannot be
  // written in Shift_JIS is refused (platform::Error) and OnDropped is not raised.
  virtual void DoDropped(const QList<QUrl>& drop);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* form_;  // null once the form is going
  bool enabled_ = false;
  std::vector<std::string> files_;
};

}  // namespace support
