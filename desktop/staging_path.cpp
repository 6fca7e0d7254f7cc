/*
 * Joins folder and file names into full paths for the PC and the handheld. Both builders go
 * through one bounded join that yields either the whole path or an empty one with false.
 */
#include "desktop/staging_path.h"

#include <initializer_list>

namespace desktop {

namespace {

// Appends `text` at `*length`; false when it would not fit with the terminator.
bool append(PathBuffer& path, std::size_t* length, const char16_t* text) {
    for (const char16_t* c = text; *c != 0; ++c) {
        // One place stays reserved for the terminator written after the loop.
        if (*length + 1 >= kPathCapacity) {
            return false;
        }
        path[(*length)++] = *c;
    }
    path[*length] = 0;
    return true;
}

bool build(PathBuffer& path, std::initializer_list<const char16_t*> pieces) {
    std::size_t length = 0;
    path[0] = 0;
    for (const char16_t* piece : pieces) {
        if (piece == nullptr || !append(path, &length, piece)) {
            // Drops the pieces already joined, so a cut path can never name a different file.
            path[0] = 0;
            return false;
        }
    }
    return true;
}

}  // namespace

bool buildPcPath(PathBuffer& path, const char16_t* programFolder, const StagingFile& file) {
    return build(path, {programFolder, file.pcName});
}

bool buildDevicePath(PathBuffer& path, const char16_t* cardFolder, const StagingFile& file) {
    // The card folder is not looked at here, so it may be null for a device program.
    if (file.destination == Destination::DeviceRoot) {
        return build(path, {u"\\", file.deviceName});
    }
    return build(path, {u"\\", cardFolder, u"\\", file.deviceName});
}

}  // namespace desktop
