#pragma once
// Reads a dialog template resource, in the extended form (DIALOGEX) or the older one, into the
// platform's record, in place: names, captions, the font's face and creation data are views
// into the template's bytes where the loader mapped them, so the record lives as long as the
// module. The controls are written into the caller's vector. Controls named by one of the
// predefined class names ("BUTTON", "Static", ...) get the class atom, as the dialog manager
// takes the two alike. Damaged templates are refused: no read goes past the bytes.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/resources.h"

namespace win32 {

class DialogTemplateReader {
public:
    static bool read(std::span<const std::uint8_t> bytes, platform::DialogTemplate* dialog,
                     std::vector<platform::DialogItem>* items);
};

}  // namespace win32
