/*
 * Picks a setting control by dice, brings its page to the front and works it the way its kind asks
 * for. A caller draws a row, shows it with showPageControl and, if that returns true, acts on it
 * with workPageControl. Results of single taps are ignored; whether the control is visible at the
 * end is what counts.
 */
#include "tests/chaos/page_steps.h"

#include <iterator>
#include <vector>

#include "codewick/resources/resource.h"

namespace chaos {

namespace {

using sim::kernel::seconds;

// The page with the "Options" button. It must stay equal to kOneD in page_controls.cpp, which is
// private to that file.
constexpr int kOneDTab = 4;

// The pages a change is drawn from: a tab of the setup sheet, or the code options sheet.
struct DrawnPage {
    Sheet sheet;
    int tab;  // -1: any tab of the sheet
};
// Each entry needs at least one row in the table, or the draw below would index an empty list.
constexpr DrawnPage kPages[] = {
    {Sheet::Setup, 0}, {Sheet::Setup, 2}, {Sheet::Setup, 3},        {Sheet::Setup, 4},
    {Sheet::Setup, 5}, {Sheet::Setup, 6}, {Sheet::CodeOptions, -1},
};

// Taps only if another tab is in front, then lets the page settle before anyone looks for its
// controls.
void chooseTab(ChaosWorld& world, std::uint32_t tabs, int tab) {
    if (world.person().selection(tabs) != tab) {
        world.person().tab(tabs, tab).ignore();
        world.settle(seconds(10), "choosing a tab");
    }
}

}  // namespace

bool codeOptionsOpen(ChaosWorld& world) {
    return world.person().control(IDC_CODE_OPTIONS_TABS).has_value();
}

const PageControl& drawPageControl(ChaosDice& dice) {
    const DrawnPage& page = kPages[dice.between(0, std::size(kPages) - 1)];
    std::vector<const PageControl*> onPage;
    for (const PageControl& control : pageControls()) {
        if (control.sheet == page.sheet && (page.tab < 0 || control.tab == page.tab)) {
            onPage.push_back(&control);
        }
    }
    return *onPage[dice.between(0, onPage.size() - 1)];
}

const PageControl& layoutControl() {
    for (const PageControl& control : pageControls()) {
        if (control.id == IDC_DATA_FORMAT_LAYOUT) {
            return control;
        }
    }
    // Reached only if the table loses its layout row; the reference returned has to name some row.
    return pageControls().front();
}

bool showPageControl(ChaosWorld& world, const PageControl& control) {
    sim::ui::Operator& person = world.person();
    if (control.sheet == Sheet::Setup) {
        if (codeOptionsOpen(world)) {
            person.done().ignore();
            world.settle(seconds(30), "closing the code options sheet");
        }
        chooseTab(world, IDC_SETUP_TABS, control.tab);
    } else {
        if (!codeOptionsOpen(world)) {
            // The button can be tapped only while its own page is in front.
            chooseTab(world, IDC_SETUP_TABS, kOneDTab);
            person.click(IDC_CODE_OPTIONS_BUTTON).ignore();
            world.settle(seconds(30), "opening the code options sheet");
        }
        chooseTab(world, IDC_CODE_OPTIONS_TABS, control.tab);
    }
    return person.visible(control.id);
}

void workPageControl(ChaosWorld& world, const PageControl& control) {
    ChaosDice& dice = world.dice();
    sim::ui::Operator& person = world.person();
    switch (control.kind) {
        case ControlKind::List:
        case ControlKind::Character: {
            // The character lists need their own count, the size of kCharacters, because low is a
            // layout bit there: the prefix row has low 4 and high 1, which would give -2 items.
            const int items =
                control.kind == ControlKind::Character ? 5 : control.high - control.low + 1;
            person.choose(control.id, static_cast<int>(dice.between(0, items - 1))).ignore();
            break;
        }
        case ControlKind::Length:
        case ControlKind::Tenths:
            person
                .arrow(control.id + 1, dice.chance(500) ? sim::ui::Arrow::Up : sim::ui::Arrow::Down)
                .ignore();
            break;
        default:
            person.click(control.id).ignore();
            break;
    }
}

}  // namespace chaos
