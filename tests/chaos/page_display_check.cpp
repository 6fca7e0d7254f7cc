/*
 * Compares the controls on screen with the settings record and returns each disagreement as a line
 * of text. checkPagesShowRecord takes the record once, checks the sheets as they stand, then
 * closes and reopens them and checks again, always against that first record. This works only
 * while the record stays the same, so unchanged guards each reopening. Findings are collected
 * instead of stopping at the first, except where a sheet fails to open or the record is lost or
 * altered, because later comparisons would then mean nothing.
 */
#include "tests/chaos/page_display_check.h"

#include "codewick/resources/resource.h"
#include "platform/windows.h"
#include "tests/chaos/journey_steps.h"
#include "tests/chaos/page_steps.h"

namespace chaos {

namespace {

using sim::kernel::seconds;

void add(std::vector<std::string>& problems, const std::vector<std::string>& more) {
    problems.insert(problems.end(), more.begin(), more.end());
}

// Closing and opening sheets changes no setting; false, with the finding, when the record
// changed (or Codewick ended) on the way.
bool unchanged(ChaosWorld& world, const codewick::settings::SettingsRecord& record,
               const std::string& what, std::vector<std::string>& problems) {
    const auto now = world.record();
    if (!now) {
        problems.push_back("Codewick ended while " + what);
        return false;
    }
    // The whole record is compared, so a change to a byte that no control shows counts as well.
    if (now->bytes != record.bytes) {
        problems.push_back("the record changed while " + what);
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> checkSheetShowsRecord(ChaosWorld& world, Sheet sheet,
                                               const codewick::settings::SettingsRecord& record,
                                               const std::string& when) {
    std::vector<std::string> problems;
    sim::ui::Operator& person = world.person();
    for (const PageControl& control : pageControls()) {
        if (control.sheet != sheet) {
            continue;
        }
        const auto state = person.control(control.id);
        // A missing control is reported and skipped, so the rest of the sheet is still checked.
        if (!state) {
            problems.push_back(when + ": control " + std::to_string(control.id) + " is missing");
            continue;
        }
        // A fresh reading for each control keeps labelEnabled at true for the kinds that have no
        // label to read.
        ControlReading reading;
        reading.check = person.check(control.id);
        reading.selection = person.selection(control.id);
        reading.text = person.text(control.id);
        // The window's own style: a page behind another tab hides all its controls.
        reading.visible = (state->style & platform::kWsVisible) != 0;
        // The label must have the id just before its list. A label that cannot be found counts as
        // not enabled, which is a finding when the layout shows the list.
        if (control.kind == ControlKind::Character) {
            const auto label = person.control(control.id - 1);
            reading.labelEnabled = label && (label->style & platform::kWsDisabled) == 0;
        }
        if (const auto mismatch = displayMismatch(control, record, reading)) {
            problems.push_back(when + ": " + *mismatch);
        }
    }
    return problems;
}

std::vector<std::string> checkPagesShowRecord(ChaosWorld& world) {
    std::vector<std::string> problems;
    const auto record = world.record();
    // With no record there is nothing to compare with, and without the setup sheet open there are
    // no pages to read; both end without a finding.
    if (!record || !world.person().control(IDC_SETUP_TABS)) {
        return problems;
    }
    // This sheet covers the setup sheet, so it is checked and closed first.
    if (codeOptionsOpen(world)) {
        add(problems, checkSheetShowsRecord(world, Sheet::CodeOptions, *record,
                                            "the code options sheet as the run left it"));
        world.person().done().ignore();
        world.settle(seconds(30), "closing the code options sheet");
    }
    add(problems,
        checkSheetShowsRecord(world, Sheet::Setup, *record, "the setup sheet as the run left it"));
    closeSetupSheet(world);
    if (!openSetupSheet(world)) {
        problems.push_back("the setup sheet did not open again at the end of the run");
        return problems;
    }
    // Without this stop, a record altered on the way would turn up as false mismatches on the
    // pages.
    if (!unchanged(world, *record, "reopening the setup sheet", problems)) {
        return problems;
    }
    add(problems, checkSheetShowsRecord(world, Sheet::Setup, *record, "the setup sheet reopened"));
    // One row is enough to bring up the whole sheet. The return value tells only whether that
    // control is visible, so codeOptionsOpen decides below whether the sheet opened.
    for (const PageControl& control : pageControls()) {
        if (control.sheet == Sheet::CodeOptions) {
            showPageControl(world, control);
            break;
        }
    }
    if (!codeOptionsOpen(world)) {
        problems.push_back("the code options sheet did not open at the end of the run");
        return problems;
    }
    if (!unchanged(world, *record, "opening the code options sheet", problems)) {
        return problems;
    }
    add(problems, checkSheetShowsRecord(world, Sheet::CodeOptions, *record,
                                        "the code options sheet reopened"));
    world.person().done().ignore();
    world.settle(seconds(30), "closing the code options sheet");
    return problems;
}

}  // namespace chaos
