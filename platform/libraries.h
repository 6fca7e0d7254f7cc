#pragma once
// Run-time libraries: load by name, find a function by name, free.
#include <cstdint>

#include "platform/handle.h"

namespace platform {

// A function found in a library; the caller casts it to the function's own type.
using ProcAddress = void (*)();

class Libraries {
public:
    virtual ~Libraries() = default;

    // An invalid module with a last error when no library of that name exists.
    virtual Module loadLibrary(const char16_t* name) = 0;
    // Null with a last error when the library has no function of that name.
    virtual ProcAddress getProcAddress(Module module, const char16_t* name) = 0;
    virtual bool freeLibrary(Module module) = 0;
};

}  // namespace platform
