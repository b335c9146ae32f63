// The menus built at run time (tools, templates, file history, tag pages), the
// shortcuts from the key file, the enabling of menu items when a menu opens, the word
// wrap switch and the help menu.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "app/file_history.h"
#include "app/qt/main_window.h"
#include "custom/key_file.h"
#include "platform/paths.h"
#include "platform/qt/help.h"
#include "platform/qt/sjis_qt.h"
#include "platform/shortcut_keys.h"
#include "platform/sjis_codec.h"
#include "support/qt/message_box.h"
#include "support/start_program.h"
#include "tags/qt/tag_palette.h"

namespace app {

namespace {

// The number a built item carries: the index of its entry in the list it was built from.
constexpr const char* kTag = "Tag";

// Removes an item; it is deleted once the event that may have come from it is over.
void discard(QMenu* menu, QAction* item) {
  menu->removeAction(item);
  if (QMenu* sub = item->menu()) sub->deleteLater();
  item->deleteLater();
}

// The items of the main menu down to the third level: the top menus, their items, and
// the items of their submenus.
std::vector<QAction*> mainMenuItems(QMenuBar* bar) {
  std::vector<QAction*> items;
  for (QAction* top : bar->actions()) {
    items.push_back(top);
    if (!top->menu()) continue;
    for (QAction* item : top->menu()->actions()) {
      items.push_back(item);
      if (!item->menu()) continue;
      for (QAction* sub : item->menu()->actions()) items.push_back(sub);
    }
  }
  return items;
}

// The menu whose item `item` is, as its opening would see it: the submenu or top menu.
QMenu* parentMenuOf(QAction* item, QMenuBar* bar) {
  for (QAction* top : bar->actions()) {
    QMenu* m = top->menu();
    if (!m) continue;
    for (QAction* a : m->actions()) {
      if (a == item) return m;
      if (a->menu() && a->menu()->actions().contains(item)) return a->menu();
    }
  }
  return nullptr;
}

}  // namespace

// A shortcut reaches its command as if its menus had been opened on the way: the
// opening handlers of the menus above the item run first (the ones bound to their
// opening), so that the item is enabled as the documents now allow before the shortcut
// is matched.
class ShortcutRefresher : public QObject {
 public:
  explicit ShortcutRefresher(THTMLMainForm* form) : QObject(form), form_(form) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != form_) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    int combination = key->keyCombination().toCombined();
    QKeySequence pressed(combination), plain(combination & ~platform::qtmod::Keypad);
    for (QAction* item : mainMenuItems(form_->MainMenu1)) {
      if (item->shortcut().isEmpty() || (item->shortcut() != pressed && item->shortcut() != plain))
        continue;
      std::vector<QMenu*> chain;
      for (QMenu* m = parentMenuOf(item, form_->MainMenu1); m;
           m = parentMenuOf(m->menuAction(), form_->MainMenu1))
        chain.insert(chain.begin(), m);
      for (QMenu* m : chain) emit m->aboutToShow();
      break;
    }
    return false;
  }

 private:
  THTMLMainForm* form_;
};

// ---- Building ----------------------------------------------------------------------

void THTMLMainForm::RebuildMenu(MenuKind kind) {
  switch (kind) {
    case MenuKind::Tags: rebuildTagMenus(); break;
    case MenuKind::Tool: rebuildToolMenu(); break;
    case MenuKind::Templete: rebuildTemplateMenu(); break;
    case MenuKind::ShortCut: rebuildShortcuts(); break;
    case MenuKind::History: rebuildHistoryMenu(); break;
  }
}

namespace {
// An item for each name at the top of the menu, in list order, named `prefix` and its
// index, each going to ToolItemClick with its index as its tag.
void addListItems(THTMLMainForm& form, QMenu* menu, const StringList& names,
                  const QString& prefix) {
  for (int i = names.Count() - 1; i >= 0; --i) {
    auto* item = new QAction(platform::toQString(names[i]), menu);
    item->setObjectName(prefix + QString::number(i));
    item->setProperty(kTag, i);
    form.bindClick(item, QM_CLICK(ToolItemClick));
    menu->insertAction(menu->actions().value(0), item);
  }
}
}  // namespace

void THTMLMainForm::rebuildToolMenu() {
  const StringList& titles = program.lists.ToolTitles;
  ToolBarMItem->setVisible(titles.Count() > 0);
  while (!ToolsMenu->actions().isEmpty() && ToolsMenu->actions().front() != ToolBarMItem)
    discard(ToolsMenu, ToolsMenu->actions().front());
  addListItems(*this, ToolsMenu, titles, QStringLiteral("ToolItem"));
}

void THTMLMainForm::rebuildTemplateMenu() {
  const StringList& names = program.lists.TemplateNames;
  while (!TempMItem->actions().isEmpty()) discard(TempMItem, TempMItem->actions().front());
  addListItems(*this, TempMItem, names, QStringLiteral("TemplateItem"));
}

void THTMLMainForm::rebuildHistoryMenu() {
  const StringList& history = program.lists.HistoryList;
  QList<QAction*> items = File1->actions();
  for (qsizetype p = items.indexOf(HistStartMBar) + 1; p < items.size() && items[p] != HistEndMBar; ++p)
    discard(File1, items[p]);
  HistStartMBar->setVisible(history.Count() > 0);
  for (int i = 0; i < history.Count(); ++i) {
    auto* item = new QAction(platform::toQString(historyCaption(i, history[i])), File1);
    item->setObjectName(QStringLiteral("HistItem%1").arg(i));
    item->setProperty(kTag, i);
    bindClick(item, QM_CLICK(HistItemClick));
    File1->insertAction(HistEndMBar, item);
  }
}

void THTMLMainForm::rebuildTagMenus() {
  while (!TagMenuItem->actions().isEmpty() && TagMenuItem->actions().front() != TagBarMItem)
    discard(TagMenuItem, TagMenuItem->actions().front());
  while (!PopTagsMItem->actions().isEmpty()) discard(PopTagsMItem, PopTagsMItem->actions().front());
  TagBarMItem->setVisible(tagSet_.PageCount() > 0);
  auto bind = [this](QObject* item) { bindClick(item, QM_CLICK(TagItemClick)); };
  tags::AddTagPageMenus(*TagMenuItem, TagBarMItem, tagSet_.get(), QStringLiteral("Tag"), bind);
  tags::AddTagPageMenus(*PopTagsMItem, nullptr, tagSet_.get(), QStringLiteral("PopTag"), bind);
}

void THTMLMainForm::rebuildShortcuts() {
  if (!shortcutRefresher_) {
    shortcutRefresher_ = new ShortcutRefresher(this);
    qApp->installEventFilter(shortcutRefresher_);
  }
  custom::KeyFileLines keys =
      custom::KeyFileLines::read(platform::toOsPath(program.programFolder + settings().KeyFile));
  // A bad value ends the rebuild there; the items before it keep their new shortcuts.
  for (QAction* item : mainMenuItems(MainMenu1)) ApplyMenuShortCut(item, keys);
}

void THTMLMainForm::ApplyMenuShortCut(QAction* item, const custom::KeyFileLines& list) {
  // A separator is captioned "-" by the key file's rules; Qt gives it no text.
  std::string name =
      custom::BehaviourName(item->isSeparator() ? std::string("-") : platform::fromQString(item->text()));
  int combination = platform::qtKeyCombinationFromShortcut(list.shortcutOf(name));
  item->setShortcut(combination ? QKeySequence(QKeyCombination::fromCombined(combination))
                                : QKeySequence());
}

// ---- Commands ------------------------------------------------------------------------

void THTMLMainForm::HistItemClick(QObject* Sender) {
  int index = Sender->property(kTag).toInt();
  if (index < 0 || index >= program.lists.HistoryList.Count()) return;
  std::string f = program.lists.HistoryList[index];
  if (!platform::fileExists(f)) {
    support::MessageBoxOver(this, platform::sj("\r\n指定したファイルが存在しません"),
                            support::mtWarning, support::mbOK);
    historyChanged();  // the settings drop the missing file
    return;
  }
  documents_->openFile(f);
}

void THTMLMainForm::ToolItemClick(QObject* Sender) {
  auto* item = qobject_cast<QAction*>(Sender);
  int i = Sender->property(kTag).toInt();
  const ProgramLists& lists = program.lists;
  if (item && ToolsMenu->actions().contains(item)) {
    if (i < 0 || i >= lists.ToolPaths.Count()) return;
    if (support::StartProgram(lists.ToolPaths[i], 1) == 0)
      support::MessageBoxOver(this, "\r\n'" + lists.ToolTitles[i] + platform::sj("'の起動に失敗しました"),
                              support::mtError, support::mbOK);
    return;
  }
  if (i < 0 || i >= lists.TemplatePaths.Count()) return;
  // Copied before the new document is made, whose making runs other handlers.
  const std::string path = lists.TemplatePaths[i];
  NewDocument("");
  // The document keeps its untitled name: the template is not its file.
  LoadDocumentFile(documents_->CurrentEditor, path, LoadMode::Write);
}

void THTMLMainForm::File1Click(QObject* Sender) {
  const bool d = !documents_->DocumentList.isEmpty();
  auto copy = [](QAction* item, QToolButton* button) { item->setEnabled(button->isEnabled()); };
  auto when = [](bool on, std::initializer_list<QAction*> items) {
    for (QAction* item : items) item->setEnabled(on);
  };
  if (Sender == File1) {
    copy(New1, NewFilebtm);
    copy(Open1, Openbtm);
    copy(Close1, Closebtm);
    copy(Save1, Savebtm);
    when(d, {SaveAs1, AllCloseMItem, AllSaveMItem, Print1, InsertMItem,
             ChgKCodeMitem->menuAction()});
    TempMItem->menuAction()->setEnabled(!TempMItem->actions().isEmpty());
  } else if (Sender == EditMItem) {
    copy(UndoMenu, Undobtn);
    copy(RedoMenu, Redobtn);
    copy(CutMenu, Cutbtm);
    copy(CopyMenu, Copybtm);
    copy(PasteMenu, Pastebtm);
    when(d, {SelectAllMenu, FindMenu, ReplaceMenu, NextMenu, ChgCollMenu->menuAction(),
             InsDateMItem, MoveTopMItem, MoveEndMItem});
  } else if (Sender == BrowMenu) {
    when(d, {NetscapeMenu, IExploreMenu});
  } else if (Sender == TagMenuItem) {
    for (QAction* item : TagMenuItem->actions()) {
      if (item == TagBarMItem) break;
      item->setEnabled(d);
    }
  } else if (Sender == REditPMenu) {
    when(d, {PopTagsMItem->menuAction(), PNetscapeMenu, PIExploreMenu, SelectAllMItem});
    copy(UndoMItem, Undobtn);
    copy(RedoMItem, Redobtn);
    copy(CutMItem, Cutbtm);
    copy(CopyMItem, Copybtm);
    copy(PasteMItem, Pastebtm);
  } else if (Sender == ControlPMenu) {
    copy(NewCpMItem, NewFilebtm);
    copy(OpenCpMItem, Openbtm);
    copy(CloseCpMItem, Closebtm);
    copy(SaveCpMItem, Savebtm);
    when(d, {AllCloseCpMItem, SaveAsCpMItem, AllSaveCpMItem});
  } else if (Sender == PropPMenu) {
    // The inspector's row editors are its combo boxes.
    bool inRowEditor = qobject_cast<QComboBox*>(QApplication::focusWidget()) != nullptr;
    when(inRowEditor, {CutPropPMItem, CopyPropPMItem, PastePropPMItem, SelAll1PropPMItem});
  } else if (Sender == Help1) {
    // The inspector's header carries the help number of the tag it shows.
    FeelHelp->setEnabled(inspector_->TagNamePanel->property("HelpContext").toInt() != 0);
  }
}

void THTMLMainForm::WordWrapMenuClick(QObject*) {
  WordWrapMenu->setChecked(!WordWrapMenu->isChecked());
  settings().WordWrap = WordWrapMenu->isChecked();
  documents_->setWordWrap(settings().WordWrap);
  writeSettings();
}

void THTMLMainForm::FeelHelpClick(QObject* Sender) {
  if (Sender == FeelHelp) {
    long topic = inspector_->TagNamePanel->property("HelpContext").toInt();
    platform::showHelp(program.helpFile, platform::HelpContext, topic);
  } else if (Sender == ContentsHelp) {
    platform::showHelp(program.helpFile, platform::HelpFinder, 1);
  } else if (Sender == TopicHelp) {
    platform::showHelp(program.helpFile, platform::HelpKey, 0);
  }
}

}  // namespace app
