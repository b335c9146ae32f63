// The attribute inspector at the main window: its rows made at start-up, its refresh
// on request, its emptying, and the settings and the document it works with.
#include "app/qt/main_window.h"

namespace app {

void THTMLMainForm::createInspectorRows() { inspector_->createRows(); }

void THTMLMainForm::ClearInspector() {
  requireHiddenParts();
  inspector_->ClearInspector();
  inspector_->setHeader("", "", 0);
}

void THTMLMainForm::refreshInspector() {
  program.InspectRequest = true;
  RichEdit1SelectionChange(documents_->CurrentEditor);
}

void THTMLMainForm::ProperPanelResize() { inspector_->ProperPanelResize(); }

void THTMLMainForm::SelAll1PropPMItemClick(QObject*) { inspector_->SelAll1PropPMItemClick(); }

editor::THtmlREdit* THTMLMainForm::currentEditor() {
  return documents_->CurrentIndex >= 0 ? documents_->CurrentEditor : nullptr;
}

inspector::InspectorOptions THTMLMainForm::inspectorOptions() {
  const Settings& s = settings();
  return {s.OptReWrite, s.URLStyle, s.URLChar};
}

}  // namespace app
