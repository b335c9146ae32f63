#pragma once
// How a list's selection follows the pointer while one of its rows, or a row of another
// list, is dragged over it: one row per movement, on rows of a fixed height.
namespace support {

// The lists that take dragged rows draw their rows this many pixels high.
inline constexpr int kListRowHeight = 13;

// The row selected after one movement of the pointer, `y` pixels below the list's top:
// one row up when the pointer is above the selected row (never above the first), one
// row down when below it. The result may lie past the last row; the caller, who knows
// the count, selects nothing then.
int DragSelectionStep(int selected, int y, int rowHeight = kListRowHeight);

// Whether the pointer lies above the bottom of the last of `count` rows.
inline bool WithinRows(int y, int count, int rowHeight = kListRowHeight) {
  return y < count * rowHeight;
}

}  // namespace support
