/*
 * Implements the device library as plain functions that carry no machine argument. Each one goes
 * through `onCallersPodLines`, which works out the machine from the scheduler's current thread and
 * runs the function of the same name on that machine's pod lines. The same functions are offered
 * twice, as a struct of typed pointers for programs bound at load time and as a table of names for
 * lookups at run time, so a new function has to be added to both.
 */
#include "sim/machines/qxapi_library.h"

#include "sim/hw/devices/pod_lines.h"
#include "sim/machines/machine.h"
#include "sim/machines/process.h"

namespace sim::machines {

namespace {

// Runs `use` on the pod lines of the calling thread's machine, inside the platform call (after
// its preemption point); `none` when the caller is no simulated process or its machine has no
// pod lines.
template <class Use>
std::uint32_t onCallersPodLines(const char* call, std::uint64_t argument, std::uint32_t none,
                                Use use) {
    kernel::SimThread* thread = kernel::Scheduler::current();
    if (thread == nullptr) {
        return none;
    }
    // The cast gives null for a thread of some other kind of kernel process, which has no machine
    // to ask.
    auto* process = dynamic_cast<Process*>(thread->process());
    if (process == nullptr) {
        return none;
    }
    // Held until the function returns, so `use` runs inside the call. A machine without pod lines
    // still goes through the call and gets `none` afterwards, unlike the two early returns above,
    // which never enter it.
    const kernel::CallScope scope = process->machine().scheduler().enterCall(call, argument);
    hw::PodLines* lines = process->machine().podLines();
    return lines != nullptr ? use(*lines) : none;
}

// Failure as a caller of these functions would see it: nothing done, a non-zero result for the
// I2C read (whose result is examined), 0 for the others (whose result is not).
constexpr std::uint32_t kNoLines = 0;
constexpr std::uint32_t kNoI2C = 2;

// Without pod lines `levels` is not written, so the caller's variable keeps its old value.
std::uint32_t QXGetGPIO(std::uint32_t* levels) {
    return onCallersPodLines("QXGetGPIO", 0, kNoLines,
                             [&](hw::PodLines& lines) { return lines.QXGetGPIO(levels); });
}

// The scheduler is given `mask`, not `value`, as the argument of the call; the functions that work
// on one line give the line number.
std::uint32_t QXSetGPIO(std::uint32_t value, std::uint32_t mask) {
    return onCallersPodLines("QXSetGPIO", mask, kNoLines,
                             [&](hw::PodLines& lines) { return lines.QXSetGPIO(value, mask); });
}

std::uint32_t QXSetGPIODirection(std::uint32_t value, std::uint32_t mask) {
    return onCallersPodLines("QXSetGPIODirection", mask, kNoLines, [&](hw::PodLines& lines) {
        return lines.QXSetGPIODirection(value, mask);
    });
}

std::uint32_t QXSetGPIOAltState(std::uint32_t value, std::uint32_t mask) {
    return onCallersPodLines("QXSetGPIOAltState", mask, kNoLines, [&](hw::PodLines& lines) {
        return lines.QXSetGPIOAltState(value, mask);
    });
}

std::uint32_t QXSetGPIOPull(std::uint32_t line, std::uint32_t mode) {
    return onCallersPodLines("QXSetGPIOPull", line, kNoLines,
                             [&](hw::PodLines& lines) { return lines.QXSetGPIOPull(line, mode); });
}

std::uint32_t QXSetGPIOSuspend(std::uint32_t line, std::uint32_t mode) {
    return onCallersPodLines("QXSetGPIOSuspend", line, kNoLines, [&](hw::PodLines& lines) {
        return lines.QXSetGPIOSuspend(line, mode);
    });
}

// Without pod lines the buffer stays as it was and the result is `kNoI2C`, so a caller must test
// the result before it reads the bytes.
std::uint32_t QXGetI2CRegister(std::uint8_t* buffer, std::uint32_t length) {
    return onCallersPodLines("QXGetI2CRegister", length, kNoI2C, [&](hw::PodLines& lines) {
        return lines.QXGetI2CRegister(buffer, length);
    });
}

std::uint32_t QXSetPower(std::uint32_t mode) {
    return onCallersPodLines("QXSetPower", mode, kNoLines,
                             [&](hw::PodLines& lines) { return lines.QXSetPower(mode); });
}

// Brings functions of different signatures to the one pointer type of the name table. Whoever
// looks one up must cast it back to its exact signature before calling it.
template <class Fn>
platform::ProcAddress address(Fn function) {
    return reinterpret_cast<platform::ProcAddress>(function);
}

}  // namespace

// The pointers are matched to the struct's members by position. Five of the functions share one
// signature, two 32-bit numbers in and one out, so swapping two of those here would compile and
// silently call the wrong one.
const platform::qxapi::Library& qxapiBinding() {
    static const platform::qxapi::Library binding{
        &QXGetGPIO,        &QXSetGPIO,         &QXSetGPIODirection, &QXSetGPIOAltState,
        &QXSetGPIOPull,    &QXSetGPIOSuspend,  &QXGetI2CRegister,   &QXSetPower,
    };
    return binding;
}

// Built on the first call and kept until the simulation exits, so the returned reference may be
// stored.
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
