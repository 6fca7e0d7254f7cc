/*
 * Looks the code type up and puts its name in the edit control; a null name is replaced before
 * setText, so the control is handed a real string.
 */
#include "codewick/scanning/code_type_display.h"

#include "codewick/scanning/code_types.h"
#include "platform/debug.h"

namespace codewick::scanning {

void CodeTypeDisplay::ShowCodeType(std::uint8_t codeType, platform::Hwnd edit) {
    const char16_t* name = codeTypeName(codeType);
    if (name == nullptr) {
        platform::debugPrintf(system_.debug(), u"Unknown CodeType: 0x%08X\r\n",
                              static_cast<std::uint32_t>(codeType));
        name = u"Unknown";
    }
    controls_.setText(edit, name);
}

}  // namespace codewick::scanning
