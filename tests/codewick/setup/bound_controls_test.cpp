// A page's bound controls on a page of their own, with Codewick's engine, lock and settings
// files behind them: the lists are filled item by item across the lists, a stored value beyond
// a list's items selects nothing, and only the arrows of a bound length's own up-down control
// change anything.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "codewick/settings/settings_fields.h"
#include "codewick/setup/bound_controls.h"
#include "codewick/setup/setting_changes.h"
#include "codewick/setup/status_line.h"
#include "codewick/shell/codewick_app.h"
#include "codewick/shell/window_text_feedback.h"
#include "kit/kit_simulation.h"
#include "platform/context_procedure.h"
#include "platform/controls.h"
#include "sim/fs/memory_file_system.h"
#include "sim/machines/program_image.h"
#include "sim/ui/driver/operator.h"
#include "tests/codewick/setup/page_host.h"
#include "tests/codewick/setup/parameter_sends.h"
#include "tests/support/started_process.h"

namespace codewick::setup::testing {
// Without extern a const object at namespace scope would be local to this file, and start() needs
// the address of the one shared table.
extern const platform::ResourceTable kBoundControlsResources;
}

namespace codewick::setup {
namespace {

using sim::kernel::seconds;
using testing::ParameterSends;
using Bytes = std::vector<std::uint8_t>;

constexpr int kFirstList = 201;
constexpr int kSecondList = 202;
constexpr int kBox = 203;
constexpr int kLength = 204;
// One above kLength. kLengths names only the number field, yet the last probe expects an arrow
// from this id to count, so the two ids must stay neighbours.
constexpr int kLengthSpin = 205;
// Bound to nothing in kBindings, so the page can use it as its own trigger and also as an id the
// bindings must refuse.
constexpr int kProbe = 206;
constexpr int kStatus = 210;

// The lists have different lengths on purpose: three items against two makes filling across the
// lists (A0, B0, A1, B1, A2) differ from filling one list after the other.
constexpr const char16_t* kFirstItems[] = {u"A0", u"A1", u"A2"};
constexpr const char16_t* kSecondItems[] = {u"B0", u"B1"};
constexpr BoundBox kBoxes[] = {{kBox, settings::couponCode}};
constexpr BoundList kLists[] = {
    {kFirstList, settings::upcAPreamble, kFirstItems},
    {kSecondList, settings::msiCheckDigits, kSecondItems},
};
constexpr BoundLength kLengths[] = {{kLength, settings::code39Length1}};
constexpr ControlBindings kBindings{kBoxes, kLists, kLengths};

// What the page answered when it probed its bindings, in probe order.
std::vector<bool> probeAnswers;

// Codewick's application object without its own windows, and the one page.
class BoundControlsProgram : public testing::PageHost {
public:
    // The base class is constructed first, so changes_ and app_ already exist when controls_ takes
    // them.
    explicit BoundControlsProgram(platform::System& system)
        : PageHost(system), controls_(system.windows(), changes_, app_.record(), kBindings) {}

    // The page procedure gets this object as its context, so the object has to outlive the call.
    std::uint32_t run() {
        return PageHost::run(platform::onContext<&BoundControlsProgram::PageProc>, this);
    }

private:
    std::intptr_t PageProc(platform::Hwnd page, std::uint32_t message, platform::WParam wParam,
                           platform::LParam lParam) {
        switch (message) {
            case platform::kWmInitDialog:
                // The page's window exists only from this message on, so the status line can get
                // its target no earlier. It comes first so that the target is set before any bound
                // control is touched.
                statusLine_.setTarget(system_.windows().getDlgItem(page, kStatus));
                // Items go in before show() selects the stored values, because a selection needs
                // its item to be in the list already.
                controls_.addItems(page);
                controls_.show(page);
                return 1;
            case platform::kWmCommand:
                // Caught before the bindings see the command, so the click that starts the probe
                // is not itself handled as a bound control.
                if (platform::loWord(wParam) == kProbe) {
                    probe(page);
                    return 1;
                }
                return controls_.command(page, platform::loWord(wParam)) ? 1 : 0;
            case platform::kWmNotify:
                controls_.notify(page, reinterpret_cast<const platform::NmHdr*>(lParam));
                return 0;
            default:
                return 0;
        }
    }
    // Notifications and commands the bindings must pass over, then one they must take.
    void probe(platform::Hwnd page) {
        // Builds the notification on the stack and passes its leading header, as an up-down
        // control would. A delta of -1 stands for the up arrow: the test starts at 20 and expects
        // 21, so the sign is turned over on the way to the value.
        const auto arrowUp = [&](std::uintptr_t from, std::int32_t code) {
            platform::NmUpDown change;
            change.hdr.idFrom = from;
            change.hdr.code = code;
            change.iDelta = -1;
            return controls_.notify(page, &change.hdr);
        };
        // A braced list is evaluated from left to right, so the answers keep this order and the
        // one accepted arrow comes after all the refusals.
        probeAnswers = {
            arrowUp(kLength, platform::kUdnDeltaPos),       // the field, not its up-down
            arrowUp(kLengthSpin, platform::kTcnSelChange),  // another code
            arrowUp(kProbe, platform::kUdnDeltaPos),        // another control
            controls_.notify(page, nullptr),
            controls_.command(page, kProbe),
            controls_.command(page, kLengthSpin),
            arrowUp(kLengthSpin, platform::kUdnDeltaPos),  // the length's own arrow
        };
    }

    BoundControls controls_;
};

// The program lives until run() returns, which covers every message that reaches it through its
// context pointer.
std::uint32_t runBoundControls(platform::System& system) {
    const auto program = std::make_unique<BoundControlsProgram>(system);
    return program->run();
}

class BoundControlsTest : public ::testing::Test {
public:
    static constexpr char16_t kPath[] = u"\\Windows\\BoundControls.exe";
    static constexpr char16_t kLastUser[] = u"\\Program Files\\Codewick\\LastUser.cfg";

    // The tests leave the page open, so its process is still waiting for messages. It is ended
    // here, while op and sim still exist, since members are destroyed only after this body.
    ~BoundControlsTest() override { sim.scheduler().killAll(); }

    sim::machines::Machine& handheld() { return sim.handheld(); }
    // The cast is unchecked and relies on the simulated handheld keeping its files in memory.
    sim::fs::MemoryFileSystem& files() {
        return static_cast<sim::fs::MemoryFileSystem&>(handheld().files());
    }
    Bytes lastUser() { return files().readFile(kLastUser).value_or(Bytes{}); }
    // A field is used directly as the byte offset into the record. LastUser.cfg must already exist
    // and reach that far, since lastUser() gives an empty record for a missing file. Call it
    // before start(), because the page reads its values while it is being set up.
    void setSetting(settings::Field field, std::uint8_t value) {
        Bytes record = lastUser();
        record[field] = value;
        files().writeFile(kLastUser, record);
    }
    void start() {
        // The answers are global to the test binary and would otherwise carry over from the test
        // before.
        probeAnswers.clear();
        sim.programs().add({.id = "setup-bound-controls",
                            .entry = &runBoundControls,
                            .importsQxapi = true,
                            .resources = &testing::kBoundControlsResources});
        // The image holds the same id as the registered program, which is how starting this path
        // leads to runBoundControls.
        files().writeFile(kPath, sim::machines::makeProgramImage("setup-bound-controls"));
        ASSERT_NE(talvik::testing::started(handheld().startProcess(kPath, u"")), nullptr);
        sim.runUntil([&] { return op.control(kBox).has_value(); }, seconds(30));
        settle();
        // A wait that runs out of time does not fail by itself, so the box is looked for once
        // more.
        ASSERT_TRUE(op.control(kBox).has_value());
    }
    void settle() { sim.runUntilIdle(seconds(60)); }
    // The count serves as a mark: taken before an action and handed to sentSince(), it leaves out
    // the earlier traffic.
    std::size_t packets() { return handheld().serialLine()->trace().size(); }
    ParameterSends sentSince(std::size_t from) {
        return testing::parameterSends(handheld().serialLine()->trace(), from);
    }

    // Every platform call traced, to see the order in which the page fills its lists.
    kit::KitSimulation sim{{.scheduler = {.trace = true}}};
    // Declared after sim because it is built from it, and so destroyed before it.
    sim::ui::Operator op{sim.handheld()};
};

TEST_F(BoundControlsTest, ListsAreFilledItemByItemAcrossTheLists) {
    start();
    EXPECT_EQ(op.items(kFirstList), (std::vector<std::u16string>{u"A0", u"A1", u"A2"}));
    EXPECT_EQ(op.items(kSecondList), (std::vector<std::u16string>{u"B0", u"B1"}));
    // Each item added reaches its list through one lookup of the list by id.
    std::vector<std::uint64_t> lookups;
    // The trace covers the run from its start, so the lookups made while filling come before those
    // of any later step.
    for (const auto& call : sim.scheduler().trace()) {
        if (std::string_view(call.call) == "getDlgItem" &&
            (call.argument == kFirstList || call.argument == kSecondList)) {
            lookups.push_back(call.argument);
        }
    }
    // A0, B0, A1, B1, then A2 once the second list has run out. Only the first five lookups are
    // compared, as later use of the lists may look them up again.
    const std::vector<std::uint64_t> filling = {kFirstList, kSecondList, kFirstList, kSecondList,
                                                kFirstList};
    ASSERT_GE(lookups.size(), filling.size());
    EXPECT_EQ(std::vector<std::uint64_t>(lookups.begin(), lookups.begin() + 5), filling);
}

TEST_F(BoundControlsTest, AStoredValueBeyondTheItemsSelectsNothingAndAnyChoiceSends) {
    // The first list has indexes 0 to 2, so 3 is the first value past its end, while 1 is still
    // the last index of the second list.
    setSetting(settings::upcAPreamble, 3);
    setSetting(settings::msiCheckDigits, 1);
    setSetting(settings::couponCode, 1);
    setSetting(settings::code39Length1, 42);
    start();
    EXPECT_EQ(op.selection(kFirstList), -1);
    EXPECT_EQ(op.selection(kSecondList), 1);
    EXPECT_EQ(op.check(kBox), 1);
    EXPECT_EQ(op.text(kLength), u"42");

    const std::size_t before = packets();
    // With nothing selected even index 0 is a change, so it has to be sent and replaces the stored
    // 3.
    ASSERT_TRUE(op.choose(kFirstList, 0).ok());
    settle();
    EXPECT_EQ(sentSince(before), (ParameterSends{{0x22, 0}}));
    EXPECT_EQ(lastUser()[settings::upcAPreamble], 0);
    EXPECT_EQ(op.text(kStatus), u"Settings Updated.");
}

TEST_F(BoundControlsTest, OnlyTheLengthsOwnArrowChangesTheLength) {
    setSetting(settings::code39Length1, 20);
    start();
    const Bytes before = lastUser();
    const std::size_t packetsBefore = packets();
    ASSERT_TRUE(op.click(kProbe).ok());
    settle();
    EXPECT_EQ(probeAnswers, (std::vector<bool>{false, false, false, false, false, false, true}));
    // The last probe, and only that one, went out.
    EXPECT_EQ(sentSince(packetsBefore), (ParameterSends{{0x12, 21}}));
    EXPECT_EQ(op.text(kLength), u"21");
    // The whole record is compared, so a refused probe that touched any other byte would fail here
    // too.
    Bytes expected = before;
    expected[settings::code39Length1] = 21;
    EXPECT_EQ(lastUser(), expected);
}

}  // namespace
}  // namespace codewick::setup
