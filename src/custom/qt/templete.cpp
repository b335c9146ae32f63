/*
 * Supplies the texts, control names and positions that turn the shared EntryForm and EntryListForm
 * into the two template dialogs. Each constructor hands its look to the base, then copies the
 * base's control pointers into members with this dialog's own names.
 */
#include "custom/qt/templete.h"

#include "platform/help_topics.h"

namespace custom {

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const EntryFormLook& regTempLook() {
  // Values are matched by position, so their order must not change. Both rows end at the same
  // right edge: 64 + 265 = 329 and 272 + 57 = 329.
  static const EntryFormLook look = {
      "RegTempForm", "ﾃﾝﾌﾟﾚｰﾄ登録", 352, 112,
      {"Label2", "名前(&N)", 8, 19, 0, 0},
      {"NameEdit", nullptr, 64, 16, 265, 21},
      {"Label1", "ﾊﾟｽ(&P)", 8, 51, 0, 0},
      {"FileEdit", nullptr, 64, 48, 201, 21},
      {"Refbtm", "参照...", 272, 48, 57, 23},
      {"Okbtm", "OK", 104, 80, 73, 23},
      {"Cancelbtm", "ｷｬﾝｾﾙ", 184, 80, 73, 23},
      "ファイルのパスが空白のままです",
      "指定したファイルが存在しません",
      "HTML Files(*.html,*.htm)|*.html;*.htm|Text Files(*.txt,*.doc)|*.txt;*.doc|All Files(*.*)|*.*",
      false,
  };
  return look;
}

const ListFormLook& tempLook() {
  // The help topic is looked up once, when the first call builds the table.
  static const ListFormLook look = {
      EntryKind::Template, "TempForm", "ﾃﾝﾌﾟﾚｰﾄの編集", 316, 254,
      {"Label1", "ﾃﾝﾌﾟﾚｰﾄ(&T)", 16, 8, 0, 0},
      {"TempList", nullptr, 16, 24, 201, 217},
      {"Okbtm", "OK", 232, 24, 72, 23},
      {"Cancelbtm", "ｷｬﾝｾﾙ", 232, 48, 72, 23},
      {"Addbtm", "追加(&A)...", 232, 80, 72, 23},
      {"Fixbtm", "修正(&E)...", 232, 104, 72, 23},
      {"Delbtm", "削除(&D)", 232, 128, 72, 23},
      {"Helpbtm", "ﾍﾙﾌﾟ", 232, 160, 73, 23},
      platform::helpTopic("TempForm"),
      false,  // the platform puts the focus
  };
  return look;
}

// The base is constructed before these members, so they copy pointers it has already set; Label2
// belongs to the title and Label1 to the path.
TRegTempForm::TRegTempForm(QWidget* mainWindow)
    : EntryForm(regTempLook(), mainWindow),
      Label2(titleLabel),
      NameEdit(titleEdit),
      Label1(pathLabel),
      FileEdit(pathEdit),
      Refbtm(browseButton),
      Okbtm(okButton),
      Cancelbtm(cancelButton) {}

TTempForm::TTempForm(TRegTempForm& entry, QWidget* mainWindow)
    : EntryListForm(tempLook(), entry, mainWindow),
      Label1(label),
      TempList(list),
      Okbtm(okButton),
      Cancelbtm(cancelButton),
      Addbtm(addButton),
      Fixbtm(modifyButton),
      Delbtm(deleteButton),
      Helpbtm(helpButton) {}

}  // namespace custom
