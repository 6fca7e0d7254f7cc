// Every text fits: a tour of every dialog, page, message box and window of the kit's programs
// on both machines (the handheld in both orientations, TalvikDesktop in English and German),
// taken as a person would through the operator, with the text-fit check at every stop. What the
// check finds must be exactly the documented cases below; each says why it is cut. The pictures
// of every stop land in the test's output folder ("text_fit/").
//
// TalvikInfoQuery and Pressling show nothing; TalvikLock shows only pictures; the good-read and
// no-read windows only pictures: their stops check that nothing they show is text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "codewick/shell/codewick_program.h"
#include "desktop/desktop_program.h"
#include "desktop/desktop_resources.h"
#include "desktop/desktop_texts.h"
#include "host/text/utf.h"
#include "kit/kit_simulation.h"
#include "platform/gdi.h"
#include "sim/fs/memory_file_system.h"
#include "sim/machines/process.h"
#include "sim/ui/driver/operator.h"
#include "sim/ui/gdi/text_layout.h"
#include "sim/ui/window_station.h"
#include "tests/sim/ui/text_fit/text_fit_check.h"
#include "tests/support/started_process.h"

namespace sim::ui::testing {
namespace {

using kernel::millis;
using kernel::seconds;

constexpr char16_t kLastUserPath[] = u"\\Program Files\\Codewick\\LastUser.cfg";

// One simulation and a record of what the check found at each stop.
class Tour {
public:
    explicit Tour(std::string prefix) : prefix_(std::move(prefix)) {}
    ~Tour() { world.scheduler().killAll(); }

    machines::Machine& handheld() { return world.handheld(); }
    machines::Machine& pc() { return world.pc(); }

    void settle() { world.runUntilIdle(seconds(20)); }
    // A stop: every window painted afresh, then checked. A passing state (a box that closes
    // by itself) is painted in a moment's run instead of a run until idle.
    void look(machines::Machine& machine, const std::string& stop, bool passing = false) {
        const std::string screen = prefix_ + ": " + stop;
        repaintAll(machine);
        if (passing) {
            world.runFor(millis(20));
        } else {
            settle();
        }
        for (CutText& cut : cutTexts(machine, screen)) {
            found.push_back(std::move(cut));
        }
        const auto saved =
            saveScreen(machine, std::string(TALVIK_TEST_OUTPUT_DIR) + "/text_fit", screen);
        EXPECT_TRUE(saved) << saved.error();
    }
    void act(const OperatorResult& result, const std::string& what) {
        EXPECT_TRUE(result.ok()) << prefix_ << ": " << what << ": " << result.error();
        settle();
    }

    kit::KitSimulation world;
    std::vector<CutText> found;

private:
    std::string prefix_;
};

void startCodewick(Tour& tour, bool landscape) {
    if (landscape) {
        EXPECT_TRUE(Operator(tour.handheld()).rotate(platform::kDmdo90).ok());
    }
    ASSERT_NE(talvik::testing::started(
                  tour.handheld().startProcess(codewick::shell::kCodewickImagePath, u"")),
              nullptr);
}

// The main window, the sheets with every page, the help dialog, the loading box.
void codewickScreens(Tour& tour, bool landscape) {
    Operator op(tour.handheld());
    startCodewick(tour, landscape);
    tour.world.runFor(seconds(1));
    tour.look(tour.handheld(), "power-on box", true);
    tour.world.runUntil([&] { return op.control(1051).has_value(); }, seconds(30));
    tour.settle();
    tour.look(tour.handheld(), "main window");
    tour.act(op.click(1051), "Barcode Setup");
    if (landscape) {
        tour.look(tour.handheld(), "rotation question");
        tour.act(op.answer("ok"), "rotate");
    }
    static const char* const kPages[] = {"User",        "Test",          "General",
                                         "Data Format", "1D Code Types", "Composite/Postal",
                                         "2D Code Types", "Profiles"};
    for (int page = 0; page < 8; ++page) {
        tour.act(op.tab(1101, page), "setup tab");
        if (page == 3) {
            tour.act(op.choose(1501, 7), "every framing character");
        }
        tour.look(tour.handheld(), std::string("setup sheet, ") + kPages[page]);
    }
    tour.act(op.tab(1101, 2), "General");
    tour.act(op.click(1408), "help");
    tour.look(tour.handheld(), "help dialog");
    tour.act(op.done(), "help done");
    tour.act(op.tab(1101, 4), "1D Code Types");
    tour.act(op.click(1621), "Options");
    static const char* const kOptions[] = {"Code39",           "Code128/Code93/Discrete",
                                           "UPC/EAN 1",        "UPC/EAN 2",
                                           "Interleaved/GS1",  "MSI Plessey",
                                           "Codabar/Code11",   "Matrix 2 of 5"};
    for (int page = 0; page < 8; ++page) {
        tour.act(op.tab(2001, page), "options tab");
        tour.look(tour.handheld(), std::string("code options, ") + kOptions[page]);
    }
    tour.act(op.done(), "options done");
    tour.act(op.tab(1101, 7), "Profiles");
    tour.act(op.choose(1901, 0), "a profile");
    tour.act(op.click(1902), "Save");
    EXPECT_TRUE(op.click(1903).ok());
    tour.world.runFor(millis(300));
    tour.look(tour.handheld(), "loading box", true);
    tour.settle();
    // The setup sheet on a screen turned while it is open.
    tour.act(op.tab(1101, 2), "General");
    tour.act(op.rotate(landscape ? platform::kDmdo0 : platform::kDmdo90), "turn");
    tour.look(tour.handheld(), "setup sheet turned, General");
}

// The message boxes a failing start-up or scan shows.
void codewickBoxes(bool landscape, std::vector<CutText>& found) {
    const std::string side = landscape ? "handheld landscape" : "handheld portrait";
    struct Case {
        const char* name;
        void (*prepare)(Tour&);
        bool scan;
    };
    const Case cases[] = {
        {"no pod", [](Tour& t) { t.handheld().podLines()->removePod(); }, false},
        {"no settings file",
         [](Tour& t) {
             t.handheld().files().remove(kLastUserPath);
         },
         false},
        {"no engine", [](Tour& t) { t.handheld().scanEngine()->faults().neverRaiseCts = true; },
         false},
        {"engine asleep", [](Tour& t) { t.handheld().scanEngine()->faults().neverWake = true; },
         true},
    };
    for (const Case& c : cases) {
        Tour tour(side);
        c.prepare(tour);
        startCodewick(tour, landscape);
        tour.world.runUntil([&] { return Operator(tour.handheld()).openMessageBox() != nullptr ||
                                       (c.scan && Operator(tour.handheld()).control(1051)); },
                          seconds(40));
        if (c.scan) {
            tour.settle();
            tour.handheld().keys()->hold(0, millis(200));
            tour.world.runUntil([&] { return Operator(tour.handheld()).openMessageBox() != nullptr; },
                              seconds(20));
        }
        tour.settle();
        EXPECT_NE(Operator(tour.handheld()).openMessageBox(), nullptr) << c.name;
        tour.look(tour.handheld(), std::string("message box, ") + c.name);
        found.insert(found.end(), tour.found.begin(), tour.found.end());
    }
}

// TalvikDesktop: the welcome, the query, the confirmation, the staging, the closing list; the
// handheld's lock screen while it stages.
void desktopScreens(const std::u16string& language, std::vector<CutText>& found) {
    Tour tour("pc " + host::text::utf8(language));
    Operator op(tour.pc());
    ASSERT_NE(
        talvik::testing::started(tour.pc().startProcess(desktop::kDesktopImagePath, language)),
        nullptr);
    tour.settle();
    tour.look(tour.pc(), "welcome");
    EXPECT_TRUE(op.click(desktop::kInstallButtonId).ok());
    tour.world.runFor(millis(500));
    tour.look(tour.pc(), "asking the handheld", true);
    tour.world.runFor(seconds(15));
    tour.settle();
    tour.look(tour.pc(), "confirmation");
    EXPECT_TRUE(op.click(desktop::kInstallButtonId).ok());
    tour.world.runFor(seconds(3));
    tour.look(tour.pc(), "staging", true);
    tour.look(tour.handheld(), "lock screen", true);
    tour.world.runFor(seconds(80));
    tour.settle();
    tour.look(tour.pc(), "staged");
    tour.act(op.click(desktop::kInstallButtonId), "the list");
    tour.look(tour.pc(), "staged files");
    found.insert(found.end(), tour.found.begin(), tour.found.end());

    // Failures: the handheld out of its cradle, a handheld without a card.
    struct Failure {
        const char* stop;
        void (*prepare)(Tour&);
    };
    const Failure failures[] = {
        {"not cradled", [](Tour& t) { t.world.cradleLink().uncradle(); }},
        {"no card", [](Tour& t) { t.handheld().devices()->card.remove(); }},
    };
    for (const Failure& failure : failures) {
        Tour failing("pc " + host::text::utf8(language));
        failure.prepare(failing);
        ASSERT_NE(talvik::testing::started(
                      failing.pc().startProcess(desktop::kDesktopImagePath, language)),
                  nullptr);
        failing.settle();
        EXPECT_TRUE(Operator(failing.pc()).click(desktop::kInstallButtonId).ok());
        failing.world.runFor(seconds(30));
        failing.settle();
        failing.look(failing.pc(), failure.stop);
        found.insert(found.end(), failing.found.begin(), failing.found.end());
    }
}

// Every status text of both language modules in the status text as the dialog shows it (its
// size, its font, centred and broken between words): the states a tour does not reach too.
std::vector<CutText> desktopStatusTexts() {
    std::vector<CutText> cut;
    Tour tour("pc");
    EXPECT_NE(talvik::testing::started(tour.pc().startProcess(desktop::kDesktopImagePath, u"")),
              nullptr);
    tour.settle();
    Operator op(tour.pc());
    const auto status = op.control(desktop::kStatusTextId);
    if (!status) {
        ADD_FAILURE() << "no status text";
        return cut;
    }
    WindowStation& station = tour.pc().windows();
    const gdi::RealFontPtr font = station.realFont(station.windows().find(status->handle)->font);
    const platform::Rect box{0, 0, status->client.right - status->client.left,
                             status->client.bottom - status->client.top};
    for (const auto* module : {&desktop::kOSStringENU, &desktop::kOSStringDEU}) {
        for (const platform::StringEntry& entry : module->strings) {
            if (entry.id < desktop::kTextWelcome || entry.id > desktop::kTextFilesMissing) {
                continue;
            }
            const gdi::TextLayout laid = gdi::layoutText(
                *font, entry.text, box, platform::kDtCenter | platform::kDtWordBreak);
            if (laid.extent.width() > box.right || laid.result > box.bottom) {
                cut.push_back({"pc status text " + std::to_string(entry.id), "Static 1000",
                               host::text::utf8(entry.text), 0});
            }
        }
    }
    return cut;
}

// What the check finds and why it is so.
const std::vector<CutText>& documentedCuts() {
    constexpr const char* kLongestLayout = "<Prefix><Data><Suffix1><Suffix2>";
    static const std::vector<CutText> cuts = {
        // The Data Format page's layout list is 120 dialog units wide (360 pixels); its box
        // leaves 322 pixels for the text beside the arrow button (26) inside the border and the
        // margins, its open list (six of eight items shown, so with a scroll bar) as many. The
        // longest layout takes 332 pixels in the dialog font (Tahoma, 24-pixel cell): its last
        // ">" is cut, in either orientation. At 8 points taken as 21 pixels per em it would take
        // 348; the width is the template's.
        {"handheld portrait: setup sheet, Data Format", "ComboBox 1501", kLongestLayout},
        {"handheld portrait: setup sheet, Data Format", "ComboBox 1501 list", kLongestLayout},
        {"handheld landscape: setup sheet, Data Format", "ComboBox 1501", kLongestLayout},
        {"handheld landscape: setup sheet, Data Format", "ComboBox 1501 list", kLongestLayout},
        // The setup sheet is a portrait screen (it asks to turn the screen before it opens):
        // turned to landscape while it is open, the shell fits its 600 pixels into the 440 of
        // the landscape work area, which cuts off the status line, and the menu bar covers the
        // help button at its lower edge.
        {"handheld portrait: setup sheet turned, General", "Static 65535", "Status:"},
        {"handheld portrait: setup sheet turned, General", "Button 1408",
         "Pick List and Consecutive Read Help"},
    };
    return cuts;
}

TEST(TextFit, EveryTextOfEveryScreenFitsItsControl) {
    std::vector<CutText> found;
    for (const bool landscape : {false, true}) {
        Tour tour(landscape ? "handheld landscape" : "handheld portrait");
        codewickScreens(tour, landscape);
        found.insert(found.end(), tour.found.begin(), tour.found.end());
        codewickBoxes(landscape, found);
    }
    desktopScreens(u"ENU", found);
    desktopScreens(u"DEU", found);
    const std::vector<CutText> status = desktopStatusTexts();
    found.insert(found.end(), status.begin(), status.end());

    std::string unexpected;
    for (const CutText& cut : found) {
        if (std::find(documentedCuts().begin(), documentedCuts().end(), cut) ==
            documentedCuts().end()) {
            unexpected += describe(cut) + "\n";
        }
    }
    std::string missing;
    for (const CutText& cut : documentedCuts()) {
        if (std::find(found.begin(), found.end(), cut) == found.end()) {
            missing += describe(cut) + "\n";
        }
    }
    EXPECT_EQ(unexpected, "") << "texts cut that no documented case explains";
    EXPECT_EQ(missing, "") << "documented cuts that no longer happen";
}

}  // namespace
}  // namespace sim::ui::testing
