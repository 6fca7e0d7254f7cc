#include "sim/machines/handheld_endpoint.h"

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
    std::uint32_t error = platform::kErrorSuccess;
    std::shared_ptr<Process> process = handheld_.startProcess(path, commandLine, &error);
    if (process == nullptr) {
        return error;
    }
    started->processId = process->id();
    started->threadId = process->threads().empty() ? 0 : process->threads().front()->id();
    started->process = std::move(process);
    return platform::kErrorSuccess;
}

}  // namespace sim::machines
