/*
 * Builds a process by handing each service the machine parts and process state it works on, and
 * passes the end of a thread or of the process on to the machine's shared window and GDI state.
 * Programs come in through `mainThread`, which gives their entry function this object as the
 * System to call.
 */
#include "sim/machines/process.h"

#include <algorithm>

#include "sim/machines/machine.h"
#include "sim/machines/qxapi_library.h"

namespace sim::machines {

Process::Process(Machine& machine, std::uint32_t id, const ProgramInfo& program,
                 std::u16string commandLine, std::u16string imagePath)
    : KernelProcess(id, program.id, machine.names(), machine.bootTime()),
      machine_(machine),
      program_(program),
      commandLine_(std::move(commandLine)),
      imagePath_(std::move(imagePath)),
      kernel_(machine.scheduler(), *this),
      registry_(machine.registry()),
      files_(machine, *this),
      debug_(machine, *this),
      libraries_(machine),
      serial_(machine, *this),
      storage_(machine, *this),
      deviceIo_(machine, *this),
      keyboard_(machine),
      physicalMemory_(machine),
      rapi_(machine.scheduler(), *this, machine.cradleLink()),
      resources_(machine, program.resources, libraries_),
      gdi_(machine.scheduler(), machine.gdi(), resources_, id),
      windows_(machine.windows(), *this, &resources_),
      shell_(machine.windows()) {}

void Process::onThreadEnded(std::uint32_t threadId) {
    machine_.windows().threadEnded(threadId);
}

void Process::onEnded() {
    machine_.windows().processEnded(id());
    machine_.gdi().processEnded(id());
}

const platform::qxapi::Library& Process::qxapi() {
    return qxapiBinding();
}

std::uint32_t Process::moduleFileName(char16_t* buffer, std::uint32_t capacity) {
    // There is no room even for the terminator here, so the buffer is left untouched.
    if (buffer == nullptr || capacity == 0) {
        return 0;
    }
    // One place is kept for the terminator: a path of 20 characters with a capacity of 8 copies 7
    // and returns 7. A result of capacity - 1 can therefore mean a cut path or an exact fit.
    const std::size_t count = std::min<std::size_t>(imagePath_.size(), capacity - 1);
    imagePath_.copy(buffer, count);
    buffer[count] = u'\0';
    return static_cast<std::uint32_t>(count);
}

std::uint32_t Process::mainThread() {
    return program_.entry(*this);
}

}  // namespace sim::machines
