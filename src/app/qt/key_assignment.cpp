// The key assignment dialog, run from the main window, and the shortcuts it leaves.
#include "app/qt/main_window.h"
#include "custom/qt/key.h"
#include "platform/qt/modal.h"
#include "support/qt/message_box.h"

namespace app {

void THTMLMainForm::K9Click(QObject*) {
  {
    custom::TKeyForm form({MainMenu1, program.programFolder, program.helpFile,
                           &settings().KeyFile, [this] { writeSettings(); }},
                          this);
    support::CentreOver(this, &form);
    platform::modal().showModal(form);
  }
  // After Cancel too: the save button may have written over the live key file.
  RebuildMenu(MenuKind::ShortCut);
}

}  // namespace app
