/*
 * Keeps the last ten undo entries in a ring: push writes at pos_ and advances it, while undo, drop
 * and drop_last act on the slot just before pos_ and move pos_ back to it, so repeated undos walk
 * backwards until they reach an empty entry. An entry with an empty label counts as empty.
 */
#include "document/undo_ring.h"

#include <new>

namespace document {

bool UndoRing::push(std::uint64_t number, const std::string& label, horoskop* a, horoskop* b) {
  Entry& e = entries_[pos_];
  e = Entry{};
  e.number = number;
  // The same chart passed twice is copied once, so undo restores it only once.
  if (b == a) b = nullptr;
  bool ok = true;
  try {
    if (a != nullptr) e.copy[0] = std::make_unique<horoskop>(*a);
    if (b != nullptr) e.copy[1] = std::make_unique<horoskop>(*b);
    e.live = {a, b};
    e.label = label;
  } catch (const std::bad_alloc&) {
    e = Entry{};
    ok = false;
  }
  // The position advances even after a failed copy; from slot 9 it wraps to 0.
  pos_ = (pos_ + 1) % kUndoSlots;
  return ok;
}

bool UndoRing::drop(std::uint64_t number) {
  const Entry& e = entries_[last()];
  if (e.number != number || e.label.empty()) return false;
  drop_last();
  return true;
}

void UndoRing::drop_last() {
  const std::size_t i = last();
  entries_[i] = Entry{};
  pos_ = i;
}

bool UndoRing::can_undo() const {
  return !entries_[last()].label.empty();
}

const std::string& UndoRing::last_label() const {
  return entries_[last()].label;
}

bool UndoRing::undo() {
  const std::size_t i = last();
  Entry& e = entries_[i];
  if (e.label.empty()) return false;
  for (std::size_t k = 0; k < 2; ++k) {
    if (e.live[k] != nullptr && e.copy[k]) *e.live[k] = *e.copy[k];
  }
  e = Entry{};
  pos_ = i;
  return true;
}

void UndoRing::forget(const horoskop* h) {
  for (Entry& e : entries_) {
    for (std::size_t k = 0; k < 2; ++k) {
      if (e.live[k] == h) {
        e.live[k] = nullptr;
        e.copy[k].reset();
      }
    }
  }
}

}  // namespace document
