// The checks the settings journey ends with catch what they are there to catch: a control that
// shows another value than its byte by its page's rules, and an engine parameter that differs
// from the record although its last send met no fault.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "codewick/resources/resource.h"
#include "tests/chaos/engine_ledger.h"
#include "tests/chaos/page_controls.h"

namespace chaos {
namespace {

using codewick::settings::SettingsRecord;
namespace field = codewick::settings;

// Looks a control up by its resource id. An unknown id fails the test without ending it, and the
// first control is returned so that the reference stays valid.
const PageControl& control(std::uint32_t id) {
    for (const PageControl& c : pageControls()) {
        if (c.id == id) {
            return c;
        }
    }
    ADD_FAILURE() << "no control " << id;
    return pageControls().front();
}

// Each case sets a few record bytes, gives a reading as if taken from the screen and says whether
// the two agree. Cases that must disagree matter as much as the others: a rule that accepted
// everything would fail on them.
TEST(PageDisplayRulesTest, FindTheControlsThatDisagreeWithTheirBytes) {
    struct Case {
        const char* name;
        std::uint32_t id;
        // Bytes not listed keep the default of a new SettingsRecord.
        std::map<field::Field, std::uint8_t> bytes;
        ControlReading reading;
        bool agrees;
    };
    // These helpers fill in the one part of a reading that a kind of control has; -1 stands for no
    // selected item and the empty string for no text.
    const auto checked = [](int check) { return ControlReading{check, -1, u"", true, true}; };
    // One argument sets both trailing flags, so a hidden control is also given as disabled.
    const auto selected = [](int item, bool visible = true) {
        return ControlReading{0, item, u"", visible, visible};
    };
    const auto text = [](std::u16string shown) {
        return ControlReading{0, -1, std::move(shown), true, true};
    };
    // The numbers show the rules. Brightness counts from 1, so 10 is item 9 and 0 matches no item;
    // redundancy 30 is item 28; a scan time of 5 reads 0.5, so 30 shown as "30" is wrong. For a
    // code with an inverse byte, mode 1 means inverse only and 2 means both, while 7 counts as
    // normal only, so a checked inverse box disagrees. Layout 1 has no suffix 2, so showing that
    // control is a mismatch and hiding it is not.
    const Case cases[] = {
        {"box as its byte", IDC_1D_CODE128, {{field::code128, 1}}, checked(1), true},
        {"box against its byte", IDC_1D_CODE128, {{field::code128, 1}}, checked(0), false},
        {"aiming stored as 2 shows checked",
         IDC_GENERAL_AIMING,
         {{field::aimingPattern, 2}},
         checked(1),
         true},
        {"aiming stored as 1 shows checked too",
         IDC_GENERAL_AIMING,
         {{field::aimingPattern, 1}},
         checked(1),
         true},
        {"brightness 10 is the last item",
         IDC_GENERAL_BRIGHTNESS,
         {{field::illuminationBrightness, 10}},
         selected(9),
         true},
        {"brightness 0 has no item",
         IDC_GENERAL_BRIGHTNESS,
         {{field::illuminationBrightness, 0}},
         selected(0),
         false},
        {"redundancy shows its value less two",
         IDC_UPC_SUPP_REDUNDANCY,
         {{field::upcEanSupplementRedundancy, 30}},
         selected(28),
         true},
        {"scan time in tenths", IDC_GENERAL_SCAN_TIME, {{field::scanTime, 5}}, text(u"0.5"), true},
        {"scan time not as a plain number",
         IDC_GENERAL_SCAN_TIME,
         {{field::scanTime, 30}},
         text(u"30"),
         false},
        {"length as a number",
         IDC_M25_LENGTH2,
         {{field::matrix2of5Length2, 99}},
         text(u"99"),
         true},
        {"tab is the last character",
         IDC_DATA_FORMAT_SUFFIX1,
         {{field::suffix1, 0x09}, {field::dataFormat, 1}},
         selected(4),
         true},
        {"a character outside the table selects nothing",
         IDC_DATA_FORMAT_PREFIX,
         {{field::prefix, 0x41}, {field::dataFormat, 4}},
         selected(-1),
         true},
        {"suffix 2 shown by a layout without it",
         IDC_DATA_FORMAT_SUFFIX2,
         {{field::suffix2, 0x0D}, {field::dataFormat, 1}},
         selected(2),
         false},
        {"suffix 2 hidden by a layout without it",
         IDC_DATA_FORMAT_SUFFIX2,
         {{field::suffix2, 0x0D}, {field::dataFormat, 1}},
         selected(2, false),
         true},
        {"prefix hidden by a prefix layout",
         IDC_DATA_FORMAT_PREFIX,
         {{field::prefix, 0x23}, {field::dataFormat, 7}},
         selected(3, false),
         false},
        {"radio of the stored key",
         IDC_USER_KEY2_RADIO,
         {{field::scanButton, 2}},
         checked(1),
         true},
        {"radio of another key", IDC_USER_KEY1_RADIO, {{field::scanButton, 2}}, checked(1), false},
        {"no radio for a key of 4",
         IDC_USER_KEY0_RADIO,
         {{field::scanButton, 4}},
         checked(0),
         true},
        {"pair disabled: inverse box clear whatever the mode",
         IDC_2D_QR_INVERSE,
         {{field::qrCode, 0}, {field::qrCodeInverse, 2}},
         checked(0),
         true},
        {"pair inverse only: normal box clear",
         IDC_2D_QR,
         {{field::qrCode, 1}, {field::qrCodeInverse, 1}},
         checked(0),
         true},
        {"pair both: normal box checked",
         IDC_2D_AZTEC,
         {{field::aztec, 1}, {field::aztecInverse, 2}},
         checked(1),
         true},
        {"pair of an odd mode: normal only",
         IDC_2D_DATA_MATRIX_INVERSE,
         {{field::dataMatrix, 1}, {field::dataMatrixInverse, 7}},
         checked(1),
         false},
        {"the DataBar box shows its first byte",
         IDC_1D_GS1_DATABAR,
         {{field::gs1DataBar1, 1}, {field::gs1DataBar2, 0}},
         checked(1),
         true},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since all of them share one expectation.
        SCOPED_TRACE(c.name);
        SettingsRecord record;
        for (const auto& [at, value] : c.bytes) {
            record[at] = value;
        }
        // displayMismatch returns a value when something is wrong, so the absence of one means
        // agreement.
        EXPECT_EQ(!displayMismatch(control(c.id), record, c.reading).has_value(), c.agrees);
    }
}

// One control may store several settings, or one that the engine is never sent, like the beep.
TEST(PageControlsTest, EachControlSendsTheSettingsItStores) {
    EXPECT_TRUE(sentSettings(control(IDC_USER_BEEP_GOOD)).empty());
    const auto dataBar = sentSettings(control(IDC_1D_GS1_DATABAR));
    // An ASSERT, because the next line indexes the list and must not run on a shorter one.
    ASSERT_EQ(dataBar.size(), 3u);
    EXPECT_EQ(dataBar[2].parameter, 0xF054);
    const auto trioptic = sentSettings(control(IDC_1D_TRIOPTIC39));
    ASSERT_EQ(trioptic.size(), 2u);
    // Zero is an ordinary parameter number here and does not mean that there is none.
    EXPECT_EQ(trioptic[1].parameter, 0x00);
    const auto pair = sentSettings(control(IDC_2D_AZTEC_INVERSE));
    ASSERT_EQ(pair.size(), 2u);
    // Working the inverse box sends both bytes of the pair, the normal one first.
    EXPECT_EQ(pair[1].field, field::aztecInverse);
}

// Takes one parameter through the life of an entry: sent cleanly, put in doubt by a fault, still
// in doubt after a step that changed nothing, and trusted again after a clean change.
TEST(EngineLedgerTest, TrustsOnlySendsThatMetNoFault) {
    const PageControl& code128 = control(IDC_1D_CODE128);
    SettingsRecord before;
    SettingsRecord after = before;
    after[field::code128] = 1;
    std::map<std::uint16_t, std::uint8_t> engine;
    // Stands in for the engine. A parameter never written reads as 0, because the map creates it
    // on first use.
    const auto read = [&](std::uint16_t parameter) { return engine[parameter]; };

    EngineLedger ledger;
    ledger.step(code128, before, after, false);
    EXPECT_EQ(ledger.check(after, read).size(), 1u);  // sent cleanly, yet the engine lacks it
    // 0x08 is the parameter that the Code 128 box sends; with 1 in it the engine matches the
    // record.
    engine[0x08] = 1;
    EXPECT_TRUE(ledger.check(after, read).empty());

    SettingsRecord refused = after;
    refused[field::code128] = 0;
    ledger.step(code128, after, refused, true);  // the engine refused: no longer trusted
    // The engine still holds 1 and the record 0, but an entry in doubt is skipped, so nothing is
    // reported.
    EXPECT_TRUE(ledger.check(refused, read).empty());
    // Equal records before and after show no send that went through, so the absence of a fault is
    // not enough to clear the doubt.
    ledger.step(code128, refused, refused, false);  // busy: nothing was sent
    EXPECT_TRUE(ledger.check(refused, read).empty());
    ledger.step(code128, refused, after, false);  // changed without a fault: trusted again
    // With the doubt gone, 0 in the engine against 1 in the record counts as a problem again.
    engine[0x08] = 0;
    EXPECT_EQ(ledger.check(after, read).size(), 1u);
}

}  // namespace
}  // namespace chaos
