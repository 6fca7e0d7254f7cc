#include "codewick/engine/pod_line_sequence.h"

namespace codewick::engine {
namespace {

using enum PodLineFunction;

constexpr std::uint32_t kPullWorking = 0xC000;
constexpr std::uint32_t kPullIdle = 0xA000;

// One call a line, in the order they go out.
// clang-format off
constexpr PodLineCall kPowerOn[] = {
    {AltState, 0x1E000, 0x1E000},
    {Pull, 0x1000, kPullWorking},
    {Pull, 0x800, kPullWorking},
    {Pull, 0x4000, kPullWorking},
    {Pull, 0x10000, kPullWorking},
    {Suspend, 0x100, 0x200},
    {Suspend, 0x1000, 0x280},
    {Suspend, 0x800, 0x280},
    {Suspend, 0x400, 0x300},
    {Suspend, 0x200, 0x300},
    {Suspend, 0x4, 0x300},
    {Suspend, 0x8000, 0x300},
    {Suspend, 0x4000, 0x280},
    {Suspend, 0x2000, 0x300},
    {Suspend, 0x10000, 0x280},
    {Set, 0x604, 0x704},
    {Direction, 0x704, 0x1F04},
};

constexpr PodLineCall kPowerDown[] = {
    {Pull, 0x1000, kPullIdle},
    {Pull, 0x800, kPullIdle},
    {Pull, 0x400, kPullIdle},
    {Pull, 0x200, kPullIdle},
    {Pull, 0x4, kPullIdle},
    {Pull, 0x4000, kPullIdle},
    {Pull, 0x10000, kPullIdle},
    {Set, 0x100, 0x100},
    {Direction, 0, 0x1E04},
    {AltState, 0, 0x1E000},
    {Set, 0, 0xA000},
    {Direction, 0xA000, 0xA000},
    {Suspend, 0x100, 0x300},
    {Suspend, 0x1000, 0x280},
    {Suspend, 0x800, 0x280},
    {Suspend, 0x400, 0x280},
    {Suspend, 0x200, 0x280},
    {Suspend, 0x4, 0x280},
    {Suspend, 0x8000, 0x200},
    {Suspend, 0x4000, 0x280},
    {Suspend, 0x2000, 0x200},
    {Suspend, 0x10000, 0x280},
};
// clang-format on

void call(const platform::qxapi::Library& library, const PodLineCall& c) {
    // Without a default case, a function added to the enum but not here would make no call.
    switch (c.function) {
        case AltState:
            library.QXSetGPIOAltState(c.first, c.second);
            break;
        case Pull:
            library.QXSetGPIOPull(c.first, c.second);
            break;
        case Suspend:
            library.QXSetGPIOSuspend(c.first, c.second);
            break;
        case Set:
            library.QXSetGPIO(c.first, c.second);
            break;
        case Direction:
            library.QXSetGPIODirection(c.first, c.second);
            break;
    }
}

}  // namespace

// The view stays valid for the whole run, as the table is static.
std::span<const PodLineCall> podPowerOnSequence() {
    return kPowerOn;
}

std::span<const PodLineCall> podPowerDownSequence() {
    return kPowerDown;
}

void runPodLineSequence(const platform::qxapi::Library& library,
                        std::span<const PodLineCall> calls) {
    for (const PodLineCall& c : calls) {
        call(library, c);
    }
}

}  // namespace codewick::engine
