#pragma once
// The open documents: a tab sheet of the page control for each, holding its editor; the
// current one; and every file operation on them (new, open, read, insert, save, convert,
// switch, close), with the bodies of the commands that run them.
#include <QFont>
#include <QList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/document_files.h"
#include "app/qt/program_state.h"
#include "editor/qt/html_redit.h"

class QObject;
class QToolButton;
class QWidget;

namespace app {

class PageControl;

// How LoadDocumentFile puts a file's text into an editor: in place of its text, entering
// the file in the history, or at the caret.
enum class LoadMode { Write, Insert };

// AskSaveChanges' answer for a document that is not modified (nothing was asked).
inline constexpr int AnswerNone = 0;

// The tool bar buttons whose enabled state follows the documents. That state is the
// program's command state, which the menus copy when they open.
struct CommandButtons {
  QToolButton *Savebtm, *Closebtm, *Cutbtm, *Copybtm, *Pastebtm, *Undobtn, *Redobtn;
};

// What the document set calls of the main window.
class DocumentHost {
 public:
  virtual ~DocumentHost() = default;
  // Sends an editor's notifications (change, selection, key and mouse down) to the
  // window's handlers.
  virtual void connectEditor(editor::THtmlREdit* editor) = 0;
  // The inspector's refresh, and its emptying once no document is left.
  virtual void RichEdit1SelectionChange(QObject* Sender) = 0;
  virtual void ClearInspector() = 0;
  // The file history changed: the settings are written and the history menu rebuilt.
  virtual void historyChanged() = 0;
};

// The font of a document's editor as the settings give it (points; 11 for a size that is
// not positive).
QFont editorFont(const Settings& settings);

class DocumentSet {
 public:
  // `window` parents the messages and file dialogs; the documents' tab sheets are the
  // pages of `pages`.
  DocumentSet(ProgramState& program, DocumentHost& host, QWidget* window, PageControl* pages,
              CommandButtons buttons);

  // The editors in tab order; each belongs to its tab sheet.
  QList<editor::THtmlREdit*> DocumentList;
  // The active document: its index in DocumentList (-1 when none is open) and editor.
  int CurrentIndex = -1;
  editor::THtmlREdit* CurrentEditor = nullptr;
  // Whether the editors' change notification may enable Save and Undo: off while a text
  // is loaded into an editor or the wrapping is switched.
  bool ChangeNotify = false;

  // A new document, made current and shown; an empty name makes an untitled one.
  editor::THtmlREdit* NewDocument(const std::string& name);
  void LoadDocumentFile(editor::THtmlREdit* editor, const std::string& path, LoadMode mode);
  // False when nothing was written: a name was asked for and not given. Throws
  // platform::Error when the file cannot be written.
  bool SaveDocument(SaveMode mode, int index, const std::string& fileName,
                    std::uint8_t kanjiCode);
  // A platform::MessageAnswer (Yes, No, Cancel), or AnswerNone.
  int AskSaveChanges(editor::THtmlREdit* editor);
  // Enables Cut and Copy for a control: a document editor by its selection, an
  // inspector row editor always; any other control changes nothing.
  void UpdateCutCopy(QObject* control);

  // A new document named `name` with the file read into it, from one reading of the
  // file. False, with the message shown and no document made, for a file whose text the
  // editor cannot hold (too large, or a UTF-8 file that editing would change); throws
  // platform::Error, before any document is made, for one that cannot be read. A missing
  // file gives the document and the message that it is missing.
  bool openDocument(const std::string& name, const std::string& file);
  // The refusal check of openDocument alone, for a caller that makes the document itself.
  bool refusedForEditing(const std::string& file);

  // The tab's hint: the file and the form a save writes (the document's file code, or
  // KanjiWrite's), kept up to date when either changes.
  void showWriteForm(int index);

  // The commands.
  void openChosenFile();
  // The already-open question, then a new document with the file read into it.
  void openFile(const std::string& file);
  void openDropped(const std::vector<std::string>& files);
  // The current document, in `mode` and the code given; nothing when none is open.
  void saveCurrent(SaveMode mode, std::uint8_t kanjiCode);
  void saveAll();
  void insertChosenFile();
  void closeCurrent();
  void closeAll();
  // Makes the active page's document current, with the buttons and the inspector.
  void followActivePage();
  // An editor's text changed.
  void textChanged();
  // Every document read again in `code`; false, with the warning shown, while one is
  // modified.
  bool changeReadingCode(std::uint8_t code);
  // Every editor wraps as asked, without that counting as a change.
  void setWordWrap(bool on);
  // Every editor takes the colouring of the settings and colours its text again (or
  // holds it plain), keeping its modified flag.
  void recolourAll();
  // Every editor takes the font of the settings, its text coloured again in it.
  void applyFontToAll();
  void setOnceUpdate(bool on);
  void setImeColors(std::uint32_t text, std::uint32_t background);
  // The tab sheets destroyed, first to last, each with its editor.
  void destroyAll();

 private:
  const Settings& settings() const { return program_.settings; }
  // Shows the file dialog; false when cancelled or the name cannot be held.
  bool askFileName(bool save, const std::string& preset, int filterIndex, std::string& chosen);
  // The file's text for a new document; nothing, with the message shown, when it is refused.
  std::optional<DocumentText> readForEditing(const std::string& file);
  // Puts a file's text, already read and checked, into the editor as `mode` says.
  void takeDocumentText(editor::THtmlREdit* editor, const std::string& path, DocumentText file,
                        LoadMode mode);
  void destroySheet(int index);
  void setTabCaption(int index, const std::string& fileName);
  void afterLastDocumentClosed();
  // The settings' colouring (colours and switch) and font on the editor.
  void applyColouring(editor::THtmlREdit* editor);
  void applyFont(editor::THtmlREdit* editor);
  // Runs change on every editor with ChangeNotify off, each keeping its modified flag.
  template <class F>
  void changeEveryEditor(F change);

  ProgramState& program_;
  DocumentHost& host_;
  QWidget* window_;
  PageControl* pages_;
  CommandButtons buttons_;
  // The open dialog shows the filter the user chose in it last.
  int openFilterIndex_ = 1;
};

}  // namespace app
