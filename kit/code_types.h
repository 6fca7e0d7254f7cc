#pragma once
// The code types a barcode presented to the engine may carry, by the names Codewick shows them
// with: what the simulator's page offers and checks a presented barcode against.
#include <cstdint>
#include <span>

#include "codewick/scanning/code_types.h"

namespace kit {

using CodeTypeName = codewick::scanning::CodeTypeName;

inline std::span<const CodeTypeName> codeTypeTable() { return codewick::scanning::codeTypeTable(); }
// The display name, or null for a code type Codewick does not know.
inline const char16_t* codeTypeName(std::uint8_t code) {
    return codewick::scanning::codeTypeName(code);
}

}  // namespace kit
