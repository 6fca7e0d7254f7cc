#pragma once
// What a manager of the simulated system returns to the platform call it backs: the value, or
// the Win32 error code the call then sets as the calling thread's last error. It is the host
// side's one result type (host/result.h) with a code in place of a text.
#include <cstdint>

#include "host/result.h"

namespace sim::kernel {

template <class T>
using Win32Result = host::Result<T, std::uint32_t>;

}  // namespace sim::kernel
