#pragma once
// Controls of a Codewick without windows: there are none, so a text set goes nowhere.
#include "codewick/scanning/text_control.h"

namespace codewick::shell {

class HeadlessTextControl final : public scanning::TextControl {
public:
    void setText(platform::Hwnd, const char16_t*) override {}
};

}  // namespace codewick::shell
