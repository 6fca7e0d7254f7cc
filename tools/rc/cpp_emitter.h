#pragma once
// Writes a decoded module as a C++ source file: constant arrays of the platform's resource
// types and one platform::ResourceTable, `const` at namespace scope with external linkage, named
// by a qualified symbol ("lock::kLockResources"). All of it is constant-initialised, so a
// program can look resources up before and during anything else, without allocating.
#include <string>
#include <string_view>

#include "tools/rc/res_module.h"

namespace tools::rc {

class CppEmitter {
public:
    // `source` names the .res file in the generated file's opening comment.
    static std::string emit(const ResModule& module, std::string_view qualifiedSymbol,
                            std::string_view source);
};

}  // namespace tools::rc
