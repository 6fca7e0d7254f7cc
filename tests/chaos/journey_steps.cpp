/*
 * Turns dice draws into what a person does at the handheld: presenting a barcode, pressing the
 * scan button, working the setup sheet. startScan and changeSetting return with the work still
 * under way, so a caller can interrupt it; scan, openSetupSheet and closeSetupSheet settle the
 * world themselves. changeSetting needs the setup sheet open.
 */
#include "tests/chaos/journey_steps.h"

#include <iterator>
#include <span>

#include "codewick/resources/resource.h"

namespace chaos {

namespace {

using sim::kernel::millis;
using sim::kernel::seconds;

// Code 128, which the factory settings decode.
constexpr std::uint8_t kCodeType = 0x03;

// Positions in the setup sheet's tab control, as selection() reports them.
constexpr int kUserTab = 0;
constexpr int kGeneralTab = 2;

constexpr std::uint32_t kUserClicks[] = {
    IDC_USER_KEY0_RADIO,   IDC_USER_KEY1_RADIO,  IDC_USER_KEY2_RADIO,  IDC_USER_KEY3_RADIO,
    IDC_USER_BEEP_GOOD,    IDC_USER_BEEP_NO,     IDC_USER_VISUAL_GOOD, IDC_USER_VISUAL_NO,
    IDC_USER_TRIGGER_SCAN, IDC_USER_TRIGGER_AIM,
};

constexpr std::uint32_t kGeneralClicks[] = {IDC_GENERAL_AIMING, IDC_GENERAL_ILLUMINATION,
                                            IDC_GENERAL_PICK_LIST};

// Does nothing when the tab is already selected. Otherwise it runs the simulation until idle, so
// the page has changed before its controls are worked.
void choosePage(ChaosWorld& world, int tab) {
    if (world.person().selection(IDC_SETUP_TABS) != tab) {
        world.person().tab(IDC_SETUP_TABS, tab).ignore();
        world.sim().runUntilIdle(seconds(10));
    }
}

}  // namespace

void startScan(ChaosWorld& world) {
    ChaosDice& dice = world.dice();
    // Of twenty equally wide draws, 0 removes the barcode, 1 to 3 give a text of 200 to 700
    // characters and 4 to 19 a text of 1 to 40.
    const auto kind = dice.between(0, 19);
    if (kind == 0) {
        world.engine().removeBarcode();
    } else {
        const std::string data = kind < 4 ? dice.barcodeText(200, 700) : dice.barcodeText(1, 40);
        world.engine().presentBarcode(
            kCodeType, std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
    }
    world.pressScanButton(millis(dice.between(50, 2500)));
}

void scan(ChaosWorld& world) {
    startScan(world);
    world.settle(seconds(120), "a scan");
}

bool openSetupSheet(ChaosWorld& world) {
    if (!world.person().click(IDC_MAIN_SETUP)) {
        return false;
    }
    world.settle(seconds(30), "opening the setup sheet");
    return world.person().visible(IDC_SETUP_TABS);
}

void closeSetupSheet(ChaosWorld& world) {
    // Without a visible sheet there is nothing to close, so this may follow an openSetupSheet that
    // returned false.
    if (world.person().visible(IDC_SETUP_TABS)) {
        world.person().done().ignore();
        world.settle(seconds(30), "closing the setup sheet");
    }
}

void changeSetting(ChaosWorld& world) {
    ChaosDice& dice = world.dice();
    sim::ui::Operator& person = world.person();
    if (dice.chance(400)) {
        choosePage(world, kUserTab);
        // The outcome is dropped, here and below: a click that is refused is no error, it just
        // leaves the setting as it was.
        person.click(kUserClicks[dice.between(0, std::size(kUserClicks) - 1)]).ignore();
        return;
    }
    choosePage(world, kGeneralTab);
    switch (dice.between(0, 3)) {
        case 0:
            person
                .arrow(IDC_GENERAL_SCAN_SPIN,
                       dice.chance(500) ? sim::ui::Arrow::Up : sim::ui::Arrow::Down)
                .ignore();
            break;
        case 1:
            person.click(kGeneralClicks[dice.between(0, std::size(kGeneralClicks) - 1)]).ignore();
            break;
        case 2:
            person.choose(IDC_GENERAL_BRIGHTNESS, static_cast<int>(dice.between(0, 9))).ignore();
            break;
        default:
            person.choose(IDC_GENERAL_READ_LEVEL, static_cast<int>(dice.between(0, 3))).ignore();
            break;
    }
}

}  // namespace chaos
