/*
 * Provides a library image that has a name but no functions to look up.
 */
#include "sim/machines/rapi_library.h"

#include "platform/rapi.h"

namespace sim::machines {

const LibraryImage& rapiLibraryImage() {
    static const LibraryImage image{platform::rapi::kLibraryName, {}};
    return image;
}

}  // namespace sim::machines
