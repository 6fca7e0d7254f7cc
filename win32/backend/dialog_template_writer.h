#pragma once
// Writes a platform dialog template (decoded, as resources.h describes it) back into the
// extended binary form the desktop's dialog manager takes (DLGTEMPLATEEX and its items), for
// the indirect dialog calls. Both template forms are written in the extended form, which holds
// everything of either.
#include <cstdint>
#include <vector>

#include "platform/resources.h"

namespace win32 {

class DialogTemplateWriter {
public:
    // The template's bytes, aligned as the dialog manager reads them (the vector's storage is
    // suitably aligned for it).
    static std::vector<std::uint16_t> write(const platform::DialogTemplate& dialog);
};

}  // namespace win32
