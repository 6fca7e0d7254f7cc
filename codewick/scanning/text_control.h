#pragma once
// Setting the text of a control, as the Test page's edits need it. Codewick's windows implement
// it; the scanning code knows a control only by its handle.
#include "platform/windows.h"

namespace codewick::scanning {

class TextControl {
public:
    virtual ~TextControl() = default;
    // Replaces the whole text of `control`.
    virtual void setText(platform::Hwnd control, const char16_t* text) = 0;
};

}  // namespace codewick::scanning
