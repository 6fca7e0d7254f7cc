// The Composite/Postal Code Types page: every box and the UPC mode list go to the engine at once
// and into LastUser.cfg, a busy engine puts them back, a refused change stays with a warning,
// and the controls follow the record after a profile load.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sim/hw/engine/engine_faults.h"
#include "tests/codewick/setup/code_types_rig.h"

namespace codewick::setup {
namespace {

using testing::Bytes;
using testing::kWarningBeep;
using testing::PlainBox;

// These tests drive the page through a simulated operator and compare what the controls show with
// the engine's parameters, the bytes in the saved file and the packets sent. The table of boxes
// feeds both the click test and the profile test, so a new row is covered by both. Tests store the
// settings they depend on before opening the page, and note the packet count before a choice so
// that only later traffic is examined.
constexpr int kCompositePostalTab = 5;

// A row gives the test name, the control, the index of its byte in the settings file and the
// engine's parameter number. The field is used directly as an index into the profile bytes further
// down.
const PlainBox kBoxes[] = {
    {"CcC", IDC_COMPOSITE_CCC, settings::compositeCcC, 0xF055},
    {"CcAB", IDC_COMPOSITE_CCAB, settings::compositeCcAB, 0xF056},
    {"Tlc39", IDC_COMPOSITE_TLC39, settings::tlc39, 0xF073},
    {"UsPostnet", IDC_POSTAL_US_POSTNET, settings::usPostnet, 0x59},
    {"UsPlanet", IDC_POSTAL_US_PLANET, settings::usPlanet, 0x5A},
    {"UkPostal", IDC_POSTAL_UK, settings::ukPostal, 0x5B},
    {"AustralianPostal", IDC_POSTAL_AUSTRALIAN, settings::australianPostal, 0xF023},
    {"NetherlandsKix", IDC_POSTAL_KIX, settings::netherlandsKix, 0xF046},
    {"Usps4cb", IDC_POSTAL_USPS4CB, settings::usps4cb, 0xF150},
    {"UsPostalCheckDigit", IDC_POSTAL_US_CHECK_DIGIT, settings::usPostalTransmitCheckDigit, 0x5F},
    {"UkPostalCheckDigit", IDC_POSTAL_UK_CHECK_DIGIT, settings::ukPostalTransmitCheckDigit, 0x60},
};

class CompositePostalTest : public testing::CodeTypesTest {
public:
    void openPage() { openTab(kCompositePostalTab); }
};

class CompositePostalBoxTest : public CompositePostalTest,
                               public ::testing::WithParamInterface<PlainBox> {};

TEST_P(CompositePostalBoxTest, AClickSendsTheNewStateAndKeepsIt) {
    openPage();
    expectAClickFlips(GetParam());
}

INSTANTIATE_TEST_SUITE_P(EveryBox, CompositePostalBoxTest, ::testing::ValuesIn(kBoxes),
                         [](const ::testing::TestParamInfo<PlainBox>& test) {
                             // Googletest accepts only letters, digits and underscores here and
                             // wants each name once, which limits what a row of the table may be
                             // called.
                             return std::string(test.param.name);
                         });

TEST_F(CompositePostalTest, TheUpcModeListSendsItsIndexAndTheShownItemSendsNothing) {
    setSetting(settings::compositeUpcMode, 0);
    openPage();
    EXPECT_EQ(
        op.items(IDC_COMPOSITE_UPC_MODE),
        (std::vector<std::u16string>{u"Never Linked", u"Always Linked", u"Autodiscriminate"}));
    ASSERT_EQ(op.selection(IDC_COMPOSITE_UPC_MODE), 0);

    // Starting from the stored 0, the order 2 then 1 makes each step a real change and leaves 1
    // shown for the repeated choice below.
    for (const int index : {2, 1}) {
        SCOPED_TRACE(index);
        const std::size_t from = packets();
        choose(IDC_COMPOSITE_UPC_MODE, index);
        const auto value = static_cast<std::uint8_t>(index);
        // Parameter 0xF058 travels as two bytes, 0xF0 and 0x58, followed by the value; the
        // one-element list also rules out a second send.
        EXPECT_EQ(parameterSends(from), (std::vector<Bytes>{{0xF0, 0x58, value}}));
        EXPECT_EQ(engine().parameter(0xF058), value);
        EXPECT_EQ(saved(settings::compositeUpcMode), value);
    }

    const std::size_t from = packets();
    choose(IDC_COMPOSITE_UPC_MODE, 1);
    EXPECT_EQ(packets(), from);
}

TEST_F(CompositePostalTest, ABusyEngineTakesTheBoxAndTheListBack) {
    const BusyCase cases[] = {
        {"box", [](sim::ui::Operator& o) { return o.click(IDC_POSTAL_USPS4CB); },
         [](sim::ui::Operator& o) { return std::vector<int>{o.check(IDC_POSTAL_USPS4CB)}; }},
        {"list", [](sim::ui::Operator& o) { return o.choose(IDC_COMPOSITE_UPC_MODE, 2); },
         [](sim::ui::Operator& o) {
             return std::vector<int>{o.selection(IDC_COMPOSITE_UPC_MODE)};
         }},
    };
    // The stored mode must differ from the 2 chosen in the list case, since choosing the shown
    // item sends nothing and would not meet the busy engine.
    setSetting(settings::compositeUpcMode, 1);
    openPage();
    const Bytes original = file(u"LastUser.cfg");
    expectBusyTakesBack(cases, original);
    // The byte went back with the list: the same choice now goes out.
    settle();
    const std::size_t from = packets();
    choose(IDC_COMPOSITE_UPC_MODE, 2);
    EXPECT_EQ(parameterSends(from), (std::vector<Bytes>{{0xF0, 0x58, 2}}));
}

TEST_F(CompositePostalTest, ARefusedChangeStaysOnScreenAndInTheFile) {
    setSetting(settings::ukPostal, 0);
    openPage();
    // The refusals begin only once the page is open, so nothing sent while opening is affected.
    engine().faults().nakCommands = sim::hw::EngineFaults::kAlways;
    clearBeeps();

    click(IDC_POSTAL_UK);

    EXPECT_EQ(status(), u"Failed to update settings.");
    EXPECT_EQ(beepsSoFar(), kWarningBeep);
    EXPECT_EQ(op.check(IDC_POSTAL_UK), 1);
    EXPECT_EQ(saved(settings::ukPostal), 1);
    // The engine keeps 0 while screen and file hold 1; this disagreement is the expected result of
    // a refusal.
    EXPECT_EQ(engine().parameter(0x5B), 0);
}

TEST_F(CompositePostalTest, AProfileLoadShowsTheLoadedCodeTypes) {
    setSetting(settings::compositeUpcMode, 0);
    openPage();
    Bytes profile = file(u"LastUser.cfg");
    std::vector<int> expected;
    for (const PlainBox& box : kBoxes) {
        const int shown = op.check(box.id);
        // Each byte becomes the opposite of what its box shows, so a shown 1 is stored as 0 and no
        // box can pass by simply not changing.
        profile[box.field] = static_cast<std::uint8_t>(1 - shown);
        expected.push_back(1 - shown);
    }
    profile[settings::compositeUpcMode] = 2;
    loadProfile(profile, kCompositePostalTab);

    std::vector<int> checks;
    for (const PlainBox& box : kBoxes) {
        checks.push_back(op.check(box.id));
    }
    // Both vectors were filled in table order, so the comparison goes box by box.
    EXPECT_EQ(checks, expected);
    EXPECT_EQ(op.selection(IDC_COMPOSITE_UPC_MODE), 2);
}

}  // namespace
}  // namespace codewick::setup
