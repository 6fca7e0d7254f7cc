/*
 * Keeps built-in and program-registered classes in one slot table, told apart by processId: 0
 * marks a built-in class, another value the program that owns it. The constructor enters the
 * built-in classes, so later lookups can fall back on them when a program has no class of its own
 * by that name. Registering takes an atom and then an entry, and removal gives both back. The
 * entry's windowCount, which the window manager raises and lowers, decides whether a class may go.
 */
#include "sim/ui/window_class_table.h"

#include "platform/controls.h"
#include "sim/fs/fs_name.h"

namespace sim::ui {

namespace {

struct BuiltInName {
    const char16_t* name;
    BuiltIn kind;
    std::uint16_t templateAtom;  // 0: named in templates only
};

constexpr BuiltInName kBuiltIns[] = {
    {platform::kButtonClass, BuiltIn::Button, platform::kClassAtomButton},
    {platform::kEditClass, BuiltIn::Edit, platform::kClassAtomEdit},
    {platform::kStaticClass, BuiltIn::Static, platform::kClassAtomStatic},
    {platform::kComboBoxClass, BuiltIn::ComboBox, platform::kClassAtomComboBox},
    {platform::kUpDownClass, BuiltIn::UpDown, 0},
    {platform::kTabControlClass, BuiltIn::TabControl, 0},
    {platform::kProgressClass, BuiltIn::Progress, 0},
    {u"menu_worker", BuiltIn::MenuBar, 0},
};

}  // namespace

WindowClassTable::WindowClassTable(std::u16string_view dialogClassName, std::size_t atoms)
    : atoms_(atoms) {
    for (const BuiltInName& b : kBuiltIns) {
        addBuiltIn(b.name, b.kind, b.templateAtom);
    }
    dialogClass_ = &addBuiltIn(dialogClassName, BuiltIn::Dialog, 0);
}

// The classes every program has: those named by an atom in templates keep that atom, the
// others take one of the table's.
ClassEntry& WindowClassTable::addBuiltIn(std::u16string_view name, BuiltIn kind,
                                         std::uint16_t templateAtom) {
    ClassEntry entry;
    entry.name = name;
    entry.nameKey = fs::nameKey(name);
    entry.atom = templateAtom != 0 ? templateAtom : atoms_.add(name);
    entry.builtIn = kind;
    // The id is known only once the entry is in the table, so it is written into the stored copy
    // afterwards.
    const std::uint32_t id = classes_.insert(std::move(entry));
    ClassEntry& added = *classes_.find(id);
    added.entryId = id;
    return added;
}

// Process 0 gets null, which keeps the built-in classes out of reach of remove.
ClassEntry* WindowClassTable::ownClass(std::uint32_t processId, std::u16string_view name) {
    if (processId == 0) {
        return nullptr;
    }
    const std::uint32_t key = fs::nameKey(name);
    // The key is a quick first test; namesEqual settles the match, since different names may share
    // a 32-bit key.
    return classes_.findIf([&](const ClassEntry& entry) {
        return entry.processId == processId && entry.nameKey == key &&
               fs::namesEqual(entry.name, name);
    });
}

kernel::Win32Result<std::uint16_t> WindowClassTable::add(std::uint32_t processId,
                                                         const platform::WindowClass& windowClass) {
    if (windowClass.className == nullptr || windowClass.className[0] == u'\0' ||
        windowClass.procedure == nullptr) {
        return host::fail(platform::kErrorInvalidParameter);
    }
    // Only the program's own classes count as duplicates, so it may register a name that a
    // built-in class has; find then prefers the program's class.
    if (ownClass(processId, windowClass.className) != nullptr) {
        return host::fail(platform::kErrorClassAlreadyExists);
    }
    const std::uint16_t atom = atoms_.add(windowClass.className);
    if (atom == 0) {
        return host::fail(platform::kErrorNotEnoughMemory);
    }
    ClassEntry entry;
    entry.name = windowClass.className;
    entry.nameKey = fs::nameKey(entry.name);
    entry.atom = atom;
    entry.style = windowClass.style;
    entry.procedure = windowClass.procedure;
    entry.context = windowClass.context;
    entry.instance = windowClass.instance;
    entry.icon = windowClass.icon;
    entry.background = windowClass.background;
    entry.processId = processId;
    const std::uint32_t id = classes_.insert(std::move(entry));
    if (id == 0) {
        // The atom was taken before the entry, so it goes back when no entry could be made;
        // otherwise each such failure would use one up.
        atoms_.release(atom);
        return host::fail(platform::kErrorNotEnoughMemory);
    }
    classes_.find(id)->entryId = id;
    return atom;
}

kernel::Win32Result<void> WindowClassTable::remove(std::uint32_t processId,
                                                   std::u16string_view name) {
    ClassEntry* entry = ownClass(processId, name);
    if (entry == nullptr) {
        return host::fail(platform::kErrorClassDoesNotExist);
    }
    // Windows hold a pointer to the entry, so it has to stay while one is left.
    if (entry->windowCount != 0) {
        return host::fail(platform::kErrorClassHasWindows);
    }
    atoms_.release(entry->atom);
    classes_.erase(entry->entryId);
    return {};
}

ClassEntry* WindowClassTable::find(std::uint32_t processId, std::u16string_view name) {
    if (ClassEntry* own = ownClass(processId, name)) {
        return own;
    }
    const std::uint32_t key = fs::nameKey(name);
    return classes_.findIf([&](const ClassEntry& entry) {
        return entry.processId == 0 && entry.nameKey == key && fs::namesEqual(entry.name, name);
    });
}

ClassEntry* WindowClassTable::findByAtom(std::uint16_t atom) {
    return classes_.findIf(
        [&](const ClassEntry& entry) { return entry.processId == 0 && entry.atom == atom; });
}

// A kind that no built-in entry carries, such as None, yields the dialog class, so the reference
// has something to name.
ClassEntry& WindowClassTable::builtIn(BuiltIn kind) {
    ClassEntry* entry = classes_.findIf(
        [&](const ClassEntry& e) { return e.processId == 0 && e.builtIn == kind; });
    return entry != nullptr ? *entry : *dialogClass_;
}

void WindowClassTable::removeProcess(std::uint32_t processId) {
    if (processId == 0) {
        return;
    }
    classes_.eraseIf([&](std::uint32_t, const ClassEntry& entry) {
        // A class still carrying windows would leave them pointing nowhere; the program's
        // windows went before its classes, so none does.
        if (entry.processId != processId || entry.windowCount != 0) {
            return false;
        }
        // The atom is released while the entry still holds its number; returning true then lets
        // eraseIf drop the entry.
        atoms_.release(entry.atom);
        return true;
    });
}

}  // namespace sim::ui
