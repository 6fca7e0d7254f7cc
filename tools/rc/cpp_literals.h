#pragma once
// C++ spellings of the values the generated tables hold.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tools/rc/res_name.h"

namespace tools::rc {

// std::u16string_view(u"...", n), escaping everything outside printable ASCII.
std::string u16Literal(std::u16string_view text);
// platform::NameOrId(...) or {} for none.
std::string nameLiteral(const ResName& name);
// Comma-separated decimal bytes, a line break every 24 values.
std::string byteList(std::span<const std::uint8_t> bytes);
std::string hex32(std::uint32_t value);

}  // namespace tools::rc
