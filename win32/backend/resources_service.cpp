/*
 * Turns a module number into the module's handle, then passes the request to the resource cache or
 * to LoadStringW. When the module or the resource is not found, the answer is null, 0 or an empty
 * view. The records returned belong to the cache, so callers must not free them.
 */
#include "win32/backend/resources_service.h"

#include "win32/backend/wide_text.h"

namespace win32 {

HMODULE ResourcesService::module(platform::Module number) {
    const HMODULE found = modules_.native(number);
    if (found == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return found;
}

const platform::DialogTemplate* ResourcesService::findDialog(platform::Module number,
                                                             platform::NameOrId id) {
    const HMODULE found = module(number);
    return found != nullptr ? cache_.dialog(found, id) : nullptr;
}

int ResourcesService::loadString(platform::Module number, std::uint32_t id, char16_t* buffer,
                                 int bufferSize) {
    // A size of 0 must not get through: LoadStringW would then store a pointer in the buffer
    // instead of text.
    if (buffer == nullptr || bufferSize <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Emptied first, so that an unknown module still leaves the caller a terminated string.
    buffer[0] = u'\0';
    const HMODULE found = module(number);
    return found != nullptr ? LoadStringW(found, id, wide(buffer), bufferSize) : 0;
}

std::u16string_view ResourcesService::findString(platform::Module number, std::uint32_t id) {
    const HMODULE found = module(number);
    if (found == nullptr) {
        return {};
    }
    // With no buffer, LoadString gives the text where the loader mapped it (not terminated).
    const wchar_t* text = nullptr;
    // The size of 0 asks for a pointer, so the address of text is passed where a character buffer
    // is expected.
    const int length = LoadStringW(found, id, reinterpret_cast<wchar_t*>(&text), 0);
    // A missing string and one of zero length look the same to the caller.
    if (length <= 0 || text == nullptr) {
        return {};
    }
    return {utf16(text), static_cast<std::size_t>(length)};
}

const platform::BitmapResource* ResourcesService::findBitmap(platform::Module number,
                                                             platform::NameOrId id) {
    const HMODULE found = module(number);
    return found != nullptr ? cache_.bitmap(found, id) : nullptr;
}

const platform::IconResource* ResourcesService::findIcon(platform::Module number,
                                                         platform::NameOrId id) {
    const HMODULE found = module(number);
    return found != nullptr ? cache_.icon(found, id) : nullptr;
}

const platform::CustomResource* ResourcesService::findResource(platform::Module number,
                                                               platform::NameOrId id,
                                                               platform::NameOrId type) {
    const HMODULE found = module(number);
    return found != nullptr ? cache_.custom(found, id, type) : nullptr;
}

}  // namespace win32
