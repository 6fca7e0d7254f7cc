#pragma once
// Showing a scan's code type by its display name in an edit control (the Test page's code type
// field). An unknown code type shows "Unknown" and leaves a debug line with the code.
#include <cstdint>

#include "codewick/scanning/text_control.h"
#include "platform/system.h"

namespace codewick::scanning {

class CodeTypeDisplay {
public:
    CodeTypeDisplay(platform::System& system, TextControl& controls)
        : system_(system), controls_(controls) {}

    void ShowCodeType(std::uint8_t codeType, platform::Hwnd edit);

private:
    platform::System& system_;
    TextControl& controls_;
};

}  // namespace codewick::scanning
