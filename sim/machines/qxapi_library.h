#pragma once
// The device platform library as the simulated handheld provides it: every function reaches the
// pod lines of the machine whose thread calls it, as the real library reaches its own board.
#include "platform/qxapi.h"
#include "sim/machines/library_image.h"

namespace sim::machines {

// Bound at load time (programs that link the library).
const platform::qxapi::Library& qxapiBinding();
// Looked up at run time by name ("QXAPI.dll").
const LibraryImage& qxapiLibraryImage();

}  // namespace sim::machines
