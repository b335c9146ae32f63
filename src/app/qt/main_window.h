#pragma once
// The main window: the tool bar with its buttons and the tag palette, the inspector
// panel, the page control of the documents, the main menu and the three popup menus.
// It is the composition root: its handlers are the program's entry points, bound to the
// controls by member pointer, and they hand the work to the subsystem that owns it.
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/document_files.h"
#include "custom/key_file.h"
#include "app/qt/document_set.h"
#include "app/qt/program_state.h"
#include "app/settings.h"
#include "inspector/qt/inspector.h"
#include "platform/virtual_keys.h"
#include "preview/qt/browser_preview.h"
#include "support/qt/drop_accept.h"
#include "support/qt/split_panel.h"
#include "tags/live_tag_set.h"

class QAction;
class QFrame;
class QMenu;
class QMenuBar;
class QToolButton;

namespace editor {
class TFindDialog;
}

namespace app {

class Aligner;
class Bevel;
class PageControl;
class Panel;

// The menus that RebuildMenu builds from program data.
enum class MenuKind { Tags, Tool, Templete, ShortCut, History };

// When start-up builds what the window's first frame does not show: the inspector's
// rows, the palette's pages other than the first, and the menus built from program data.
// The program has them built right after that frame, so that its window appears sooner;
// input, and a document opened before that, wait for them.
enum class HiddenParts { AtOnce, AfterFirstFrame };

class THTMLMainForm : public QWidget,
                      public PlacementHost,
                      public DocumentHost,
                      public inspector::InspectorHost {
  Q_OBJECT
 public:
  // `arguments`: the command line after the program name, in the OS encoding. The
  // constructor applies the form's properties and then runs FormCreate.
  explicit THTMLMainForm(ProgramState& state, std::vector<std::string> arguments = {},
                         QWidget* parent = nullptr, HiddenParts hiddenParts = HiddenParts::AtOnce);
  ~THTMLMainForm() override;

  ProgramState& program;
  Settings& settings() { return program.settings; }
  DocumentSet& documents() { return *documents_; }
  preview::BrowserPreview& browserPreview() { return *browserPreview_; }
  // The live tag set, from which the palette and the Tag menus are built.
  tags::LiveTagSet& tagSet() { return tagSet_; }
  // The attribute inspector on ProperPanel, which owns it.
  inspector::Inspector& inspector() { return *inspector_; }

  // Controls.
  QMenuBar* MainMenu1;
  Panel* ControlPanel;
  Bevel *Bevel1, *Bevel2;
  QToolButton *NewFilebtm, *Openbtm, *Savebtm, *Closebtm, *Cutbtm, *Copybtm, *Pastebtm,
      *Undobtn, *Redobtn;
  PageControl* TagbtnPg;
  support::TSplitPanel* ProperPanel;
  QFrame* Panel1;
  PageControl* RichEditPc;
  support::TDropAccept* DropAccept1;

  // Menus (a submenu's item is its menuAction()) and menu items. The menus start null,
  // so that building them can tell a parent that is not made yet.
  QMenu *File1{}, *TempMItem{}, *ChgKCodeMitem{}, *EditMItem{}, *ChgCollMenu{}, *BrowMenu{},
      *TagMenuItem{}, *ToolsMenu{}, *SetMItem{}, *ReadCodeMItem{}, *WriteCodeMItem{}, *Help1{},
      *REditPMenu{}, *PopTagsMItem{}, *ControlPMenu{}, *PropPMenu{};
  QAction *New1, *Open1, *Close1, *AllCloseMItem, *N1, *Save1, *SaveAs1, *AllSaveMItem, *N18,
      *InsertMItem, *KJISS2, *JISJ3, *EUCE3, *N2, *Print1, *HistStartMBar, *HistEndMBar,
      *Exit1, *UndoMenu, *RedoMenu, *K3, *CutMenu, *CopyMenu, *PasteMenu, *SelectAllMenu, *N4,
      *FindMenu, *ReplaceMenu, *NextMenu, *N14, *toSmallMItem, *toBigMItem, *ToHankMItem, *N17,
      *ReMoveMItem, *KeepTagMItem, *ToSplChMItem, *N15, *ToPtagMItem, *ToBRtagMItem,
      *InsDateMItem, *N16, *MoveTopMItem, *MoveEndMItem, *N5, *RefreshMenu, *NetscapeMenu,
      *IExploreMenu, *N10, *KNNN1, *KIE1, *TagBarMItem, *TagEditMItem, *ToolBarMItem, *KR2,
      *KS2, *K9, *K11, *KF1, *N12, *KA2, *KJISS1, *JISJ2, *EUCE2, *KA1, *ShiftJISS1, *JISJ1,
      *EUCE1, *N13, *WordWrapMenu, *FeelHelp, *ContentsHelp, *TopicHelp, *N6, *About1, *N3,
      *UndoMItem, *RedoMItem, *N9, *CutMItem, *CopyMItem, *PasteMItem, *SelectAllMItem, *N8,
      *PNetscapeMenu, *PIExploreMenu, *N11, *KH1, *NewCpMItem, *OpenCpMItem, *CloseCpMItem,
      *AllCloseCpMItem, *N7, *SaveCpMItem, *SaveAsCpMItem, *AllSaveCpMItem, *CutPropPMItem,
      *CopyPropPMItem, *PastePropPMItem, *SelAll1PropPMItem;

  // A click handler and its name (see QM_CLICK).
  using Handler = void (THTMLMainForm::*)(QObject* Sender);
  struct Click {
    Handler handler = nullptr;
    const char* name = nullptr;
  };
  // Binds a control's click (an action's trigger, a button's click, a menu's opening, a
  // page chosen) to the handler, run under the error guard with the control as sender.
  // The handler's name labels the control as its property "OnClick", for those who read
  // the interface from outside. Throws std::logic_error for a control of another kind.
  void bindClick(QObject* control, Click click);

  // The form's own events.
  void FormCreate();
  void FormShow();
  void FormResize();
  void ControlPanelResize();
  void FormCloseQuery(bool& CanClose);
  void FormClose();

  // PlacementHost: the window's frame position and size, and ProperPanel's width.
  int windowTop() const override;
  int windowLeft() const override;
  int windowHeight() const override;
  int windowWidth() const override;
  int propWidth() const override;
  void setWindowTop(int) override;
  void setWindowLeft(int) override;
  void setWindowHeight(int) override;
  void setWindowWidth(int) override;
  void setPropWidth(int) override;
  int screenWidth() const override;
  int screenHeight() const override;
  int screenLeft() const override;
  int screenTop() const override;

 public:
  // Click handlers; `Sender` is the control that was used. Each feature's handlers are
  // in a unit of their own (editing_commands.cpp, tag_commands.cpp, ...).
  void Exit1Click(QObject* Sender);
  void About1Click(QObject* Sender);
  // Documents and files: the document set's commands.
  void NewFilebtmClick(QObject* Sender);
  void OpenbtmClick(QObject* Sender);
  void SavebtmClick(QObject* Sender);
  void SaveAs1Click(QObject* Sender);
  void AllSaveMItemClick(QObject* Sender);
  void ClosebtmClick(QObject* Sender);
  void AllCloseMItemClick(QObject* Sender);
  void RichEditPcChange(QObject* Sender);
  void InsertMItemClick(QObject* Sender);
  void KJISS2Click(QObject* Sender);
  void KA2Click(QObject* Sender);
  void DropAccept1Dropped(QObject* Sender);
  // Editing.
  void CutbtmClick(QObject* Sender);
  void UndobtnClick(QObject* Sender);
  void SelectAllMenuClick(QObject* Sender);
  void FindMenuClick(QObject* Sender);
  void ReplaceMenuClick(QObject* Sender);
  void NextMenuClick(QObject* Sender);
  void ReMoveMItemClick(QObject* Sender);
  void InsDateMItemClick(QObject* Sender);
  void MoveTopMItemClick(QObject* Sender);
  void RefreshMenuClick(QObject* Sender);
  void Print1Click(QObject* Sender);
  // The find and replace dialogs' buttons, and the search they share.
  void FindDialog1Find(QObject* Sender);
  void ReplaceDialog1Find(QObject* Sender);
  void ReplaceDialog1Replace(QObject* Sender);
  bool DoFind(editor::THtmlREdit* editor, editor::TFindDialog* dialog);
  // The modeless find and replace dialogs, made when first needed.
  editor::TFindDialog* FindDialog1();
  editor::TFindDialog* ReplaceDialog1();
  // Which dialog action ran last: 0 find in FindDialog1, 1 replace, 2 find in
  // ReplaceDialog1.
  std::uint8_t FindMode = 0;
  // Browser, tags, tools, settings, help.
  void NetscapeMenuClick(QObject* Sender);
  void KNNN1Click(QObject* Sender);
  void K1Click(QObject* Sender);
  void KR2Click(QObject* Sender);
  void KS2Click(QObject* Sender);
  void K9Click(QObject* Sender);
  void K11Click(QObject* Sender);
  void KF1Click(QObject* Sender);
  void WordWrapMenuClick(QObject* Sender);
  void FeelHelpClick(QObject* Sender);
  void SelAll1PropPMItemClick(QObject* Sender);
  // Menus built at run time, and the opening of menus.
  void ToolItemClick(QObject* Sender);
  void HistItemClick(QObject* Sender);
  void File1Click(QObject* Sender);
  // The palette's buttons and the Tag menus' tag items.
  void TagbtmClick(QObject* Sender);
  void TagItemClick(QObject* Sender);

  // Operations that the start-up, showing and closing sequences run at fixed moments.
  void createInspectorRows();
  void ReadTagFile();
  void BuildTagPalette();
  void RebuildMenu(MenuKind kind);
  // Inserts the tag in that slot of the live set into the editor, then refreshes the
  // inspector; a slot outside the set does nothing.
  void InsertTag(int page, int tag, editor::THtmlREdit* editor);
  // The document set's operations, as the showing and the closing run them.
  virtual editor::THtmlREdit* NewDocument(const std::string& name);
  virtual std::string LongPathName(const std::string& path);
  virtual void LoadDocumentFile(editor::THtmlREdit* editor, const std::string& path,
                                LoadMode mode);
  // A platform::MessageAnswer (Yes, No, Cancel), or AnswerNone.
  virtual int AskSaveChanges(editor::THtmlREdit* editor);
  virtual bool SaveDocument(SaveMode mode, int index, const std::string& fileName,
                            std::uint8_t kanjiCode);
  virtual std::string fileNameOf(editor::THtmlREdit* editor);

  // The editors' notifications: text changed, selection changed (the inspector's
  // refresh), key down and mouse down.
  void RichEdit1Change(QObject* Sender);
  void RichEdit1SelectionChange(QObject* Sender) override;
  void Richedit1OnKeyDown(QObject* Sender, int& Key, platform::ShiftState Shift);
  void Richedit1MouseDown(QObject* Sender);
  // Empties the inspector, its header too, once no document is left.
  void ClearInspector() override;
  // The inspector's refresh, asked for and run at once: after a tag has been inserted,
  // and after undo and redo.
  void refreshInspector();
  void ProperPanelResize();
  void UpdateCutCopy(QObject* control) override;
  // Sets a main-menu item's shortcut from the key file's lines.
  void ApplyMenuShortCut(QAction* item, const custom::KeyFileLines& list);

  // DocumentHost.
  void connectEditor(editor::THtmlREdit* editor) override;
  void historyChanged() override;
  // InspectorHost.
  editor::THtmlREdit* currentEditor() override;
  inspector::InspectorOptions inspectorOptions() override;

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QRect screenArea() const;  // the screen the window opens on
  void createControls();
  void createSpeedButtons();
  void createMenus();
  void attachPopup(QWidget* control, QMenu* menu);
  void writeSettings();
  // The palette with only its first page's buttons; gives the step that adds the others.
  std::function<void()> buildTagPaletteFirstPage();
  void showPictureRefusals(const std::vector<std::string>& refusals);
  // Builds at once the hidden parts that wait for the first frame, for what needs them.
  void requireHiddenParts();

  // Menus (menus.cpp).
  void rebuildToolMenu();
  void rebuildTemplateMenu();
  void rebuildHistoryMenu();
  void rebuildTagMenus();
  void rebuildShortcuts();
  QObject* shortcutRefresher_ = nullptr;

  // The tools dialog (kind Tool) or the templates dialog (Templete), and after it the
  // lists it edits as the store holds them, and their menu (tools_templates.cpp).
  void editEntryLists(MenuKind kind);
  void readBackEntryLists(MenuKind kind);

  // Editing (editing_commands.cpp): the control that has the focus in this window, and
  // the search from `from` that DoFind and replace all share.
  QWidget* activeControl() const;
  bool activeIsDocumentEditor() const;
  bool findFrom(editor::THtmlREdit* editor, editor::TFindDialog* dialog, std::size_t from);
  void replaceSelection(editor::THtmlREdit* editor, const std::string& replacement);
  editor::TFindDialog* findDialog(editor::TFindDialog*& dialog, bool withReplace);
  editor::TFindDialog* findDialog_ = nullptr;
  editor::TFindDialog* replaceDialog_ = nullptr;

  std::unique_ptr<DocumentSet> documents_;
  // The current editor takes the keyboard when the window is next activated: at
  // start-up, and when one of the program's own windows gives the activation back.
  bool editorTakesFocus_ = true;
  // The browser commands (browser_commands.cpp), and the documents as they see them.
  void createBrowserPreview();
  std::unique_ptr<preview::PreviewDocuments> previewDocuments_;
  std::unique_ptr<preview::BrowserPreview> browserPreview_;
  tags::LiveTagSet tagSet_;
  inspector::Inspector* inspector_;
  std::vector<std::string> arguments_;
  HiddenParts hiddenParts_;
  Aligner* formAligner_;
  Aligner* panelAligner_;
  bool shown_ = false;
};

}  // namespace app

// The Click of a handler of the main window, with its name.
#define QM_CLICK(handler) \
  ::app::THTMLMainForm::Click { &::app::THTMLMainForm::handler, #handler }
