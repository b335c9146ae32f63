#pragma once
// The one seam through which every modal interaction passes: message boxes, the
// common dialogs and the modal showing of our own forms. The program uses the Qt
// implementation; tests install a scripted one that records what was asked and answers
// from a queue, so that no test ever blocks in a modal loop.
#include <QColor>
#include <QDialog>
#include <QFont>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPrinter;
class QWidget;

namespace platform {

enum class MessageIcon { Warning, Error, Information, Question };

// Button flags, and the answers a message box gives.
enum MessageButton : int { ButtonYes = 1, ButtonNo = 2, ButtonOk = 4, ButtonCancel = 8 };
enum MessageAnswer : int { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

struct MessageRequest {
  QWidget* parent = nullptr;
  QString caption;
  QString text;
  MessageIcon icon = MessageIcon::Information;
  int buttons = ButtonOk;                  // MessageButton flags
  int defaultButton = ButtonOk;            // Enter
  int escapeButton = ButtonOk;             // Esc
  std::optional<int> left, top;            // where the box goes; nullopt: screen-centred
  int maxTextWidth = 0;                    // word-wrap width in pixels, 0 for none
};

struct FileDialogRequest {
  QWidget* parent = nullptr;
  QString title;
  QString folder;                  // initial folder
  QString fileName;                // preset name
  QStringList filters;             // "HTML ﾌｧｲﾙ (*.htm *.html)" ...
  int filterIndex = 1;             // 1-based, as the program counts
  QString defaultSuffix;
  bool multiple = false;
  bool overwritePrompt = false;
  bool executablesOnly = false;  // files the user may run, besides the filters
};

struct FileDialogResult {
  bool accepted = false;
  QStringList files;
  int filterIndex = 1;
};

struct ColorDialogRequest {
  QWidget* parent = nullptr;
  QColor initial;  // the colour the dialog starts with
};

struct FontDialogRequest {
  QWidget* parent = nullptr;
  QFont initial;  // the font the dialog starts with
};

// The folder chooser: it starts with `folder` (none when empty), and a folder typed
// that does not exist yet is created once the user agrees.
struct FolderDialogRequest {
  QWidget* parent = nullptr;
  QString folder;
};

class ModalSeam {
 public:
  virtual ~ModalSeam() = default;
  virtual int message(const MessageRequest& request) = 0;  // a MessageAnswer
  virtual FileDialogResult openFiles(const FileDialogRequest& request) = 0;
  virtual FileDialogResult saveFile(const FileDialogRequest& request) = 0;
  // The colour chosen; nothing when the dialog was cancelled.
  virtual std::optional<QColor> chooseColor(const ColorDialogRequest& request) = 0;
  // The font chosen (name, size, bold, italic; no effects), among the fonts installed;
  // nothing when cancelled.
  virtual std::optional<QFont> chooseFont(const FontDialogRequest& request) = 0;
  // The folder chosen; nothing when cancelled.
  virtual std::optional<QString> chooseFolder(const FolderDialogRequest& request) = 0;
  // Shows one of our own forms modally; returns its result (QDialog::Accepted, ...).
  virtual int showModal(QDialog& dialog) = 0;
  // The print dialog, which sets up `printer` (printer or file, copies); false when
  // cancelled.
  virtual bool choosePrinter(QPrinter& printer, QWidget* parent) = 0;
};

// A filter as the program writes it, "label|patterns|label|patterns" with patterns
// separated by ";", as FileDialogRequest::filters ("label (patterns)").
QStringList nameFilters(const char* filter);

// The Shift_JIS form of a file name chosen in a file dialog. False, with the standard
// error shown, when some character of it has none.
bool chosenFileName(const QString& name, std::string& sjis);

ModalSeam& modal();
// Installs a seam and returns the previous one (nullptr for the built-in Qt one).
std::unique_ptr<ModalSeam> installModal(std::unique_ptr<ModalSeam> seam);

// The message box QtModalSeam runs, made and placed but not yet shown: centred on the
// screen, then its left and top put where the request says.
std::unique_ptr<QDialog> makeMessageDialog(const MessageRequest& request);

class QtModalSeam : public ModalSeam {
 public:
  int message(const MessageRequest& request) override;
  FileDialogResult openFiles(const FileDialogRequest& request) override;
  FileDialogResult saveFile(const FileDialogRequest& request) override;
  std::optional<QColor> chooseColor(const ColorDialogRequest& request) override;
  std::optional<QFont> chooseFont(const FontDialogRequest& request) override;
  std::optional<QString> chooseFolder(const FolderDialogRequest& request) override;
  int showModal(QDialog& dialog) override;
  bool choosePrinter(QPrinter& printer, QWidget* parent) override;
};

// Answers from queues and records every request. With an empty queue a message box
// gets its Escape answer, a file, colour, font or folder dialog is cancelled and a form is
// rejected; each such unscripted call is counted in `unscripted`.
class ScriptedModalSeam : public ModalSeam {
 public:
  std::deque<int> messageAnswers;
  std::deque<FileDialogResult> fileAnswers;
  std::deque<std::function<int(QDialog&)>> formAnswers;
  std::deque<std::optional<QColor>> colorAnswers;
  std::deque<std::optional<QFont>> fontAnswers;
  std::deque<std::optional<QString>> folderAnswers;
  // Each sets up the printer as the user would and says whether the dialog was confirmed.
  std::deque<std::function<bool(QPrinter&)>> printAnswers;

  std::vector<MessageRequest> messages;
  std::vector<FileDialogRequest> fileDialogs;
  std::vector<QString> forms;  // objectName of each form shown
  std::vector<ColorDialogRequest> colorDialogs;
  std::vector<FontDialogRequest> fontDialogs;
  std::vector<FolderDialogRequest> folderDialogs;
  int printDialogs = 0;
  int unscripted = 0;

  int message(const MessageRequest& request) override;
  FileDialogResult openFiles(const FileDialogRequest& request) override;
  FileDialogResult saveFile(const FileDialogRequest& request) override;
  std::optional<QColor> chooseColor(const ColorDialogRequest& request) override;
  std::optional<QFont> chooseFont(const FontDialogRequest& request) override;
  std::optional<QString> chooseFolder(const FolderDialogRequest& request) override;
  int showModal(QDialog& dialog) override;
  bool choosePrinter(QPrinter& printer, QWidget* parent) override;

 private:
  FileDialogResult nextFile(const FileDialogRequest& request);
};

// Installs a ScriptedModalSeam for the life of the object (tests).
class ScopedScriptedModal {
 public:
  ScopedScriptedModal();
  ~ScopedScriptedModal();
  ScriptedModalSeam& operator*() { return *seam_; }
  ScriptedModalSeam* operator->() { return seam_; }

 private:
  ScriptedModalSeam* seam_;
  std::unique_ptr<ModalSeam> previous_;
};

}  // namespace platform
