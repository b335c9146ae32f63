// The virtual-key table writes the Qt key values out, so that it stays Qt-free; this
// file holds it to Qt's own values.
#include <Qt>

#include "platform/virtual_keys_table.h"

namespace platform::qtkey {
// An unqualified name is the table's constant, found through this namespace, and the Qt:: name
// beside it is Qt's own; a difference stops the build.
static_assert(Escape == Qt::Key_Escape && Tab == Qt::Key_Tab && Backtab == Qt::Key_Backtab);
static_assert(Backspace == Qt::Key_Backspace && Return == Qt::Key_Return && Enter == Qt::Key_Enter);
static_assert(Insert == Qt::Key_Insert && Delete == Qt::Key_Delete && Pause == Qt::Key_Pause);
static_assert(Print == Qt::Key_Print && Clear == Qt::Key_Clear && Home == Qt::Key_Home);
static_assert(End == Qt::Key_End && Left == Qt::Key_Left && Up == Qt::Key_Up);
static_assert(Right == Qt::Key_Right && Down == Qt::Key_Down && PageUp == Qt::Key_PageUp);
static_assert(PageDown == Qt::Key_PageDown && Shift == Qt::Key_Shift && Control == Qt::Key_Control);
static_assert(Alt == Qt::Key_Alt && CapsLock == Qt::Key_CapsLock && NumLock == Qt::Key_NumLock);
// Qt numbers F1 to F24 consecutively, so holding F1 and F1 + 23 to their Qt values covers the keys
// between, reached as offsets from F1.
static_assert(ScrollLock == Qt::Key_ScrollLock && F1 == Qt::Key_F1 && F1 + 23 == Qt::Key_F24);
static_assert(Menu == Qt::Key_Menu && Kanji == Qt::Key_Kanji && Muhenkan == Qt::Key_Muhenkan);
static_assert(Henkan == Qt::Key_Henkan && HiraganaKatakana == Qt::Key_Hiragana_Katakana);
static_assert(ZenkakuHankaku == Qt::Key_Zenkaku_Hankaku && EisuToggle == Qt::Key_Eisu_toggle);
// Qt's codes for these keys are the character codes, 'A' being 0x41 in both, so plain character
// literals can serve as key values.
static_assert(Yen == Qt::Key_yen && 'A' == Qt::Key_A && ':' == Qt::Key_Colon && '@' == Qt::Key_At);
}  // namespace platform::qtkey
