// The undo ring: ten entries, each with up to two live charts, a copy of each as it was and
// a label.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "chart/horoskop.h"

namespace document {

using chart::horoskop;

inline constexpr std::size_t kUndoSlots = 10;

class UndoRing {
 public:
  // Writes an entry at the ring position and advances it. `number` names the entry for
  // drop(). False when a copy could not be made: the entry stays empty.
  bool push(std::uint64_t number, const std::string& label, horoskop* a, horoskop* b);
  // The last entry dropped without restoring.
  void drop_last();
  // Drops the entry of that number, without restoring, when it is still the last one.
  bool drop(std::uint64_t number);
  // The last entry's live charts overwritten with their copies; false when it is empty.
  bool undo();
  bool can_undo() const;
  const std::string& last_label() const;
  // A chart destroyed or reused: no entry may write into it.
  void forget(const horoskop* h);

 private:
  struct Entry {
    std::array<horoskop*, 2> live{};
    std::array<std::unique_ptr<horoskop>, 2> copy;
    std::string label;
    std::uint64_t number = 0;
  };
  std::size_t last() const { return (pos_ + kUndoSlots - 1) % kUndoSlots; }

  std::array<Entry, kUndoSlots> entries_;
  std::size_t pos_ = 0;
};

}  // namespace document
