// The shortcut mapping writes Qt's modifier bits out, so that it stays Qt-free; this
// file holds it to Qt's own values.
#include <Qt>

#include "platform/shortcut_keys.h"

namespace platform::qtmod {
static_assert(Shift == Qt::ShiftModifier && Control == Qt::ControlModifier);
static_assert(Alt == Qt::AltModifier && Keypad == Qt::KeypadModifier);
static_assert(Meta == Qt::MetaModifier);
}  // namespace platform::qtmod
