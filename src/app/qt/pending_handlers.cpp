// The handlers and start-up steps whose features are still to come, by feature. Each
// does nothing until its feature fills it in; the controls bound to them are in place.
#include "app/qt/main_window.h"

namespace app {

// ---- Tag definitions, the tag palette and the Tag menus -----------------------------

void THTMLMainForm::ReadTagFile() {}
void THTMLMainForm::BuildTagPalette() {}
// The live tag set's page count; its pages bring their submenus with them.
int THTMLMainForm::tagPageCount() const { return 0; }

// ---- The tag set editor -------------------------------------------------------------

void THTMLMainForm::K1Click(QObject*) {}

// ---- The attribute inspector --------------------------------------------------------

void THTMLMainForm::createInspectorRows() {}
void THTMLMainForm::ClearInspector() {}
void THTMLMainForm::SelAll1PropPMItemClick(QObject*) {}

// ---- Editing commands and the text transformations ----------------------------------

void THTMLMainForm::CutbtmClick(QObject*) {}
void THTMLMainForm::UndobtnClick(QObject*) {}
void THTMLMainForm::SelectAllMenuClick(QObject*) {}
void THTMLMainForm::FindMenuClick(QObject*) {}
void THTMLMainForm::ReplaceMenuClick(QObject*) {}
void THTMLMainForm::NextMenuClick(QObject*) {}
void THTMLMainForm::ReMoveMItemClick(QObject*) {}
void THTMLMainForm::InsDateMItemClick(QObject*) {}
void THTMLMainForm::MoveTopMItemClick(QObject*) {}
void THTMLMainForm::RefreshMenuClick(QObject*) {}
void THTMLMainForm::Print1Click(QObject*) {}

// ---- Browser preview ----------------------------------------------------------------

void THTMLMainForm::NetscapeMenuClick(QObject*) {}
void THTMLMainForm::KNNN1Click(QObject*) {}

// ---- Key assignment -----------------------------------------------------------------

void THTMLMainForm::K9Click(QObject*) {}

// ---- External tools and templates ---------------------------------------------------

void THTMLMainForm::KR2Click(QObject*) {}
void THTMLMainForm::K11Click(QObject*) {}
void THTMLMainForm::ToolItemClick(QObject*) {}

// ---- The general settings and font dialogs ------------------------------------------

void THTMLMainForm::KS2Click(QObject*) {}
void THTMLMainForm::KF1Click(QObject*) {}

}  // namespace app
