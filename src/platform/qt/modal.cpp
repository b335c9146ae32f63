/*
 * Puts every question to the user behind one replaceable object. Callers go through modal(), which
 * gives the seam set by installModal, or else the Qt one that shows real dialogs. The scripted
 * seam shows nothing: it records each request, takes the next prepared answer from the front of a
 * queue and counts the requests that found none. ScopedScriptedModal installs such a seam for its
 * own lifetime and puts the previous one back. The dialog classes here change Qt's behaviour where
 * the program needs its own buttons, filters or folder creation.
 */
#include "platform/qt/modal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QSortFilterProxyModel>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextLayout>
#include <QVBoxLayout>

#include "platform/qt/error_report.h"
#include "platform/qt/sjis_qt.h"

namespace platform {
namespace {

// Null means that no replacement is installed. Being static inside a function, the pointer is made
// at its first use, whatever the order in which other files start up.
std::unique_ptr<ModalSeam>& installed() {
  static std::unique_ptr<ModalSeam> seam;
  return seam;
}

QStyle::StandardPixmap iconFor(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Warning: return QStyle::SP_MessageBoxWarning;
    case MessageIcon::Error: return QStyle::SP_MessageBoxCritical;
    case MessageIcon::Information: return QStyle::SP_MessageBoxInformation;
    case MessageIcon::Question: return QStyle::SP_MessageBoxQuestion;
  }
  return QStyle::SP_MessageBoxInformation;
}

int answerOf(int flag) {
  switch (flag) {
    case ButtonYes: return AnswerYes;
    case ButtonNo: return AnswerNo;
    case ButtonCancel: return AnswerCancel;
    default: return AnswerOk;
  }
}

// Breaks the text into lines no wider than maxWidth, at word boundaries where there
// are any and anywhere else (long paths), so the label's size is the text's own.
QString wrapped(const QString& text, const QFont& font, int maxWidth) {
  QStringList out;
  for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
    // A width of zero or less turns wrapping off, and an empty paragraph is kept so that blank
    // lines survive.
    if (maxWidth <= 0 || paragraph.isEmpty()) {
      out << paragraph;
      continue;
    }
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // The width has to be set before the line's start and length are read, since it decides how
      // much text the line takes.
      line.setLineWidth(maxWidth);
      // The spaces at a break are cut off, since they would widen the line; one character is left
      // even if it is a space.
      QString piece = paragraph.mid(line.textStart(), line.textLength());
      while (piece.size() > 1 && piece.back().isSpace()) piece.chop(1);
      out << piece;
    }
    layout.endLayout();
  }
  return out.join(QLatin1Char('\n'));
}

// A message box of our own: QMessageBox orders its buttons by the desktop's rules,
// while ours stand in the fixed order Yes, No, OK, Cancel, centred under the text.
class MessageDialog : public QDialog {
 public:
  // The parts are built from top to bottom: icon and text, then the row of buttons. Which buttons
  // appear, which is the default and what Esc answers all come from the request.
  explicit MessageDialog(const MessageRequest& r) : QDialog(r.parent), escapeAnswer_(answerOf(r.escapeButton)) {
    setObjectName(QStringLiteral("MessageBoxOver"));
    setWindowTitle(r.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // The program's texts break lines with CR LF, which a label would show as two.
    QString body = r.text;
    // The pair must be replaced before the lone CR, or each CR LF would become two breaks:
    // "a\r\nb\rc" gives "a\nb\nc".
    body.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("MessageIcon"));
    int extent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(iconFor(r.icon), nullptr, this).pixmap(extent, extent));
    icon->setAlignment(Qt::AlignTop);
    auto* text = new QLabel;
    text->setObjectName(QStringLiteral("MessageText"));
    // Plain text, so that a "<" in a message or a file name is shown and not read as markup.
    text->setTextFormat(Qt::PlainText);
    text->setText(wrapped(body, text->font(), r.maxTextWidth));
    // A screen reader gets the text without the breaks that wrapping put in.
    text->setAccessibleName(body);
    top->addWidget(icon);
    top->addSpacing(12);
    top->addWidget(text, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    static const struct { int flag; const char* caption; const char* name; Qt::Key mnemonic; } kButtons[] = {
        {ButtonYes, "はい(&Y)", "Yes", Qt::Key_Y},
        {ButtonNo, "いいえ(&N)", "No", Qt::Key_N},
        {ButtonOk, "OK", "OK", Qt::Key_unknown},
        {ButtonCancel, "ｷｬﾝｾﾙ", "Cancel", Qt::Key_unknown},
    };
    // The order of the table is the order on the screen; the order of the flags in the request
    // plays no part.
    for (const auto& b : kButtons) {
      if (!(r.buttons & b.flag)) continue;
      auto* button = new QPushButton(QString::fromUtf8(b.caption));
      button->setObjectName(QString::fromLatin1(b.name));
      button->setMinimumWidth(75);
      // A button that takes the focus becomes the one Enter presses, until it loses it.
      button->setAutoDefault(true);
      // The default button also gets the focus; otherwise another autoDefault button could take it
      // first and become the one that Enter presses.
      if (b.flag == r.defaultButton) {
        button->setDefault(true);
        button->setFocus();
      }
      int answer = answerOf(b.flag);
      if (b.mnemonic != Qt::Key_unknown) mnemonics_.append({b.mnemonic, answer});
      connect(button, &QPushButton::clicked, this, [this, answer] { done(answer); });
      row->addWidget(button);
    }
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(row);
    // The layout holds the box at its size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
  }

  // The close box answers Cancel whatever the buttons; Esc presses the escape button.
  void reject() override { done(escaping_ ? escapeAnswer_ : AnswerCancel); }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
      // The flag tells reject() that Esc was pressed. With Yes and No, and No as the escape
      // button, Esc answers AnswerNo while the close box answers AnswerCancel.
      escaping_ = true;
      reject();
      escaping_ = false;
      return;
    }
    // As in the message boxes users know, the underlined letter works without Alt.
    if ((e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      // Only the letters of buttons that are shown were put in the list, so Y does nothing in a
      // box with OK alone. The keypad flag is ignored in the test above.
      for (const auto& m : mnemonics_) {
        if (m.first == e->key()) {
          done(m.second);
          return;
        }
      }
    }
    QDialog::keyPressEvent(e);
  }

 private:
  int escapeAnswer_;
  bool escaping_ = false;
  QList<QPair<int, int>> mnemonics_;  // key, answer
};

// Folders, and the files that may be run.
class ExecutablesOnly : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    // The row belongs to the source model, so the file is looked up there. Under another kind of
    // model nothing is filtered.
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (!files) return true;
    QFileInfo info = files->fileInfo(files->index(row, 0, parent));
    // Folders have to pass, or the user could not move through them to a program.
    return info.isDir() || info.isExecutable();
  }
};

// Serves opening and saving alike. The request's settings are applied before the dialog runs, and
// the result is filled only when the user accepts.
FileDialogResult runFileDialog(const FileDialogRequest& r, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(r.parent, r.title, r.folder);
  dialog.setAcceptMode(mode);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !r.overwritePrompt);
  if (mode == QFileDialog::AcceptOpen)
    dialog.setFileMode(r.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  if (!r.filters.isEmpty()) {
    dialog.setNameFilters(r.filters);
    // The request counts filters from 1 and the list from 0. With three filters, 0 is raised to 1
    // and picks the first, and 5 is lowered to 3 and picks the last.
    int index = std::clamp(r.filterIndex, 1, static_cast<int>(r.filters.size())) - 1;
    dialog.selectNameFilter(r.filters.at(index));
  }
  if (r.executablesOnly) {
    // The desktop's own dialogs know no such filter.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog is the parent of the model and deletes it.
    dialog.setProxyModel(new ExecutablesOnly(&dialog));
  }
  if (!r.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(r.defaultSuffix);
  if (!r.fileName.isEmpty()) dialog.selectFile(r.fileName);
  FileDialogResult result;
  result.accepted = dialog.exec() == QDialog::Accepted;
  if (result.accepted) {
    result.files = dialog.selectedFiles();
    // Back to counting from 1. A filter that is not in the list gives -1 + 1 = 0, and the next
    // line then returns the request's own index.
    result.filterIndex = static_cast<int>(r.filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (result.filterIndex < 1) result.filterIndex = r.filterIndex;
  }
  return result;
}

// A folder chooser in which the user may also type the name of a folder to be made.
class FolderDialog : public QFileDialog {
 public:
  FolderDialog(QWidget* parent, const QString& folder)
      : QFileDialog(parent, QString(), folder.isEmpty() ? QDir::homePath() : folder) {
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly);
    // The desktop's own dialogs would refuse a folder that does not exist.
    setOption(QFileDialog::DontUseNativeDialog);
    // The dialog turns its choose button off for a name that is not there yet; typed,
    // it is one to be made.
    auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // Both widgets are found by the names Qt gives them inside its dialog. If either is not found,
    // the dialog still works for folders that exist.
    auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (name && buttons) {
      // Slots run in the order in which they were connected, so this one runs after the dialog's
      // own and has the last word on the button.
      connect(name, &QLineEdit::textChanged, this, [name, buttons] {
        if (QPushButton* choose = buttons->button(QDialogButtonBox::Open))
          if (!name->text().trimmed().isEmpty()) choose->setEnabled(true);
      });
    }
  }

  // Makes a missing folder before the base class checks the choice, since that check accepts only
  // a folder that exists. Returning early leaves the dialog open with the typed name still in it.
  void accept() override {
    const QStringList chosen = selectedFiles();
    if (!chosen.isEmpty() && !QFileInfo::exists(chosen.front())) {
      const QString folder = QDir::toNativeSeparators(chosen.front());
      // One helper for the question and for the failure: the flag chooses between Yes and No, with
      // No on Esc, and a single OK.
      auto tell = [this](const char* caption, const QString& text, MessageIcon icon, bool question) {
        MessageRequest r;
        r.parent = this;
        r.caption = QString::fromUtf8(caption);
        r.text = text;
        r.icon = icon;
        r.buttons = question ? ButtonYes | ButtonNo : ButtonOk;
        r.defaultButton = question ? ButtonYes : ButtonOk;
        r.escapeButton = question ? ButtonNo : ButtonOk;
        // Asked through modal(), so an installed seam receives these messages as well.
        return modal().message(r);
      };
      if (tell("確認", QString::fromUtf8("フォルダ %1 はありません。作成しますか？").arg(folder),
               MessageIcon::Question, true) != AnswerYes)
        return;
      // mkpath makes the missing parent folders too, so several new levels can be typed at once.
      if (!QDir().mkpath(chosen.front())) {
        tell("エラー", QString::fromUtf8("フォルダ %1 を作成できません。").arg(folder),
             MessageIcon::Error, false);
        return;
      }
    }
    QFileDialog::accept();
  }
};

}  // namespace

// Splits pairs of caption and patterns: "HTML|*.htm;*.html|All|*" gives "HTML (*.htm *.html)" and
// "All (*)".
QStringList nameFilters(const char* filter) {
  QStringList parts = QString::fromUtf8(filter).split(QLatin1Char('|'));
  QStringList filters;
  // The test on i + 1 drops a last caption that has no patterns, and an empty string gives an
  // empty list.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    // A copy, because replace changes the string in place.
    QString patterns = parts[i + 1];
    filters << parts[i] + QStringLiteral(" (") + patterns.replace(QLatin1Char(';'), QLatin1Char(' ')) +
                   QLatin1Char(')');
  }
  return filters;
}

// Reports the failure itself, so the caller only has to give up on false. sjis is written in both
// cases and must not be used after false.
bool chosenFileName(const QString& name, std::string& sjis) {
  bool lossless = true;
  sjis = fromQString(name, &lossless);
  if (!lossless)
    showStandardError(
        QString::fromUtf8("\nファイル名に Shift_JIS で表せない文字が含まれているため、使えません。\n") + name);
  return lossless;
}

// Looked up anew at each call, so a seam installed later takes effect at once. The reference
// should not be kept across installModal, which can let the seam go.
ModalSeam& modal() {
  static QtModalSeam qtSeam;
  return installed() ? *installed() : static_cast<ModalSeam&>(qtSeam);
}

std::unique_ptr<ModalSeam> installModal(std::unique_ptr<ModalSeam> seam) {
  // After the swap the parameter holds the former seam, which goes back to the caller. Passing
  // null brings the Qt seam back.
  std::swap(installed(), seam);
  return seam;
}

std::unique_ptr<QDialog> makeMessageDialog(const MessageRequest& r) {
  auto box = std::make_unique<MessageDialog>(r);
  // The size must be settled before it is read for centring.
  box->adjustSize();
  QScreen* screen = r.parent ? r.parent->screen() : QGuiApplication::primaryScreen();
  QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  QSize size = box->size();
  // Centred on the parent's screen, not on the parent: a box of 324 by 168 on a screen of 1024 by
  // 768 goes to 350, 300. A given left or top replaces its own axis only.
  int x = area.x() + (area.width() - size.width()) / 2;
  int y = area.y() + (area.height() - size.height()) / 2;
  if (r.left) x = *r.left;
  if (r.top) y = *r.top;
  box->move(x, y);
  return box;
}

namespace {
// Without a window manager nothing gives the activation back when a dialog closes, and
// the keys would go on reaching a window whose shortcuts and menu letters are off.
template <class Run>
auto givingActivationBack(QWidget* parent, Run run) {
  // The answer is kept while the activation is given back. A parent that is hidden by then is left
  // alone, and without a parent nothing is activated.
  auto result = run();
  if (QWidget* window = parent ? parent->window() : nullptr; window && window->isVisible())
    window->activateWindow();
  return result;
}

// Qt's font dialog names only its size field after its label, not the lists nor the
// fields that pass their focus on to them: each takes the label at the top of its
// column, as a sighted user reads it.
void nameColumnsByLabels(QDialog& dialog) {
  // Relies on the dialog being laid out as a grid with the labels in row 0; with any other layout
  // it changes nothing.
  auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
  if (!grid) return;
  for (int i = 0; i < grid->count(); ++i) {
    QWidget* w = grid->itemAt(i)->widget();
    // A name that is already there is kept. Only edit fields and lists are considered after that.
    if (!w || !w->accessibleName().isEmpty()) continue;
    if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractItemView*>(w)) continue;
    int row, column, rows, columns;
    grid->getItemPosition(i, &row, &column, &rows, &columns);
    QLayoutItem* top = grid->itemAtPosition(0, column);
    // The "&" that marks the shortcut letter is removed, since it would otherwise be part of the
    // name.
    if (auto* label = top ? qobject_cast<QLabel*>(top->widget()) : nullptr)
      w->setAccessibleName(label->text().remove(QLatin1Char('&')));
  }
}
}  // namespace

int QtModalSeam::message(const MessageRequest& r) {
  // The box is a temporary that lives until exec returns, so it is gone before the parent is
  // activated.
  return givingActivationBack(r.parent, [&] { return makeMessageDialog(r)->exec(); });
}

FileDialogResult QtModalSeam::openFiles(const FileDialogRequest& r) {
  return givingActivationBack(r.parent, [&] { return runFileDialog(r, QFileDialog::AcceptOpen); });
}

FileDialogResult QtModalSeam::saveFile(const FileDialogRequest& r) {
  return givingActivationBack(r.parent, [&] { return runFileDialog(r, QFileDialog::AcceptSave); });
}

std::optional<QColor> QtModalSeam::chooseColor(const ColorDialogRequest& r) {
  return givingActivationBack(r.parent, [&]() -> std::optional<QColor> {
    QColorDialog dialog(r.initial, r.parent);
    // An empty optional means that the user cancelled, which no colour value could express.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.selectedColor();
  });
}

std::optional<QFont> QtModalSeam::chooseFont(const FontDialogRequest& r) {
  return givingActivationBack(r.parent, [&]() -> std::optional<QFont> {
    QFontDialog dialog(r.initial, r.parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    // No effects: the group of the underline and strike-out boxes goes.
    // The sample beside it keeps the height that the two shared.
    int height = 0;
    // The effects group is recognised by its check boxes, not by its title, which may be
    // translated.
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
      if (group->findChildren<QCheckBox*>().isEmpty()) continue;
      height = std::max(height, group->sizeHint().height());
      group->hide();
    }
    // isHidden is true only for what was hidden explicitly. isVisible would not do here: the
    // dialog is not shown yet, so it is false for every group.
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>())
      if (!group->isHidden()) group->setMinimumHeight(height);
    nameColumnsByLabels(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    QFont font = dialog.selectedFont();
    // The initial font may bring these effects with it, and with the boxes hidden the user could
    // not turn them off.
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
  });
}

std::optional<QString> QtModalSeam::chooseFolder(const FolderDialogRequest& r) {
  return givingActivationBack(r.parent, [&]() -> std::optional<QString> {
    FolderDialog dialog(r.parent, r.folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
  });
}

int QtModalSeam::showModal(QDialog& dialog) {
  // The parent is read from the dialog itself, so a form made without one gives no activation
  // back.
  return givingActivationBack(dialog.parentWidget(), [&] { return dialog.exec(); });
}

bool QtModalSeam::choosePrinter(QPrinter& printer, QWidget* parent) {
  // The dialog works on the caller's printer, so the user's choices arrive there and only the
  // acceptance is returned.
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

int ScriptedModalSeam::message(const MessageRequest& r) {
  // Recorded before the queue is looked at, so a message without a prepared answer can still be
  // examined.
  messages.push_back(r);
  if (messageAnswers.empty()) {
    ++unscripted;
    // Answers as Esc would, so the code under test goes on instead of waiting for a user.
    return answerOf(r.escapeButton);
  }
  int answer = messageAnswers.front();
  messageAnswers.pop_front();
  return answer;
}

// Opening and saving share one queue and one record, so their answers must be prepared in the
// order in which the dialogs come.
FileDialogResult ScriptedModalSeam::nextFile(const FileDialogRequest& r) {
  fileDialogs.push_back(r);
  if (fileAnswers.empty()) {
    ++unscripted;
    return {};
  }
  FileDialogResult answer = fileAnswers.front();
  fileAnswers.pop_front();
  return answer;
}

FileDialogResult ScriptedModalSeam::openFiles(const FileDialogRequest& r) { return nextFile(r); }
FileDialogResult ScriptedModalSeam::saveFile(const FileDialogRequest& r) { return nextFile(r); }

namespace {
// The common part of the colour, font and folder choosers. A prepared empty optional stands for a
// user who cancels and is not counted as unscripted, while an empty queue gives the same result
// and is counted.
template <class T, class Request>
std::optional<T> nextAnswer(std::deque<std::optional<T>>& answers, std::vector<Request>& asked,
                            const Request& r, int& unscripted) {
  asked.push_back(r);
  if (answers.empty()) {
    ++unscripted;
    return std::nullopt;
  }
  std::optional<T> answer = answers.front();
  answers.pop_front();
  return answer;
}
}  // namespace

std::optional<QColor> ScriptedModalSeam::chooseColor(const ColorDialogRequest& r) {
  return nextAnswer(colorAnswers, colorDialogs, r, unscripted);
}

std::optional<QFont> ScriptedModalSeam::chooseFont(const FontDialogRequest& r) {
  return nextAnswer(fontAnswers, fontDialogs, r, unscripted);
}

std::optional<QString> ScriptedModalSeam::chooseFolder(const FolderDialogRequest& r) {
  return nextAnswer(folderAnswers, folderDialogs, r, unscripted);
}

int ScriptedModalSeam::showModal(QDialog& dialog) {
  // Only the form's name is recorded, since the dialog itself belongs to the caller and may be
  // gone later.
  forms.push_back(dialog.objectName());
  if (formAnswers.empty()) {
    ++unscripted;
    return QDialog::Rejected;
  }
  // A form's answer is a function that gets the dialog, so it can fill in fields before it returns
  // the result. It is taken off the queue before it runs, so a form opened from inside it gets the
  // next answer.
  auto answer = std::move(formAnswers.front());
  formAnswers.pop_front();
  return answer(dialog);
}

bool ScriptedModalSeam::choosePrinter(QPrinter& printer, QWidget*) {
  // Print dialogs are only counted. Their answer is a function too, and can set up the printer
  // before it accepts or refuses.
  ++printDialogs;
  if (printAnswers.empty()) {
    ++unscripted;
    return false;
  }
  auto answer = std::move(printAnswers.front());
  printAnswers.pop_front();
  return answer(printer);
}

ScopedScriptedModal::ScopedScriptedModal() {
  auto seam = std::make_unique<ScriptedModalSeam>();
  // The plain pointer is taken before ownership moves to installModal. It is valid for as long as
  // the seam stays installed.
  seam_ = seam.get();
  previous_ = installModal(std::move(seam));
}

// The scripted seam comes back from installModal and is destroyed here. Nested scopes have to end
// in reverse order, or an older seam would be put back over a newer one.
ScopedScriptedModal::~ScopedScriptedModal() { installModal(std::move(previous_)); }

}  // namespace platform
