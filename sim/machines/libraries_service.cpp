/*
 * Keeps one process's table of loaded libraries, with a reference count for each entry. Loading
 * looks the name up in the machine and hands out a module value that is the entry's index plus
 * one; the other calls turn that value back into the entry. Entries are never removed, only
 * counted down to zero, so a module value never comes to mean another library.
 */
#include "sim/machines/libraries_service.h"

#include <algorithm>

#include "sim/machines/machine.h"

namespace sim::machines {

// Rejects 0, values past the table and entries already freed. The pointer leads into the vector,
// so it must not be kept across a loadLibrary call, which may reallocate it.
LibrariesService::Loaded* LibrariesService::find(platform::Module module) {
    if (module.value == 0 || module.value > modules_.size()) {
        return nullptr;
    }
    Loaded& loaded = modules_[module.value - 1];
    return loaded.references > 0 ? &loaded : nullptr;
}

platform::Module LibrariesService::loadLibrary(const char16_t* name) {
    const kernel::CallScope scope = machine_.scheduler().enterCall("loadLibrary", 0);
    kernel::SimThread& self = scope.thread();
    const LibraryImage* image = name != nullptr ? machine_.findLibrary(name) : nullptr;
    if (image == nullptr) {
        self.lastError = platform::kErrorModNotFound;
        return {};
    }
    for (std::size_t i = 0; i < modules_.size(); ++i) {
        // Freed entries are passed over rather than revived. Load A (1), load B (2), free A, load
        // A again: the result is 3, and 1 stays invalid.
        if (modules_[i].image == image && modules_[i].references > 0) {
            ++modules_[i].references;
            return platform::Module{static_cast<std::uint32_t>(i + 1)};
        }
    }
    modules_.push_back({image, 1});
    self.lastError = platform::kErrorSuccess;
    return platform::Module{static_cast<std::uint32_t>(modules_.size())};
}

platform::ProcAddress LibrariesService::getProcAddress(platform::Module module,
                                                       const char16_t* name) {
    const kernel::CallScope scope = machine_.scheduler().enterCall("getProcAddress", module.value);
    kernel::SimThread& self = scope.thread();
    Loaded* loaded = find(module);
    if (loaded == nullptr) {
        self.lastError = platform::kErrorInvalidHandle;
        return nullptr;
    }
    // A null name ends as kErrorProcNotFound. Function names must match exactly, case included,
    // unlike library names, which findLibrary compares with fs::namesEqual.
    if (name != nullptr) {
        for (const LibraryExport& e : loaded->image->exports) {
            if (e.name == std::u16string_view(name)) {
                return e.function;
            }
        }
    }
    self.lastError = platform::kErrorProcNotFound;
    return nullptr;
}

bool LibrariesService::freeLibrary(platform::Module module) {
    const kernel::CallScope scope = machine_.scheduler().enterCall("freeLibrary", module.value);
    kernel::SimThread& self = scope.thread();
    Loaded* loaded = find(module);
    if (loaded == nullptr) {
        self.lastError = platform::kErrorInvalidHandle;
        return false;
    }
    // Each load needs its own free. At zero the entry stays in place, since erasing it would shift
    // the values of later modules.
    --loaded->references;
    return true;
}

// The same checks as find(), but const, outside a kernel call and without touching the last error.
const LibraryImage* LibrariesService::image(platform::Module module) const {
    if (module.value == 0 || module.value > modules_.size()) {
        return nullptr;
    }
    const Loaded& loaded = modules_[module.value - 1];
    return loaded.references > 0 ? loaded.image : nullptr;
}

// Counts libraries, not references: one loaded twice counts once.
std::uint32_t LibrariesService::loadedCount() const {
    return static_cast<std::uint32_t>(std::count_if(
        modules_.begin(), modules_.end(), [](const Loaded& l) { return l.references > 0; }));
}

}  // namespace sim::machines
