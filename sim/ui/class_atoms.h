#pragma once
// The atoms that name registered window classes: 16-bit numbers from 0xC000 to 0xFFFF, one per
// class name (names compare without regard to case), counted by the classes that carry it. An
// atom whose last class is unregistered is free again, and the lowest free atom is the next one
// given, so a session that registers and unregisters classes without end never runs out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim::ui {

class ClassAtoms {
public:
    static constexpr std::uint16_t kFirst = 0xC000;
    static constexpr std::size_t kCount = 0x10000 - kFirst;

    // `count` atoms from kFirst: all of them but in tests of a full table.
    explicit ClassAtoms(std::size_t count = kCount) : count_(count < kCount ? count : kCount) {}

    // The name's atom, given to one more class; 0 when every atom is taken.
    std::uint16_t add(std::u16string_view name);
    // One class fewer carries the atom; the last one frees it.
    void release(std::uint16_t atom);
    std::size_t liveCount() const { return live_; }

private:
    struct Entry {
        std::u16string name;
        std::uint32_t key = 0;      // fs::nameKey of the name
        std::uint32_t classes = 0;  // 0: free
    };
    std::size_t count_;
    std::vector<Entry> entries_;  // atom kFirst + index; as long as the highest atom given
    std::size_t live_ = 0;
};

}  // namespace sim::ui
