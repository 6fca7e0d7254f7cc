/*
 * Carries out the cradle link's requests on the handheld by forwarding each to the Machine it
 * refers to. Files, program starts and folder space all go through the mounted file system, so a
 * path means the same to the link as to the handheld's programs. The two space queries need the
 * machine's devices and each handles their absence in its own way.
 */
#include "sim/machines/handheld_endpoint.h"

#include <utility>

#include "sim/machines/machine.h"
#include "sim/machines/process.h"

namespace sim::machines {

fs::FileSystem& HandheldEndpoint::files() {
    return handheld_.mountedFiles();
}

registry::RegistryStore& HandheldEndpoint::registry() {
    return handheld_.registry();
}

std::uint32_t HandheldEndpoint::startProgram(std::u16string_view path,
                                             std::u16string_view commandLine,
                                             link::StartedProgram* started) {
    // On failure the error goes back as it is and `started` is left untouched.
    auto start = handheld_.startProcess(path, commandLine);
    if (!start) {
        return start.error();
    }
    std::shared_ptr<Process> process = *std::move(start);
    started->processId = process->id();
    // A process without threads reports thread id 0.
    started->threadId = process->threads().empty() ? 0 : process->threads().front()->id();
    // Moved last, because both ids are read through `process` first.
    started->process = std::move(process);
    return platform::kErrorSuccess;
}

std::uint32_t HandheldEndpoint::diskSpace(std::u16string_view folder, std::uint64_t* totalBytes,
                                          std::uint64_t* freeBytes) {
    hw::HandheldDevices* devices = handheld_.devices();
    if (devices == nullptr) {
        return platform::kErrorNotSupported;
    }
    hw::DiskSpace space;
    // The outputs are written only on success, so after an error the caller's values are
    // unchanged.
    const std::uint32_t error = devices->storage.freeSpace(handheld_.mountedFiles(), folder, &space);
    if (error == platform::kErrorSuccess) {
        *totalBytes = space.totalBytes;
        *freeBytes = space.freeBytes;
    }
    return error;
}

// Has no error to return: without devices or stores both results stay 0. Otherwise sectors are
// turned into bytes, so 1000 sectors of 512 bytes give 512000.
void HandheldEndpoint::storeSpace(std::uint64_t* totalBytes, std::uint64_t* freeBytes) {
    *totalBytes = 0;
    *freeBytes = 0;
    hw::HandheldDevices* devices = handheld_.devices();
    if (devices == nullptr) {
        return;
    }
    // The built-in store comes first in the storage manager's list.
    const auto stores = devices->storage.stores();
    if (!stores.empty()) {
        *totalBytes = stores.front().sectorCount * stores.front().bytesPerSector;
        *freeBytes = stores.front().freeSectors * stores.front().bytesPerSector;
    }
}

}  // namespace sim::machines
