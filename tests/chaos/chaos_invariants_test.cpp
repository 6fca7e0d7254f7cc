// The checks of a chaos run catch what they are there to catch: text typed twice, lost or out
// of order, a half-restored key, a backup that lacks a value, a settings file behind its record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/hw/keys/key_bindings.h"
#include "tests/chaos/chaos_invariants.h"
#include "tests/chaos/key_binding_snapshot.h"
#include "tests/chaos/record_history.h"

namespace chaos {
namespace {

using sim::registry::RegistryRoot;

// Each case hands checkTyped one history and looks only at whether it reports a violation, not at
// which one or how it is worded.
TEST(ChaosInvariantsTest, TypedTextMustBeTheHandedOverBarcodesOnceInOrder) {
    using Cut = ChaosWorld::Interruption;
    struct Case {
        const char* name;
        std::vector<std::string> delivered;
        std::string typed;
        std::vector<Cut> interruptions;
        bool holds;
    };
    // A Cut lists deliveredFrom, typedFrom, deliveredTo and typedTo in that order, and each range
    // stops before its To. With \r as one character, Cut{1, 3, 2, 5} over "AB\rCDGH\r" sets apart
    // barcode 1 and characters 3 and 4, the "CD" typed of "CDEF\r"; the "GH\r" after it must still
    // be whole. A typedTo of 6 takes in a whole "CD\r", which also holds, while "XY" in the cut
    // fails because it is no part of "CD\r".
    const Case cases[] = {
        {"each once, in order", {"AB\r", "CD\r"}, "AB\rCD\r", {}, true},
        {"one typed twice", {"AB\r", "CD\r"}, "AB\rAB\rCD\r", {}, false},
        {"one lost", {"AB\r", "CD\r"}, "CD\r", {}, false},
        {"out of order", {"AB\r", "CD\r"}, "CD\rAB\r", {}, false},
        {"something else typed", {"AB\r"}, "AB\rX", {}, false},
        {"nothing handed over, nothing typed", {}, "", {}, true},
        {"a kill cut the second barcode short",
         {"AB\r", "CDEF\r", "GH\r"},
         "AB\rCDGH\r",
         {Cut{1, 3, 2, 5}},
         true},
        {"the killed barcode typed whole", {"AB\r", "CD\r"}, "AB\rCD\r", {Cut{1, 3, 2, 6}}, true},
        {"around a kill, text that is no part of it",
         {"AB\r", "CD\r"},
         "AB\rXY",
         {Cut{1, 3, 2, 5}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checkTyped(c.delivered, c.typed, c.interruptions).empty(), c.holds);
    }
}

// Builds a small registry in which key 2 has both a shell binding and a press-and-release binding,
// and keeps its first state twice: as the snapshot under test and as text to start over from.
class KeyBindingCheckTest : public ::testing::Test {
protected:
    KeyBindingCheckTest() {
        registry.setString(RegistryRoot::kLocalMachine, sim::hw::shellBindingPath(2), u"default",
                           u"\\Windows\\Camera.exe");
        registry.setDword(RegistryRoot::kLocalMachine, sim::hw::shellBindingPath(2), u"Flags", 1);
        registry.setString(RegistryRoot::kCurrentUser, sim::hw::pressReleaseBindingPath(2),
                           u"AppName", u"\\Windows\\Notes.exe");
        registry.createKey(RegistryRoot::kCurrentUser, sim::hw::kPressReleaseRootPath);
        // Taken once the bindings above are written, so the snapshot and the text describe the
        // same state. A binding added below these two lines would count as a change to the factory
        // state.
        factory = KeyBindingSnapshot::take(registry);
        factoryText = registry.saveText();
    }

    // Key 2 taken over as the mapping does it, with its whole backup.
    void takeKey2() {
        // CurrentScanKey names the key taken over. The backup values below repeat what the
        // constructor wrote, so a change to a binding there needs the same change here.
        registry.setDword(RegistryRoot::kCurrentUser, sim::hw::kPressReleaseRootPath,
                          u"CurrentScanKey", 2);
        registry.setString(RegistryRoot::kCurrentUser, kBackup, u"Release_AppName",
                           u"\\Windows\\Notes.exe");
        registry.setString(RegistryRoot::kCurrentUser, kBackup, u"prog_default",
                           u"\\Windows\\Camera.exe");
        registry.setDword(RegistryRoot::kCurrentUser, kBackup, u"prog_Flags", 1);
        registry.deleteKey(RegistryRoot::kLocalMachine, sim::hw::shellBindingPath(2));
        registry.setString(RegistryRoot::kCurrentUser, sim::hw::pressReleaseBindingPath(2),
                           u"AppName", u"\\Windows\\Pressling.exe");
    }

    static constexpr char16_t kBackup[] = u"ControlPanel\\Keybd\\RestoreScan";
    sim::registry::RegistryStore registry;
    KeyBindingSnapshot factory;
    std::string factoryText;
};

TEST_F(KeyBindingCheckTest, HoldsUntouchedAndTakenOverWithTheWholeBackup) {
    EXPECT_TRUE(factory.check(registry).empty());
    takeKey2();
    // Comparing with an empty vector, rather than calling empty(), makes a failure print the
    // violations found.
    EXPECT_EQ(factory.check(registry), std::vector<std::string>{});
}

// Starts each case from a correct takeover and breaks one thing in it, so a violation can come
// from that damage alone.
TEST_F(KeyBindingCheckTest, FindsEveryHalfState) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below can capture nothing; they can still name
        // kBackup because it is a static constant.
        void (*damage)(sim::registry::RegistryStore&);
    };
    const Case cases[] = {
        {"a backup value missing",
         [](sim::registry::RegistryStore& r) {
             // Key 2 is still marked as taken, so the missing value means its Flags could not be
             // given back.
             r.deleteValue(RegistryRoot::kCurrentUser, kBackup, u"prog_Flags");
         }},
        {"the shell binding still there",
         [](sim::registry::RegistryStore& r) {
             r.setString(RegistryRoot::kLocalMachine, sim::hw::shellBindingPath(2), u"default",
                         u"\\Windows\\Camera.exe");
         }},
        {"released, the shell binding not given back",
         [](sim::registry::RegistryStore& r) {
             // The mark and the backup are gone as after a release, but key 2 still has no shell
             // binding and its press-and-release binding still names Pressling.
             r.deleteValue(RegistryRoot::kCurrentUser, sim::hw::kPressReleaseRootPath,
                           u"CurrentScanKey");
             r.deleteKey(RegistryRoot::kCurrentUser, kBackup);
         }},
        {"released, the backup left behind",
         [](sim::registry::RegistryStore& r) {
             // Here the mark alone goes; the backup key and both changed bindings stay.
             r.deleteValue(RegistryRoot::kCurrentUser, sim::hw::kPressReleaseRootPath,
                           u"CurrentScanKey");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Goes back to the constructor's state before each case. A failed load ends the test,
        // since the later cases would rest on an unknown state.
        ASSERT_TRUE(registry.loadText(factoryText).ok());
        takeKey2();
        c.damage(registry);
        EXPECT_FALSE(factory.check(registry).empty());
    }
}

// The flag given to settled says whether the rewrite of the file was faulted. A faulted one adds
// the new record and keeps the older one as possible file content, and a clean one for a changed
// record leaves that record alone. Settling an unchanged record narrows nothing, even with a clean
// flag.
TEST(RecordHistoryTest, TheFileMayLagOnlyBehindFaultedRewrites) {
    codewick::settings::SettingsRecord a;
    codewick::settings::SettingsRecord b = a;
    b.bytes[0x44] = 30;
    codewick::settings::SettingsRecord c = b;
    c.bytes[0x71] = 1;

    RecordHistory history;
    history.settled(a, false);
    history.settled(b, true);
    EXPECT_EQ(history.allowed().size(), 2u);  // b, or a behind the failed write
    history.settled(b, false);                // no change: still both
    EXPECT_EQ(history.allowed().size(), 2u);
    history.settled(c, false);  // written cleanly: only c
    // An ASSERT, because front() on the next line needs an element.
    ASSERT_EQ(history.allowed().size(), 1u);
    EXPECT_EQ(history.allowed().front().bytes, c.bytes);
}

}  // namespace
}  // namespace chaos
