#pragma once
// The list operations of the tag set editor on an array of fixed slots whose first
// `count` are in use. Each moves whole records, so every entry keeps its own definition
// through them, whatever names the entries share; the slots beyond the count stay empty.
#include <array>
#include <cstddef>
#include <utility>

namespace tags {

// The entry in slot `from` goes to slot `to`; those between close up behind it.
// Nothing happens unless both lie within the count.
template <class T, std::size_t N>
void MoveSlot(std::array<T, N>& slots, int count, int from, int to) {
  if (from < 0 || to < 0 || from >= count || to >= count || count > static_cast<int>(N)) return;
  T moved = std::move(slots[from]);
  for (int i = from; i < to; ++i) slots[i] = std::move(slots[i + 1]);
  for (int i = from; i > to; --i) slots[i] = std::move(slots[i - 1]);
  slots[to] = std::move(moved);
}

// The entry in slot `index` leaves; those after it close up and the slot freed at the
// end is emptied. Returns the entry; nothing happens (an empty entry is returned) unless
// the index lies within the count.
template <class T, std::size_t N>
T RemoveSlot(std::array<T, N>& slots, int& count, int index) {
  if (index < 0 || index >= count || count > static_cast<int>(N)) return T{};
  T removed = std::move(slots[index]);
  for (int i = index; i + 1 < count; ++i) slots[i] = std::move(slots[i + 1]);
  slots[--count] = T{};
  return removed;
}

// Puts `entry` in the first free slot; false, with nothing changed, when none is free.
template <class T, std::size_t N>
bool AppendSlot(std::array<T, N>& slots, int& count, T entry) {
  if (count < 0 || count >= static_cast<int>(N)) return false;
  slots[count++] = std::move(entry);
  return true;
}

}  // namespace tags
