#pragma once
// The window classes of one machine: the built-in control classes every program has, and the
// classes each program registers for itself. A program's own class hides a built-in class of the
// same name for that program only. Names compare without regard to case.
//
// A class unregistered, or left by a program that ended (its classes go with it, as on the
// platform), is forgotten: its entry's room is taken by the next class registered and its atom
// is free again, so programs started again and again keep the table's size.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/results.h"
#include "platform/windows.h"
#include "sim/kernel/slot_table.h"
#include "sim/kernel/win32_result.h"
#include "sim/ui/class_atoms.h"

namespace sim::ui {

// The windows the window manager implements itself.
enum class BuiltIn {
    None,  // the program's own procedure
    Button,
    Static,
    Edit,
    ComboBox,
    UpDown,
    TabControl,
    Progress,
    Dialog,
    MenuBar,
};

struct ClassEntry {
    std::u16string name;
    std::uint32_t nameKey = 0;  // fs::nameKey of the name
    std::uint16_t atom = 0;
    std::uint32_t style = 0;
    platform::WindowProc procedure = nullptr;
    void* context = nullptr;
    platform::Module instance;
    platform::Hicon icon;
    platform::Hbrush background;
    std::uint32_t processId = 0;  // 0 for the built-in classes
    BuiltIn builtIn = BuiltIn::None;
    std::uint32_t windowCount = 0;
    std::uint32_t entryId = 0;  // the entry's id in the table
};

class WindowClassTable {
public:
    // Registers the built-in classes, the dialog class under the machine's name for it. Every
    // class atom is there to give but in tests of a full table.
    explicit WindowClassTable(std::u16string_view dialogClassName,
                              std::size_t atoms = ClassAtoms::kCount);

    // The new class's atom, or kErrorInvalidParameter, kErrorClassAlreadyExists or (every atom
    // taken) kErrorNotEnoughMemory.
    kernel::Win32Result<std::uint16_t> add(std::uint32_t processId,
                                           const platform::WindowClass& windowClass);
    // Fails with kErrorClassDoesNotExist or kErrorClassHasWindows.
    kernel::Win32Result<void> remove(std::uint32_t processId, std::u16string_view name);
    // The class a program sees by that name: its own first, then the built-in ones.
    ClassEntry* find(std::uint32_t processId, std::u16string_view name);
    // A built-in class by its atom in a dialog template (0x0080 button ... 0x0085 combo box).
    ClassEntry* findByAtom(std::uint16_t atom);
    ClassEntry& dialogClass() { return *dialogClass_; }
    ClassEntry& builtIn(BuiltIn kind);
    // Forgets the classes of a program that ended; its windows are gone already.
    void removeProcess(std::uint32_t processId);

    // Classes registered, built-in ones included; the entries the table holds, live or free;
    // the atoms in use.
    std::size_t liveCount() const { return classes_.size(); }
    std::size_t slotCount() const { return classes_.slotCount(); }
    std::size_t atomCount() const { return atoms_.liveCount(); }

private:
    ClassEntry& addBuiltIn(std::u16string_view name, BuiltIn kind, std::uint16_t templateAtom);
    ClassEntry* ownClass(std::uint32_t processId, std::u16string_view name);

    // Entries never move; windows point at them.
    kernel::SlotTable<ClassEntry> classes_{{0, 0, 16, 16}};
    ClassAtoms atoms_;
    ClassEntry* dialogClass_ = nullptr;
};

}  // namespace sim::ui
