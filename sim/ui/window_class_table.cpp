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

WindowClassTable::WindowClassTable(std::u16string_view dialogClassName) {
    for (const BuiltInName& b : kBuiltIns) {
        ClassEntry& entry = addBuiltIn(b.name, b.kind);
        if (b.templateAtom != 0) {
            entry.atom = b.templateAtom;
        }
    }
    dialogClass_ = &addBuiltIn(dialogClassName, BuiltIn::Dialog);
}

ClassEntry& WindowClassTable::addBuiltIn(std::u16string_view name, BuiltIn kind) {
    ClassEntry& entry = classes_.emplace_back();
    entry.name = name;
    entry.atom = nextAtom_++;
    entry.builtIn = kind;
    return entry;
}

kernel::Win32Result<std::uint16_t> WindowClassTable::add(std::uint32_t processId,
                                                         const platform::WindowClass& windowClass) {
    if (windowClass.className == nullptr || windowClass.className[0] == u'\0' ||
        windowClass.procedure == nullptr) {
        return host::fail(platform::kErrorInvalidParameter);
    }
    for (const ClassEntry& entry : classes_) {
        if (entry.live && entry.processId == processId && processId != 0 &&
            fs::namesEqual(entry.name, windowClass.className)) {
            return host::fail(platform::kErrorClassAlreadyExists);
        }
    }
    ClassEntry& entry = classes_.emplace_back();
    entry.name = windowClass.className;
    entry.atom = nextAtom_++;
    entry.style = windowClass.style;
    entry.procedure = windowClass.procedure;
    entry.context = windowClass.context;
    entry.instance = windowClass.instance;
    entry.icon = windowClass.icon;
    entry.background = windowClass.background;
    entry.processId = processId;
    return entry.atom;
}

kernel::Win32Result<void> WindowClassTable::remove(std::uint32_t processId,
                                                   std::u16string_view name) {
    for (ClassEntry& entry : classes_) {
        if (entry.live && entry.processId == processId && processId != 0 &&
            fs::namesEqual(entry.name, name)) {
            if (entry.windowCount != 0) {
                return host::fail(platform::kErrorClassHasWindows);
            }
            entry.live = false;
            return {};
        }
    }
    return host::fail(platform::kErrorClassDoesNotExist);
}

ClassEntry* WindowClassTable::find(std::uint32_t processId, std::u16string_view name) {
    ClassEntry* builtIn = nullptr;
    for (ClassEntry& entry : classes_) {
        if (!entry.live || !fs::namesEqual(entry.name, name)) {
            continue;
        }
        if (entry.processId == processId && processId != 0) {
            return &entry;
        }
        if (entry.processId == 0) {
            builtIn = &entry;
        }
    }
    return builtIn;
}

ClassEntry* WindowClassTable::findByAtom(std::uint16_t atom) {
    for (ClassEntry& entry : classes_) {
        if (entry.live && entry.processId == 0 && entry.atom == atom) {
            return &entry;
        }
    }
    return nullptr;
}

ClassEntry& WindowClassTable::builtIn(BuiltIn kind) {
    for (ClassEntry& entry : classes_) {
        if (entry.processId == 0 && entry.builtIn == kind) {
            return entry;
        }
    }
    return *dialogClass_;
}

void WindowClassTable::removeProcess(std::uint32_t processId) {
    for (ClassEntry& entry : classes_) {
        if (entry.processId == processId) {
            entry.live = false;
        }
    }
}

}  // namespace sim::ui
