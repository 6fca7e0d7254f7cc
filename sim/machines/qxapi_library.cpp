#include "sim/machines/qxapi_library.h"

#include "sim/hw/pod_lines.h"
#include "sim/machines/machine.h"
#include "sim/machines/process.h"

namespace sim::machines {

namespace {

// The pod lines of the calling thread's machine, after the platform call's preemption point;
// null when the caller is no simulated process or its machine has no pod lines.
hw::PodLines* callersPodLines(const char* call, std::uint64_t argument) {
    kernel::SimThread* thread = kernel::Scheduler::current();
    if (thread == nullptr) {
        return nullptr;
    }
    auto* process = dynamic_cast<Process*>(thread->process());
    if (process == nullptr) {
        return nullptr;
    }
    process->machine().scheduler().enterCall(call, argument);
    return process->machine().podLines();
}

// Failure as a caller of these functions would see it: nothing done, a non-zero result for the
// I2C read (whose result is examined), 0 for the others (whose result is not).
constexpr std::uint32_t kNoLines = 0;
constexpr std::uint32_t kNoI2C = 2;

std::uint32_t QXGetGPIO(std::uint32_t* levels) {
    hw::PodLines* lines = callersPodLines("QXGetGPIO", 0);
    return lines != nullptr ? lines->QXGetGPIO(levels) : kNoLines;
}

std::uint32_t QXSetGPIO(std::uint32_t value, std::uint32_t mask) {
    hw::PodLines* lines = callersPodLines("QXSetGPIO", mask);
    return lines != nullptr ? lines->QXSetGPIO(value, mask) : kNoLines;
}

std::uint32_t QXSetGPIODirection(std::uint32_t value, std::uint32_t mask) {
    hw::PodLines* lines = callersPodLines("QXSetGPIODirection", mask);
    return lines != nullptr ? lines->QXSetGPIODirection(value, mask) : kNoLines;
}

std::uint32_t QXSetGPIOAltState(std::uint32_t value, std::uint32_t mask) {
    hw::PodLines* lines = callersPodLines("QXSetGPIOAltState", mask);
    return lines != nullptr ? lines->QXSetGPIOAltState(value, mask) : kNoLines;
}

std::uint32_t QXSetGPIOPull(std::uint32_t line, std::uint32_t mode) {
    hw::PodLines* lines = callersPodLines("QXSetGPIOPull", line);
    return lines != nullptr ? lines->QXSetGPIOPull(line, mode) : kNoLines;
}

std::uint32_t QXSetGPIOSuspend(std::uint32_t line, std::uint32_t mode) {
    hw::PodLines* lines = callersPodLines("QXSetGPIOSuspend", line);
    return lines != nullptr ? lines->QXSetGPIOSuspend(line, mode) : kNoLines;
}

std::uint32_t QXGetI2CRegister(std::uint8_t* buffer, std::uint32_t length) {
    hw::PodLines* lines = callersPodLines("QXGetI2CRegister", length);
    return lines != nullptr ? lines->QXGetI2CRegister(buffer, length) : kNoI2C;
}

std::uint32_t QXSetPower(std::uint32_t mode) {
    hw::PodLines* lines = callersPodLines("QXSetPower", mode);
    return lines != nullptr ? lines->QXSetPower(mode) : kNoLines;
}

template <class Fn>
platform::ProcAddress address(Fn function) {
    return reinterpret_cast<platform::ProcAddress>(function);
}

}  // namespace

const platform::qxapi::Library& qxapiBinding() {
    static const platform::qxapi::Library binding{
        &QXGetGPIO,        &QXSetGPIO,         &QXSetGPIODirection, &QXSetGPIOAltState,
        &QXSetGPIOPull,    &QXSetGPIOSuspend,  &QXGetI2CRegister,   &QXSetPower,
    };
    return binding;
}

const LibraryImage& qxapiLibraryImage() {
    namespace qx = platform::qxapi;
    static const LibraryImage image{
        qx::kLibraryName,
        {
            {qx::kQXGetGPIO, address(&QXGetGPIO)},
            {qx::kQXSetGPIO, address(&QXSetGPIO)},
            {qx::kQXSetGPIODirection, address(&QXSetGPIODirection)},
            {qx::kQXSetGPIOAltState, address(&QXSetGPIOAltState)},
            {qx::kQXSetGPIOPull, address(&QXSetGPIOPull)},
            {qx::kQXSetGPIOSuspend, address(&QXSetGPIOSuspend)},
            {qx::kQXGetI2CRegister, address(&QXGetI2CRegister)},
            {qx::kQXSetPower, address(&QXSetPower)},
        },
    };
    return image;
}

}  // namespace sim::machines
