/*
 * Runs TalvikDesktop on the simulated PC to update the handheld over a cradle link that may be
 * slow, be unplugged or fail calls, with a card that may fail or shorten writes. The handheld
 * boots before the faults are drawn; then a person presses Install up to three times and closes
 * the program, and Codewick is asked to exit. The journey itself records a problem only when the
 * desktop program does not start.
 */
#include <iterator>

#include "desktop/desktop_program.h"
#include "desktop/desktop_texts.h"
#include "kit/desktop_installation.h"
#include "platform/messages.h"
#include "tests/chaos/chaos_invariants.h"
#include "tests/chaos/journeys.h"

namespace chaos {

namespace {

using sim::fs::FsOperation;
using sim::kernel::millis;
using sim::kernel::seconds;
using sim::link::RapiCall;

// Remote calls the staging makes, for a failing one.
constexpr RapiCall kFailingCalls[] = {
    RapiCall::CreateFile,  RapiCall::WriteFile,     RapiCall::CloseHandle, RapiCall::CreateProcess,
    RapiCall::RegSetValue, RapiCall::RegQueryValue, RapiCall::RegCreateKey};

void drawLinkFaults(ChaosWorld& world) {
    ChaosDice& dice = world.dice();
    auto& link = world.sim().cradleLink();
    // Speed and delay are drawn on every run and are not named as faults; each fault below has its
    // own chance, so several can hold in one run.
    link.setBytesPerSecond(dice.between(200'000, 4'000'000));
    link.setConnectDelay(millis(dice.between(20, 1500)));
    if (dice.chance(400)) {
        // Since the limit can lie up to 300,000 bytes beyond the image size, some draws can let
        // the whole image across before the cut.
        link.unplugAfterBytes(dice.between(0, kit::kInstalledOsImageSize + 300'000));
        world.faults().add("cradle unplugged mid-copy");
    }
    if (dice.chance(150)) {
        link.unplugAt(world.sim().scheduler().now() + millis(dice.between(500, 30000)));
        world.faults().add("cradle unplugged at a moment");
    }
    if (dice.chance(250)) {
        link.failCall(kFailingCalls[dice.between(0, std::size(kFailingCalls) - 1)],
                      static_cast<std::uint32_t>(dice.between(1, 12)), platform::kErrorGenFailure);
        world.faults().add("failing remote call");
    }
    auto& card = world.cardFiles().faults();
    if (dice.chance(200)) {
        card.shortenNextWrite(static_cast<std::uint32_t>(dice.between(0, 262143)));
        world.faults().add("short write on the card");
    }
    if (dice.chance(200)) {
        card.failCall(FsOperation::kWrite, static_cast<std::uint32_t>(dice.between(1, 8)),
                      platform::kErrorGenFailure);
        world.faults().add("failing write on the card");
    }
}

}  // namespace

void updateJourney(ChaosWorld& world) {
    world.boot();
    drawLinkFaults(world);
    const auto start = world.pc().startProcess(desktop::kDesktopImagePath, u"");
    if (!start) {
        world.problems.push_back("TalvikDesktop does not start (error " +
                                 std::to_string(start.error()) + ")");
        return;
    }
    // Not run until idle: an unplug may be due later.
    world.sim().runFor(seconds(2));
    // Install asks the handheld, Install again stages; a failure may offer Install once more.
    for (int press = 0; press < 3; ++press) {
        // The click is tried only on a visible button; if the button is hidden or the click fails,
        // the presses stop and the closing steps still run.
        if (!world.pcPerson().visible(desktop::kInstallButtonId) ||
            !world.pcPerson().click(static_cast<std::uint32_t>(desktop::kInstallButtonId))) {
            break;
        }
        world.settle(seconds(900), "the update");
    }
    // The person closes TalvikDesktop, with OK where the end offers it, else Cancel.
    sim::ui::Operator& person = world.pcPerson();
    if (!person.click(platform::kIdOk)) {
        person.click(platform::kIdCancel).ignore();
    }
    world.settle(seconds(60), "closing TalvikDesktop");
    world.exitCodewick();
}

}  // namespace chaos
