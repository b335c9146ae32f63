// The tag set editor run from the Tag menu, and the palette, the Tag menus and the
// shortcuts it leaves behind.
#include <QCoreApplication>
#include <QFileInfo>

#include <memory>

#include "app/qt/main_window.h"
#include "platform/qt/error_report.h"
#include "platform/qt/modal.h"
#include "platform/qt/sjis_qt.h"
#include "support/qt/message_box.h"
#include "tags/qt/tag_edit.h"

namespace app {

void THTMLMainForm::K1Click(QObject*) {
  tags::TagEditContext context;
  context.mainWindow = this;
  context.programFolder = program.programFolder;
  context.helpFile = program.helpFile;
  // Where tag files belong, named as the program there.
  context.programName = program.programFolder +
                        platform::fromQString(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
  context.tagFile = &settings().TagFile;
  context.saveSettings = [this] { writeSettings(); };

  {
    // The editor works on a copy: the live set is only ever what the tag file holds.
    auto working = std::make_unique<tags::TTagSet>(tagSet_.get());
    tags::TTagEditForm3 attribute(context);
    tags::TTagEditForm2 tag(context, attribute);
    tags::TTagEditForm1 pageName(context);
    tags::TTagEditForm form(context, *working, pageName, tag);
    for (QWidget* dialog : std::initializer_list<QWidget*>{&form, &pageName, &tag, &attribute})
      support::CentreOver(this, dialog);
    platform::modal().showModal(form);
  }

  // However the editor closed, what survives is what the tag file holds.
  platform::guarded([this] { ReadTagFile(); });
  BuildTagPalette();
  RebuildMenu(MenuKind::Tags);
  RebuildMenu(MenuKind::ShortCut);
}

}  // namespace app
