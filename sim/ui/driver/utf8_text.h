#pragma once
// Window texts (UTF-16) as UTF-8 for reports and JSON. A text with an unpaired surrogate (a
// program may set any 16-bit units) still converts: each such unit becomes U+FFFD, so a
// snapshot never fails on what a program wrote.
#include <string>
#include <string_view>

namespace sim::ui {

std::string utf8Text(std::u16string_view text);

}  // namespace sim::ui
