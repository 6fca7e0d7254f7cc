#pragma once
// The code type pages under test: Codewick on a factory handheld with the setup sheet open on
// one page, the parameter packets the engine was sent since a point, and the scan thread made
// to hold the engine lock so a change meets a busy engine.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <span>
#include <vector>

#include "platform/controls.h"
#include "tests/codewick/setup/parameter_sends.h"
#include "tests/codewick/setup/setup_rig.h"

namespace codewick::setup::testing {

// The PARAM_SEND opcode and the first byte of its parameter data.

// A check box that stores one field and sends one parameter.
struct PlainBox {
    const char* name;
    std::uint32_t id;
    settings::Field field;
    std::uint16_t parameter;
};
// Names the case in a failure message.
inline void PrintTo(const PlainBox& box, std::ostream* out) {
    *out << box.name;
}

// A parameter's data in a PARAM_SEND: the one-byte numbers as number and value, the extended
// ones as prefix, number and value.
inline Bytes parameterData(std::uint16_t parameter, std::uint8_t value) {
    if (parameter > 0xFF) {
        return {static_cast<std::uint8_t>(parameter >> 8),
                static_cast<std::uint8_t>(parameter & 0xFF), value};
    }
    return {static_cast<std::uint8_t>(parameter), value};
}

// The warning beep of a busy or refused change.
inline const std::vector<std::uint32_t> kWarningBeep{platform::kMbIconExclamation};

class CodeTypesTest : public SetupTest {
public:
    void openTab(int tab) {
        startWithSheet();
        chooseTab(tab);
    }
    // A click on a plain box on the page in front: the other state on the wire as one parameter,
    // in the engine, in LastUser.cfg and on the box, and "Settings Updated.".
    void expectAClickFlips(const PlainBox& box) {
        const std::uint8_t before = saved(box.field);
        ASSERT_LE(before, 1);
        ASSERT_EQ(op.check(box.id), before);
        const auto after = static_cast<std::uint8_t>(1 - before);
        const std::size_t from = packets();

        click(box.id);

        EXPECT_EQ(parameterSends(from), std::vector<Bytes>{parameterData(box.parameter, after)});
        EXPECT_EQ(engine().parameter(box.parameter), after);
        EXPECT_EQ(saved(box.field), after);
        EXPECT_EQ(op.check(box.id), after);
        EXPECT_EQ(status(), u"Settings Updated.");
    }
    // An action the operator takes on the page and what the page shows of it.
    struct BusyCase {
        const char* name;
        std::function<sim::ui::OperatorResult(sim::ui::Operator&)> action;
        std::function<std::vector<int>(sim::ui::Operator&)> reading;
    };
    // Each action taken while a scan holds the engine lock: "Barcode Module is busy." with the
    // warning beep, the controls as they were, nothing sent and LastUser.cfg still `original`.
    void expectBusyTakesBack(std::span<const BusyCase> cases, const Bytes& original) {
        for (const BusyCase& c : cases) {
            SCOPED_TRACE(c.name);
            settle();
            const std::vector<int> shown = c.reading(op);
            holdTheEngine();
            const std::size_t from = packets();
            clearBeeps();
            const auto result = c.action(op);
            ASSERT_TRUE(result.ok()) << result.error();
            sim.runFor(millis(100));
            EXPECT_EQ(status(), u"Barcode Module is busy.");
            EXPECT_EQ(c.reading(op), shown);
            EXPECT_EQ(beepsSoFar(), kWarningBeep);
            EXPECT_EQ(packets(), from);
            EXPECT_EQ(file(u"LastUser.cfg"), original);
        }
    }
    // The parameter data (number and value pairs, or a stream) of every PARAM_SEND the handheld
    // sent from packet `from` on, one entry a packet.
    std::vector<Bytes> parameterSends(std::size_t from) {
        return parameterPackets(handheld().serialLine()->trace(), from);
    }
    // Loads Profile1.cfg holding `profile` from the Profiles page, then goes back to `tab`.
    void loadProfile(const Bytes& profile, int tab) {
        writeFile(u"Profile1.cfg", profile);
        chooseTab(kProfilesTab);
        choose(IDC_PROFILE_LIST, 0);
        click(IDC_PROFILE_LOAD);
        ASSERT_EQ(status(), u"Profile 1 loaded");
        chooseTab(tab);
    }

    static constexpr int kProfilesTab = 7;
};

}  // namespace codewick::setup::testing
