#pragma once
// Whether the barcode application is to be installed: a barcode pod answers on the I2C bus
// through the device platform library, loaded at run time by name, and the pod board identifies
// itself as one of the two boards that carry the scan engine.
#include <cstdint>

#include "platform/system.h"

namespace infoquery {

// 1 when a pod is present and its board is a barcode board, else 0. Reports on the debug
// output: a library that cannot be loaded, a failing register read, a pod found.
std::uint32_t detectBarcodePod(platform::System& system);

}  // namespace infoquery
