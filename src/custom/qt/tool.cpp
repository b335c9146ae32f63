/*
 * Describes the two external tool dialogs as data and leaves their behaviour to EntryForm and
 * EntryListForm. The look functions give the bases their texts and layout; the constructors then
 * give the bases' controls a second set of names, so both names reach the same widget.
 */
#include "custom/qt/tool.h"

#include "platform/help_topics.h"

namespace custom {

const EntryFormLook& regToolLook() {
  // Filled by position: a value added or moved here shifts the meaning of those after it. The
  // title field and the browse button share a right edge, 72 + 273 = 288 + 57 = 345.
  static const EntryFormLook look = {
      "RegToolForm", "外部ﾂｰﾙ登録", 369, 111,
      {"Label2", "タイトル(&T)", 8, 19, 0, 0},
      {"ToolTitleEdit", nullptr, 72, 16, 273, 21},
      {"Label1", "ﾌﾟﾛｸﾞﾗﾑ(&P)", 8, 51, 0, 0},
      {"ToolPathEdit", nullptr, 72, 48, 209, 21},
      {"Refbtm", "参照...", 288, 48, 57, 23},
      {"AllTagOkbtm", "OK", 112, 80, 72, 23},
      {"AllTagCanbtm", "ｷｬﾝｾﾙ", 192, 80, 72, 23},
      "プログラムの指定が空白のままです",
      "指定したプログラムは存在しません",
      // Programs here carry no extension: the dialog offers the files one may run.
      "実行ﾌｧｲﾙ|*",
      true,
  };
  return look;
}

// Every caller shares this one constant table, made at the first call.
const ListFormLook& toolLook() {
  static const ListFormLook look = {
      EntryKind::Tool, "ToolForm", "外部ﾂｰﾙ編集", 315, 252,
      {"Label1", "外部ﾂｰﾙ(&T)", 16, 8, 0, 0},
      {"AllToolList", nullptr, 16, 24, 201, 217},
      {"AllToolOkbtm", "OK", 232, 24, 72, 23},
      {"AllToolCanbtm", "ｷｬﾝｾﾙ", 232, 48, 72, 23},
      {"ToolAddbtm", "追加(&A)...", 232, 80, 72, 23},
      {"ToolFixbtm", "修正(&E)...", 232, 104, 72, 23},
      {"ToolDelbtm", "削除(&D)", 232, 128, 72, 23},
      {"Helpbtm", "ﾍﾙﾌﾟ", 232, 160, 73, 23},
      platform::helpTopic("ToolForm"),
      true,
  };
  return look;
}

// AllTagOkbtm and AllTagCanbtm are this entry dialog's buttons; the similarly named AllToolOkbtm
// and AllToolCanbtm belong to the list.
TRegToolForm::TRegToolForm(QWidget* mainWindow)
    : EntryForm(regToolLook(), mainWindow),
      Label2(titleLabel),
      ToolTitleEdit(titleEdit),
      Label1(pathLabel),
      ToolPathEdit(pathEdit),
      Refbtm(browseButton),
      AllTagOkbtm(okButton),
      AllTagCanbtm(cancelButton) {}

// The caller makes the entry form first, as it is passed in by reference.
TToolForm::TToolForm(TRegToolForm& entry, QWidget* mainWindow)
    : EntryListForm(toolLook(), entry, mainWindow),
      Label1(label),
      AllToolList(list),
      AllToolOkbtm(okButton),
      AllToolCanbtm(cancelButton),
      ToolAddbtm(addButton),
      ToolFixbtm(modifyButton),
      ToolDelbtm(deleteButton),
      Helpbtm(helpButton) {}

}  // namespace custom
