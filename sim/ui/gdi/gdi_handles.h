#pragma once
// How drawing objects' handles are made: each kind in its own range of values, so a handle of
// one kind is never taken for another, with a slot and the slot's generation inside it.
#include <cstdint>

#include "sim/kernel/slot_table.h"

namespace sim::ui::gdi {

enum class GdiKind : std::uint32_t { Dc = 1, Bitmap = 2, Brush = 3, Font = 4 };

// A kind's handles: the kind in bits 26 to 29, a generation in bits 16 to 25, slot + 1 in
// bits 2 to 15 (16383 objects of a kind alive at once).
constexpr kernel::IdLayout gdiHandles(GdiKind kind) {
    return {static_cast<std::uint32_t>(kind) << 26, 2, 14, 10};
}

}  // namespace sim::ui::gdi
