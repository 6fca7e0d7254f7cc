/*
 * Loads, searches and unloads libraries for callers that hold numbers instead of Windows handles.
 * A load enters its handle in the module table, a lookup turns the number back into the handle,
 * and a release takes one load off the table before Windows lets the library go. Refusals decided
 * here set the thread's last error themselves.
 */
#include "win32/backend/libraries_service.h"

#include "win32/backend/wide_text.h"

namespace win32 {

namespace {

constexpr std::size_t kNameCapacity = 256;

}  // namespace

platform::Module LibrariesService::loadLibrary(const char16_t* name) {
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    const HMODULE module = LoadLibraryW(wide(name));
    if (module == nullptr) {
        return {};
    }
    return modules_.added(module);
}

platform::ProcAddress LibrariesService::getProcAddress(platform::Module module,
                                                       const char16_t* name) {
    char narrow[kNameCapacity];
    std::size_t i = 0;
    for (; name != nullptr && name[i] != u'\0'; ++i) {
        // The limit keeps room for the terminator: at i = 255 one more character makes i + 1 reach
        // 256, so 255 characters is the longest name that passes.
        if (name[i] > 0x7F || i + 1 >= kNameCapacity) {
            SetLastError(ERROR_PROC_NOT_FOUND);
            return nullptr;
        }
        narrow[i] = static_cast<char>(name[i]);
    }
    narrow[i] = '\0';
    const HMODULE library = modules_.native(module);
    // A null name skips the loop and is refused here; if the module is unknown too, that error
    // wins.
    if (library == nullptr || name == nullptr) {
        SetLastError(library == nullptr ? ERROR_MOD_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return reinterpret_cast<platform::ProcAddress>(GetProcAddress(library, narrow));
}

bool LibrariesService::freeLibrary(platform::Module module) {
    HMODULE library = nullptr;
    // The count drops first, so after the last load the number stops resolving before the library
    // can be unmapped.
    if (!modules_.released(module, &library)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    return FreeLibrary(library) != FALSE;
}

}  // namespace win32
