// The handlers and start-up steps whose features are still to come, by feature. Each
// does nothing until its feature fills it in; the controls bound to them are in place.
#include "app/qt/main_window.h"

namespace app {

// ---- Editing commands and the text transformations ----------------------------------

void THTMLMainForm::CutbtmClick(QObject*) {}
void THTMLMainForm::UndobtnClick(QObject*) {}
void THTMLMainForm::SelectAllMenuClick(QObject*) {}
void THTMLMainForm::FindMenuClick(QObject*) {}
void THTMLMainForm::ReplaceMenuClick(QObject*) {}
void THTMLMainForm::NextMenuClick(QObject*) {}
void THTMLMainForm::InsDateMItemClick(QObject*) {}
void THTMLMainForm::MoveTopMItemClick(QObject*) {}
void THTMLMainForm::RefreshMenuClick(QObject*) {}
void THTMLMainForm::Print1Click(QObject*) {}

}  // namespace app
