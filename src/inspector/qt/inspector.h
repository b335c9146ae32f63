#pragma once
// The attribute inspector: the panel on the left of the main window that shows the tag
// around the caret of the current document. Its header TagNamePanel names the tag; the
// grid ProperSg has one row per attribute of the tag's definition, the value in column
// 1; the row being edited carries a name panel and a row editor laid over the grid.
// An edited value is written back into the document as one recorded replacement.
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "inspector/tag_analysis.h"
#include "inspector/tag_rewrite.h"
#include "platform/virtual_keys.h"
#include "tags/live_tag_set.h"

class QAbstractScrollArea;
class QComboBox;
class QLabel;
class QTableWidget;
class QWidget;

namespace editor {
class THtmlREdit;
}

namespace inspector {

// The settings the inspector reads at the moment it uses them.
struct InspectorOptions {
  std::uint8_t OptReWrite = 0;  // 0 write back on Enter, 1 at every change
  std::uint8_t URLStyle = 0;
  std::uint8_t URLChar = 0;
};

// What the inspector asks of the window that holds it.
class InspectorHost {
 public:
  virtual ~InspectorHost() = default;
  virtual editor::THtmlREdit* currentEditor() = 0;  // null while no document is open
  virtual void UpdateCutCopy(QObject* control) = 0;
  virtual InspectorOptions inspectorOptions() = 0;
};

// The three styles of a row editor.
enum class RowStyle { Simple, DropDown, DropDownList };

class Inspector : public QObject {
  Q_OBJECT

 public:
  // The header and the grid go on `panel`; the row pairs come with createRows.
  // InspectRequest and ExitRewrite are the program's flags (see RichEdit1SelectionChange).
  Inspector(QWidget* panel, const tags::LiveTagSet& tagSet, InspectorHost& host,
            bool& InspectRequest, bool& ExitRewrite);
  ~Inspector() override;

  QWidget* ProperPanel;
  QLabel* TagNamePanel;
  QTableWidget* ProperSg = nullptr;  // made with the rows
  std::array<QLabel*, kMaxAttributes> RowPanels{};
  std::array<QComboBox*, kMaxAttributes> RowEditors{};

  // The state of the last refresh.
  TAllSel AllSel;
  int CurPage = -1, CurTag = -1;
  bool GridShowsTag = false;

  // The grid, the 15 name panels and row editors, once, at start-up; then ClearInspector.
  void createRows();
  void AnalyseTagAtCaret(editor::THtmlREdit* editor);
  // The refresh's work after its first step: the analysis, the match and the rows.
  void showTagAt(editor::THtmlREdit* editor);
  void ClearInspector();
  // The header's caption, hint and help context.
  void setHeader(const std::string& caption, const std::string& hint, int helpContext);
  // Rebuilds the tag from the rows after `row`'s editor changed, and writes it into the
  // current document when it changed.
  void RewriteTag(int row);

  // The row editors' and name panels' handlers; Sender is the row's editor or panel.
  void ComboOnChange(QObject* Sender);
  // Key is a virtual key; 0 when the handler has swallowed it.
  void ComboOnKeyDown(QObject* Sender, int& Key, platform::ShiftState Shift);
  void ComboOnEnter(QObject* Sender);
  void ComboOnExit(QObject* Sender);
  void PanelOnClick(QObject* Sender);
  void ComboOnDblClick(QObject* Sender);
  void SelAll1PropPMItemClick();
  // The grid's and the panel's.
  void ProperSgSelectCell(int row);
  void ProperPanelResize();

  // The definition whose rows are shown, as it was when they were filled.
  const tags::TTag& shownDefinition() const { return shown_; }
  // The text the row editor shows (its line, or its chosen item).
  static QString editorText(const QComboBox* rowEditor);
  RowStyle styleOf(int row) const { return styles_[row]; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void makeGrid();
  QAbstractScrollArea* gridStandIn_ = nullptr;  // in the grid's place until it is made
  void setStyle(int row, RowStyle style);
  void watchEditor(int row);
  void setCell(int row, int column, const QString& text);
  QString cell(int row, int column) const;
  void showPair(int row, bool visible);
  int rowOf(QObject* control) const;
  int visibleRow() const;
  void setEditorText(int row, const QString& text);
  std::string chosenValue(int kind);

  const tags::LiveTagSet& tagSet_;
  InspectorHost& host_;
  bool& InspectRequest;
  bool& ExitRewrite;
  tags::TTag shown_;  // the definition the rows were filled from
  QPointer<editor::THtmlREdit> analysed_;  // the editor of AllSel
  std::array<RowStyle, kMaxAttributes> styles_{};
  QColor lastColor_ = Qt::black;  // where the colour dialog opens next
  bool filling_ = false;  // the program is filling the rows: no handler runs
};

}  // namespace inspector
