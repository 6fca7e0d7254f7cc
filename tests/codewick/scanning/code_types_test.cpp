// Code types by their display names: the 75 known values, and "Unknown" with a debug line for
// every other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codewick/scanning/code_type_display.h"
#include "codewick/scanning/code_types.h"
#include "kit/kit_simulation.h"
#include "tests/support/program_runner.h"

namespace codewick::scanning {
namespace {

// The unknown values up to 0x9A, as ranges; every value above 0x9A is unknown too.
struct Range {
    // Both ends belong to the range, so a single value is written with first equal to last.
    int first;
    int last;
};
// The ranges do not overlap and cover 181 of the 256 byte values, {0x3A, 0x47} alone 14 of them,
// which leaves the 75 with names.
constexpr Range kUnknown[] = {
    {0x00, 0x00}, {0x0D, 0x0D}, {0x12, 0x12}, {0x14, 0x14}, {0x18, 0x18}, {0x1D, 0x1D},
    {0x29, 0x2B}, {0x2E, 0x2F}, {0x35, 0x36}, {0x3A, 0x47}, {0x4C, 0x4F}, {0x5B, 0x60},
    {0x69, 0x87}, {0x8C, 0x8F}, {0x91, 0x98}, {0x9B, 0xFF},
};

bool listedUnknown(int code) {
    for (const Range& range : kUnknown) {
        if (code >= range.first && code <= range.last) {
            return true;
        }
    }
    return false;
}

TEST(CodeTypesTest, ExactlyTheValuesOutsideTheUnknownRangesHaveNames) {
    int known = 0;
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end.
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const bool named = codeTypeName(static_cast<std::uint8_t>(code)) != nullptr;
        EXPECT_EQ(named, !listedUnknown(code));
        known += named ? 1 : 0;
    }
    // Catches what the loop cannot: a code entered twice in the table is counted once here but
    // makes the table larger.
    EXPECT_EQ(known, static_cast<int>(codeTypeTable().size()));
}

// Keeps control and text of each call at the same index. The text is copied, so it stays valid
// after the caller's pointer is gone.
class RecordingControls final : public TextControl {
public:
    void setText(platform::Hwnd control, const char16_t* text) override {
        controls.push_back(control);
        texts.emplace_back(text);
    }
    std::vector<platform::Hwnd> controls;
    std::vector<std::u16string> texts;
};

TEST(CodeTypesTest, ShowCodeTypeSetsTheNameOrUnknownWithItsDebugLine) {
    struct Case {
        std::uint8_t code;
        const char16_t* text;
        std::vector<std::u16string> debug;
    };
    const Case cases[] = {
        {0x99, u"Multipacket Format", {}},
        {0x03, u"Code 128", {}},
        {0x54, u"Composite (CC-A + GS1 DataBar Expanded)", {}},
        {0x0D, u"Unknown", {u"Unknown CodeType: 0x0000000D\r\n"}},
        {0xFF, u"Unknown", {u"Unknown CodeType: 0x000000FF\r\n"}},
    };
    // The number has no meaning here; it only has to reach setText unchanged.
    constexpr platform::Hwnd kEdit{1305};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // A new runner for each case gives an empty debug log, so the exact comparison below also
        // proves that a known code writes no line.
        talvik::testing::ProgramRunner<kit::KitSimulation> runner;
        RecordingControls controls;
        runner.run([&](platform::System& system) {
            CodeTypeDisplay(system, controls).ShowCodeType(c.code, kEdit);
            return 0u;
        });
        // One entry means the control was set once, not first to one text and then to another.
        EXPECT_EQ(controls.texts, std::vector<std::u16string>{c.text});
        EXPECT_EQ(controls.controls, std::vector<platform::Hwnd>{kEdit});
        EXPECT_EQ(runner.sim.handheld().debugLog().texts(), c.debug);
    }
}

}  // namespace
}  // namespace codewick::scanning
