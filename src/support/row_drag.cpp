/*
 * Moves a selection at most one row towards the pointer.
 */
#include "support/row_drag.h"

namespace support {

int DragSelectionStep(int selected, int y, int rowHeight) {
  if (y < selected * rowHeight) return selected > 0 ? selected - 1 : selected;
  // Row 2 at height 13 stays selected for y 26 to 39.
  if (y > (selected + 1) * rowHeight) return selected + 1;
  return selected;
}

}  // namespace support
