#pragma once
// A string of a language module's table by its id, in UTF-8 as the inspector reports texts;
// empty when the module has no such string.
#include <cstdint>
#include <string>

#include "host/text/utf.h"
#include "platform/resources.h"

namespace talvik::wine {

inline std::string moduleText(const platform::ResourceTable& module, std::uint32_t id) {
    for (const platform::StringEntry& entry : module.strings) {
        if (entry.id == id) {
            return host::text::utf8(entry.text);
        }
    }
    return {};
}

}  // namespace talvik::wine
