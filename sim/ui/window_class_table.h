#pragma once
// The window classes of one machine: the built-in control classes every program has, and the
// classes each program registers for itself. A program's own class hides a built-in class of the
// same name for that program only. Names compare without regard to case.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/results.h"
#include "platform/windows.h"
#include "sim/kernel/win32_result.h"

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
    bool live = true;
};

class WindowClassTable {
public:
    // Registers the built-in classes, the dialog class under the machine's name for it.
    explicit WindowClassTable(std::u16string_view dialogClassName);

    // The new class's atom, or kErrorInvalidParameter or kErrorClassAlreadyExists.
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
    // Forgets the classes of a program that ended.
    void removeProcess(std::uint32_t processId);

private:
    ClassEntry& addBuiltIn(std::u16string_view name, BuiltIn kind);

    std::deque<ClassEntry> classes_;  // entries never move; windows point at them
    ClassEntry* dialogClass_ = nullptr;
    std::uint16_t nextAtom_ = 0xC000;
};

}  // namespace sim::ui
