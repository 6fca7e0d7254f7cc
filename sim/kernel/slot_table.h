#pragma once
// A table of entries named by ids that carry a slot and the slot's generation, as the
// platform's handles do. A slot freed is taken again, so a table that is filled and emptied over
// and over keeps its size and stops allocating; an id kept after its entry went names nothing,
// even once its slot holds a new entry, until that slot's generation comes round again. Freed
// slots are taken oldest first, so the generations turn over every free slot in turn rather than
// one slot again and again.
//
// Entries never move: a pointer to one stays good until it is erased.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace sim::kernel {

// How an id is laid out: `tag` | generation << (shift + slotBits) | (slot + 1) << shift.
// An id is never 0, and with a shift of 2 never has its low bits set (handles are multiples of
// four), so it is never any of the platform's special handle values either.
struct IdLayout {
    std::uint32_t tag = 0;
    std::uint32_t shift = 2;
    std::uint32_t slotBits = 16;
    std::uint32_t generationBits = 13;
};

template <class T>
class SlotTable {
public:
    explicit SlotTable(IdLayout layout) : layout_(layout) {}
    SlotTable(const SlotTable&) = delete;
    SlotTable& operator=(const SlotTable&) = delete;

    // The new entry's id, or 0 when every slot is taken.
    std::uint32_t insert(T value) {
        std::uint32_t slot = 0;
        if (freeHead_ != kNoSlot) {
            slot = freeHead_;
            freeHead_ = slots_[slot].nextFree;
            if (freeHead_ == kNoSlot) {
                freeTail_ = kNoSlot;
            }
        } else {
            if (slots_.size() >= maxSlots()) {
                return 0;
            }
            slot = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& s = slots_[slot];
        s.generation = (s.generation + 1) & generationMask();
        s.value.emplace(std::move(value));
        ++live_;
        return idOf(slot);
    }

    T* find(std::uint32_t id) {
        const std::uint32_t slot = slotOf(id);
        return slot != kNoSlot ? &*slots_[slot].value : nullptr;
    }
    const T* find(std::uint32_t id) const {
        const std::uint32_t slot = slotOf(id);
        return slot != kNoSlot ? &*slots_[slot].value : nullptr;
    }

    // Frees the entry's slot. The entry itself is destroyed last, once the table is whole again,
    // since its destructor may reach the table.
    bool erase(std::uint32_t id) {
        const std::uint32_t slot = slotOf(id);
        if (slot == kNoSlot) {
            return false;
        }
        [[maybe_unused]] const std::optional<T> released = release(slot);
        return true;
    }

    // Erases every entry `drop(id, entry)` chooses; the entries are destroyed after the walk.
    template <class Drop>
    std::size_t eraseIf(Drop drop) {
        std::vector<T> released;
        for (std::uint32_t slot = 0; slot < slots_.size(); ++slot) {
            if (slots_[slot].value && drop(idOf(slot), *slots_[slot].value)) {
                released.push_back(std::move(*release(slot)));
            }
        }
        return released.size();
    }

    // The first entry, in slot order, that `match(entry)` chooses; null when none.
    template <class Match>
    T* findIf(Match match) {
        for (Slot& s : slots_) {
            if (s.value && match(*s.value)) {
                return &*s.value;
            }
        }
        return nullptr;
    }

    // Calls `visit(id, entry)` for every entry, in slot order.
    template <class Visit>
    void forEach(Visit visit) {
        for (std::uint32_t slot = 0; slot < slots_.size(); ++slot) {
            if (slots_[slot].value) {
                visit(idOf(slot), *slots_[slot].value);
            }
        }
    }
    template <class Visit>
    void forEach(Visit visit) const {
        for (std::uint32_t slot = 0; slot < slots_.size(); ++slot) {
            if (slots_[slot].value) {
                visit(idOf(slot), *slots_[slot].value);
            }
        }
    }

    std::size_t size() const { return live_; }
    // The slots made so far, live or free: what the table holds in memory.
    std::size_t slotCount() const { return slots_.size(); }
    bool full() const { return freeHead_ == kNoSlot && slots_.size() >= maxSlots(); }

private:
    static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

    struct Slot {
        std::optional<T> value;
        std::uint32_t generation = 0;
        std::uint32_t nextFree = kNoSlot;
    };

    std::size_t maxSlots() const { return (std::size_t{1} << layout_.slotBits) - 1; }
    std::uint32_t generationMask() const { return (1u << layout_.generationBits) - 1; }

    std::uint32_t idOf(std::uint32_t slot) const {
        return layout_.tag | slots_[slot].generation << (layout_.shift + layout_.slotBits) |
               (slot + 1) << layout_.shift;
    }

    // The slot a live entry's id names, or kNoSlot.
    std::uint32_t slotOf(std::uint32_t id) const {
        const std::uint32_t slotPlusOne = (id >> layout_.shift) & ((1u << layout_.slotBits) - 1);
        if (slotPlusOne == 0 || slotPlusOne > slots_.size()) {
            return kNoSlot;
        }
        const std::uint32_t slot = slotPlusOne - 1;
        if (!slots_[slot].value || idOf(slot) != id) {
            return kNoSlot;
        }
        return slot;
    }

    std::optional<T> release(std::uint32_t slot) {
        Slot& s = slots_[slot];
        std::optional<T> released = std::move(s.value);
        s.value.reset();
        s.nextFree = kNoSlot;
        if (freeTail_ == kNoSlot) {
            freeHead_ = slot;
        } else {
            slots_[freeTail_].nextFree = slot;
        }
        freeTail_ = slot;
        --live_;
        return released;
    }

    IdLayout layout_;
    std::deque<Slot> slots_;
    std::uint32_t freeHead_ = kNoSlot;
    std::uint32_t freeTail_ = kNoSlot;
    std::size_t live_ = 0;
};

}  // namespace sim::kernel
