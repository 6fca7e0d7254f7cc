// The change patterns every page uses, on a page of one control each, with Codewick's engine,
// lock and settings files behind them: a change goes out at once, a busy engine puts the
// control and the byte back, a rejected change stays, and a spin at its limit sends nothing.
#include <gtest/gtest.h>

#include <memory>

#include "codewick/settings/settings_fields.h"
#include "codewick/setup/setting_changes.h"
#include "codewick/setup/status_line.h"
#include "codewick/setup/text_buffer.h"
#include "codewick/shell/codewick_app.h"
#include "codewick/shell/window_text_feedback.h"
#include "platform/context_procedure.h"
#include "platform/controls.h"
#include "sim/machines/program_image.h"
#include "tests/codewick/setup/page_host.h"
#include "tests/codewick/setup/setup_rig.h"
#include "tests/support/started_process.h"

namespace codewick::setup::testing {
// The extern is needed because a const at namespace scope is otherwise private to its own source
// file, and this table is defined elsewhere.
extern const platform::ResourceTable kPatternsResources;
}

namespace codewick::setup {
namespace {

using testing::Bytes;
using testing::millis;
using testing::seconds;

// The page procedure and the operator both find controls by these ids, so they have to agree with
// the dialog in kPatternsResources.
constexpr int kBox = 101;
constexpr int kCombo = 102;
constexpr int kNumber = 103;
constexpr int kSpin = 104;
constexpr int kCoupledBox = 105;
constexpr int kStatus = 110;
// The combo's bounds: its fourth item is beyond them.
constexpr int kComboHigh = 2;
// The highest length the spin may store. At 55 an up arrow proposes 56, which is refused.
constexpr int kSpinMax = 55;

// Code 39 on switches Trioptic Code 39 off: two sends under one hold of the lock.
class Code39Coupling final : public CoupledChange {
public:
    // Holds references and owns nothing, so the windows and the record must outlive the object.
    Code39Coupling(platform::Windows& windows, platform::Hwnd page,
                   settings::SettingsRecord& record)
        : windows_(windows), page_(page), record_(record) {}
    // Redraws the box from the record. This is enough to undo the click, because the record is not
    // touched until apply runs.
    void restoreControls() override {
        windows_.checkDlgButton(page_, kCoupledBox, record_[settings::code39]);
    }
    // Returns 0 when all went well, otherwise the result of the send that failed. With Code 39 off
    // and Trioptic Code 39 on, a click writes 1 and sends 0x00 = 1, then writes 0 and sends 0x0D =
    // 0.
    std::uint32_t apply(QuietSender& sender) override {
        const std::uint8_t on = windows_.isDlgButtonChecked(page_, kCoupledBox) ? 1 : 0;
        record_[settings::code39] = on;
        const std::uint32_t result = sender.sendQuietly(0x00, on);
        // Three reasons to stop after one send: it failed, Code 39 was switched off, or Trioptic
        // Code 39 is off already. A failure therefore leaves the Trioptic byte as it was.
        if (result != 0 || on == 0 || record_[settings::triopticCode39] == 0) {
            return result;
        }
        // Written before the send, like the byte above, so a rejected send leaves the new value in
        // the record.
        record_[settings::triopticCode39] = 0;
        return sender.sendQuietly(0x0D, 0);
    }

private:
    platform::Windows& windows_;
    platform::Hwnd page_;
    // The application's live record and not a copy, so what apply writes here is what the
    // application holds.
    settings::SettingsRecord& record_;
};

// Codewick's application object without its own windows, and the one page.
class PatternsProgram : public testing::PageHost {
public:
    explicit PatternsProgram(platform::System& system) : PageHost(system) {}

    // Passes this as the context of the page procedure, so the object has to stay alive until run
    // returns.
    std::uint32_t run() {
        return PageHost::run(platform::onContext<&PatternsProgram::PageProc>, this);
    }

private:
    // Fills the controls from the record when the page opens, then hands each user action to the
    // matching pattern of changes_. Returns 1 for messages it handles and 0 for the rest.
    std::intptr_t PageProc(platform::Hwnd page, std::uint32_t message, platform::WParam wParam,
                           platform::LParam lParam) {
        platform::Windows& windows = system_.windows();
        settings::SettingsRecord& record = app_.record();
        switch (message) {
            case platform::kWmInitDialog:
                // Points the status line at this page's own control, where the tests read the
                // messages.
                statusLine_.setTarget(windows.getDlgItem(page, kStatus));
                windows.checkDlgButton(page, kBox, record[settings::code128]);
                windows.checkDlgButton(page, kCoupledBox, record[settings::code39]);
                // An item's position is the value stored for it: "None" is 0 and "Two" is 2.
                // Reordering the items would change what a choice means.
                for (const char16_t* item : {u"None", u"One", u"Two", u"Three"}) {
                    windows.sendDlgItemMessage(page, kCombo, platform::kCbAddString, 0,
                                               reinterpret_cast<platform::LParam>(item));
                }
                // Has to follow the loop, since a selection can't be set in a list that has no
                // items yet.
                windows.sendDlgItemMessage(page, kCombo, platform::kCbSetCurSel,
                                           record[settings::upcEanSupplements], 0);
                // The temporary TextBuffer lives until the end of this statement, so its text is
                // still valid during the call.
                windows.setDlgItemText(
                    page, kNumber,
                    TextBuffer().appendNumber(record[settings::code39Length1]).text());
                return 1;
            case platform::kWmCommand:
                // The low word is the control's id. The notification code in the high word is not
                // looked at, so a combo command without a new choice also arrives here; comboBox
                // sends nothing for it.
                switch (platform::loWord(wParam)) {
                    case kBox:
                        changes_.checkBox(page, kBox, settings::code128, 0x08);
                        return 1;
                    case kCombo:
                        changes_.comboBox(page, kCombo, settings::upcEanSupplements, 0x10, 0,
                                          kComboHigh);
                        return 1;
                    case kCoupledBox: {
                        // Built for this one change and gone at the end of the block, so nothing
                        // may keep a reference to it afterwards.
                        Code39Coupling coupling(windows, page, record);
                        changes_.coupled(coupling);
                        return 1;
                    }
                    default:
                        return 0;
                }
            case platform::kWmNotify: {
                // The notification header comes first in the structure, so its code can be read
                // before the kind is known. The step in iDelta has meaning only once the code is
                // kUdnDeltaPos.
                const auto* change = reinterpret_cast<const platform::NmUpDown*>(lParam);
                if (change->hdr.code == platform::kUdnDeltaPos) {
                    changes_.spin(page, kNumber, settings::code39Length1, 0x12, 0, kSpinMax,
                                  change->iDelta);
                }
                return 1;
            }
            default:
                return 0;
        }
    }
};

// Entry point of the simulated process, registered in SetUp. The program object lives exactly as
// long as the run.
std::uint32_t runPatterns(platform::System& system) {
    const auto program = std::make_unique<PatternsProgram>(system);
    return program->run();
}

// Widening one character at a time is enough, because decimal digits and a minus sign are plain
// ASCII.
std::u16string decimal(int value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

class SettingChangesTest : public testing::SetupTest {
public:
    static constexpr char16_t kPath[] = u"\\Windows\\Patterns.exe";

    // The order matters: the settings bytes go into LastUser.cfg before the program starts, and
    // the program is registered before its image is launched. The id in the image must be the
    // registered one.
    void SetUp() override {
        // Code 39 off and Trioptic Code 39 on, for the coupled change.
        setSetting(settings::code39, 0);
        setSetting(settings::triopticCode39, 1);
        sim.programs().add({.id = "setup-patterns",
                            .entry = &runPatterns,
                            .importsQxapi = true,
                            .resources = &testing::kPatternsResources});
        files().writeFile(kPath, sim::machines::makeProgramImage("setup-patterns"));
        ASSERT_NE(talvik::testing::started(handheld().startProcess(kPath, u"")), nullptr);
        sim.runUntil([&] { return op.control(kBox).has_value(); }, seconds(30));
        settle();
        ASSERT_TRUE(op.control(kBox).has_value());
    }
    // Runs for 100 ms instead of settling. Settling would let a scan in progress end and free the
    // engine lock, and a busy engine could no longer be observed.
    void act(const std::function<sim::ui::OperatorResult()>& action) {
        const auto result = action();
        ASSERT_TRUE(result.ok()) << result.error();
        sim.runFor(millis(100));
    }
};

TEST_F(SettingChangesTest, EachPatternSendsTheChangeAtOnceAndKeepsIt) {
    // The later check for 0 means something only if the engine starts with 1.
    ASSERT_EQ(engine().parameter(0x08), 1);
    click(kBox);
    EXPECT_EQ(op.check(kBox), 0);
    EXPECT_EQ(engine().parameter(0x08), 0);
    EXPECT_EQ(saved(settings::code128), 0);
    EXPECT_EQ(op.text(kStatus), u"Settings Updated.");

    // Item 2 is the highest one allowed, so this also covers the upper bound.
    ASSERT_TRUE(op.choose(kCombo, 2).ok());
    settle();
    EXPECT_EQ(engine().parameter(0x10), 2);
    EXPECT_EQ(saved(settings::upcEanSupplements), 2);

    // Read from the file instead of being written down here, so the steps up and down are checked
    // against whatever length the factory settings hold.
    const std::uint8_t length = saved(settings::code39Length1);
    ASSERT_TRUE(op.arrow(kSpin, sim::ui::Arrow::Up).ok());
    settle();
    EXPECT_EQ(saved(settings::code39Length1), length + 1);
    EXPECT_EQ(engine().parameter(0x12), length + 1);
    EXPECT_EQ(op.text(kNumber), decimal(length + 1));
    ASSERT_TRUE(op.arrow(kSpin, sim::ui::Arrow::Down).ok());
    settle();
    EXPECT_EQ(saved(settings::code39Length1), length);
}

TEST_F(SettingChangesTest, ChoicesThatChangeNothingSendNothing) {
    // The serial trace grows with what is sent, so an unchanged size is the proof that nothing
    // went out.
    const std::size_t packets = handheld().serialLine()->trace().size();
    // The item already chosen, and one beyond the bounds.
    ASSERT_TRUE(op.choose(kCombo, op.selection(kCombo)).ok());
    settle();
    // Item 3 can be picked on the screen but lies above the bound of 2, so the saved byte stays 0.
    ASSERT_TRUE(op.choose(kCombo, kComboHigh + 1).ok());
    settle();
    EXPECT_EQ(saved(settings::upcEanSupplements), 0);
    // A spin at its limit: the up arrow proposes one more than the maximum.
    for (int i = saved(settings::code39Length1); i < kSpinMax; ++i) {
        // Settling after each arrow lets the step be saved before the next one, which then starts
        // from the new value.
        ASSERT_TRUE(op.arrow(kSpin, sim::ui::Arrow::Up).ok());
        settle();
    }
    ASSERT_EQ(saved(settings::code39Length1), kSpinMax);
    EXPECT_EQ(op.text(kNumber), u"55");
    const std::size_t atLimit = handheld().serialLine()->trace().size();
    // Shows that accepted steps do lengthen the trace. Without this, the equal sizes below could
    // come from a trace that records nothing.
    ASSERT_GT(atLimit, packets);
    ASSERT_TRUE(op.arrow(kSpin, sim::ui::Arrow::Up).ok());
    settle();
    EXPECT_EQ(handheld().serialLine()->trace().size(), atLimit);
    EXPECT_EQ(op.text(kStatus), u"Settings Updated.");
}

// For each pattern the control, the file and the packet count must be as before the action, with
// one warning beep and the busy message.
TEST_F(SettingChangesTest, ABusyEngineTakesEveryPatternBack) {
    using Reading = std::function<std::u16string(sim::ui::Operator&)>;
    const Reading boxCheck = [](sim::ui::Operator& o) { return decimal(o.check(kBox)); };
    const Reading comboChoice = [](sim::ui::Operator& o) { return decimal(o.selection(kCombo)); };
    const Reading number = [](sim::ui::Operator& o) { return o.text(kNumber); };
    const Reading coupledCheck = [](sim::ui::Operator& o) { return decimal(o.check(kCoupledBox)); };
    struct Case {
        const char* name;
        std::function<sim::ui::OperatorResult(sim::ui::Operator&)> action;
        Reading reading;
    };
    const Case cases[] = {
        {"check box", [](sim::ui::Operator& o) { return o.click(kBox); }, boxCheck},
        {"combo box", [](sim::ui::Operator& o) { return o.choose(kCombo, 1); }, comboChoice},
        {"spin", [](sim::ui::Operator& o) { return o.arrow(kSpin, sim::ui::Arrow::Up); }, number},
        {"coupled change", [](sim::ui::Operator& o) { return o.click(kCoupledBox); }, coupledCheck},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lets the scan held for the previous case end, so the engine is free again before the
        // state is noted.
        settle();
        const Bytes before = file(u"LastUser.cfg");
        const std::u16string shown = c.reading(op);
        holdTheEngine();
        // Counted after the engine is held, so packets the scan has already caused are not blamed
        // on the change.
        const std::size_t packets = handheld().serialLine()->trace().size();
        handheld().windows().beeps().clear();
        act([&] { return c.action(op); });
        EXPECT_EQ(op.text(kStatus), u"Barcode Module is busy.");
        EXPECT_EQ(c.reading(op), shown);
        EXPECT_EQ(handheld().windows().beeps().types(),
                  std::vector<std::uint32_t>{platform::kMbIconExclamation});
        EXPECT_EQ(handheld().serialLine()->trace().size(), packets);
        EXPECT_EQ(file(u"LastUser.cfg"), before);
    }
}

TEST_F(SettingChangesTest, ARejectedChangeStaysOnScreenAndInTheFile) {
    // Set after SetUp has started the program, so the parameters sent at the start were accepted
    // and the engine still holds its 1.
    engine().faults().nakCommands = sim::hw::EngineFaults::kAlways;
    click(kBox);
    EXPECT_EQ(op.text(kStatus), u"Failed to update settings.");
    EXPECT_EQ(op.check(kBox), 0);
    EXPECT_EQ(saved(settings::code128), 0);
    // Unlike with a busy engine, screen and file keep the new 0 while the engine stays at the old
    // 1.
    EXPECT_EQ(engine().parameter(0x08), 1);
}

TEST_F(SettingChangesTest, ACoupledChangeSendsBothUnderOneHoldOfTheLock) {
    // Trioptic Code 39 must be on at first, or apply would leave out the second send.
    ASSERT_EQ(engine().parameter(0x0D), 1);
    click(kCoupledBox);
    EXPECT_EQ(op.text(kStatus), u"Settings Updated.");
    EXPECT_EQ(engine().parameter(0x00), 1);
    EXPECT_EQ(engine().parameter(0x0D), 0);
    EXPECT_EQ(saved(settings::code39), 1);
    EXPECT_EQ(saved(settings::triopticCode39), 0);
}

TEST_F(SettingChangesTest, ACoupledChangeWhoseFirstSendFailsStopsThere) {
    engine().faults().nakCommands = sim::hw::EngineFaults::kAlways;
    handheld().windows().beeps().clear();
    click(kCoupledBox);
    EXPECT_EQ(op.text(kStatus), u"Failed to update settings.");
    EXPECT_EQ(handheld().windows().beeps().types(),
              std::vector<std::uint32_t>{platform::kMbIconExclamation});
    // The Code 39 byte was written before its send was refused, so it stays 1. The early return
    // kept the Trioptic byte at the 1 from SetUp.
    EXPECT_EQ(saved(settings::code39), 1);
    EXPECT_EQ(saved(settings::triopticCode39), 1);
}

}  // namespace
}  // namespace codewick::setup
