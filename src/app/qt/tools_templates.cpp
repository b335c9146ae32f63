// The external tools dialog and the templates dialog, run from the main window, and the
// lists and menus they leave behind.
#include <memory>

#include "app/qt/main_window.h"
#include "custom/qt/templete.h"
#include "custom/qt/tool.h"
#include "platform/qt/modal.h"
#include "platform/registry.h"
#include "support/qt/message_box.h"

namespace app {
namespace {

void assign(StringList& list, const std::vector<std::string>& items) {
  list.Clear();
  for (const std::string& item : items) list.Add(item);
}

struct EditedLists {
  StringList& titles;
  StringList& paths;
};

EditedLists editedLists(ProgramLists& lists, MenuKind kind) {
  if (kind == MenuKind::Tool) return {lists.ToolTitles, lists.ToolPaths};
  return {lists.TemplateNames, lists.TemplatePaths};
}

}  // namespace

void THTMLMainForm::KR2Click(QObject*) { editEntryLists(MenuKind::Tool); }
void THTMLMainForm::K11Click(QObject*) { editEntryLists(MenuKind::Templete); }

void THTMLMainForm::editEntryLists(MenuKind kind) {
  // The entry dialog outlives the list dialog, which refers to it.
  std::unique_ptr<custom::EntryForm> entry;
  std::unique_ptr<custom::EntryListForm> list;
  if (kind == MenuKind::Tool) {
    auto regTool = std::make_unique<custom::TRegToolForm>(this);
    list = std::make_unique<custom::TToolForm>(*regTool, this);
    entry = std::move(regTool);
  } else {
    auto regTemp = std::make_unique<custom::TRegTempForm>(this);
    list = std::make_unique<custom::TTempForm>(*regTemp, this);
    entry = std::move(regTemp);
  }
  support::CentreOver(this, entry.get());
  support::CentreOver(this, list.get());

  EditedLists edited = editedLists(program.lists, kind);
  list->helpFile = program.helpFile;
  list->setLists(edited.titles.items(), edited.paths.items(), kMaxListEntries);
  list->OnSave = [this, edited](const custom::EntryListEditor& lists) {
    assign(edited.titles, lists.titles());
    assign(edited.paths, lists.paths());
    writeSettings();
  };
  platform::modal().showModal(*list);

  // However the dialog closed, the lists are what the store holds: a cancelled dialog's
  // edits are dropped.
  readBackEntryLists(kind);
  RebuildMenu(kind);
  // Only the tools dialog gives its items their keys again.
  if (kind == MenuKind::Tool) RebuildMenu(MenuKind::ShortCut);
}

void THTMLMainForm::readBackEntryLists(MenuKind kind) {
  // Only the dialog's lists are read back. A setting changed since the store was last
  // written (a write that failed, or another instance writing the store) stays as the
  // window shows it.
  Settings stored = settings();
  ProgramLists storedLists;
  SettingsIO(SettingsMode::Read, stored, storedLists, *this, program.programFolder,
             platform::RegistryKey::defaultPath());
  EditedLists from = editedLists(storedLists, kind), to = editedLists(program.lists, kind);
  to.titles = from.titles;
  to.paths = from.paths;
}

}  // namespace app
