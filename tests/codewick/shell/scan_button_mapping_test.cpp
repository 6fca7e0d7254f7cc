// The scan button mapping in the handheld's registry: taking a key backs up its bindings and
// binds it to Pressling; giving it back writes them back exactly, types included. The factory
// registry has the shell's applets on the four keys ("40c1" ... "40c4") and no press-release
// binding of the driver's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "codewick/shell/scan_button_mapping.h"
#include "kit/kit_simulation.h"
#include "platform/registry.h"
#include "sim/registry/registry_store.h"
#include "tests/support/program_runner.h"
#include "tests/support/recording_registry.h"

namespace codewick::shell {
namespace {

using sim::registry::RegistryRoot;
using sim::registry::RegistryValue;
using Values = std::vector<RegistryValue>;

// The driver's bindings and the backup lie under the current user and the shell's bindings under
// the local machine, so taking one key touches both roots.
constexpr RegistryRoot kUser = RegistryRoot::kCurrentUser;
constexpr RegistryRoot kMachine = RegistryRoot::kLocalMachine;

// Gives a single character, so n must lie in 0 to 9; a larger n would run past '9' to another
// character.
std::u16string digit(int n) {
    return std::u16string(1, static_cast<char16_t>(u'0' + n));
}
std::u16string pressRelease(int n) {
    return u"ControlPanel\\Keybd\\PressRelease\\" + digit(n);
}
std::u16string pressHold(int n) {
    return u"ControlPanel\\Keybd\\PressHold\\" + digit(n);
}
// The shell counts its keys from 1 and the mapping from 0, hence the n + 1: key 0 is "40c1" and
// key 3 is "40c4".
std::u16string shellKey(int n) {
    return u"Software\\Microsoft\\Shell\\Keys\\40c" + digit(n + 1);
}
// Parent of the numbered press-release bindings. It also holds the value CurrentScanKey, the
// record of which key is taken.
constexpr char16_t kRoot[] = u"ControlPanel\\Keybd\\PressRelease";
// One backup key serves all four scan buttons, so it can hold the bindings of only one taken key
// at a time. The prefixes Release_, Hold_ and prog_ on the value names tell the three bindings
// apart.
constexpr char16_t kBackup[] = u"ControlPanel\\Keybd\\RestoreScan";

// Builds the raw data of a registry string: UTF-16 with the low byte first, then a two-byte
// terminator. u"-x" becomes 2D 00 78 00 00 00. The tests compare stored data byte for byte, so the
// terminator has to be there.
std::vector<std::uint8_t> text(std::u16string_view value) {
    std::vector<std::uint8_t> bytes;
    for (char16_t c : value) {
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}
// Low byte first, as the registry stores a REG_DWORD: 0x6C becomes 6C 00 00 00.
std::vector<std::uint8_t> dword(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// The program's System with another registry in place of its own.
class SystemWithRegistry final : public platform::System {
public:
    // Keeps references only, so both the real System and the registry must outlive this object.
    // runRefusing holds to that by declaring the registry before it and the mapping after it.
    SystemWithRegistry(platform::System& real, platform::Registry& registry)
        : real_(real), registry_(registry) {}
    platform::Kernel& kernel() override { return real_.kernel(); }
    // The one call that is not passed on to the real System. Code given this object meets the
    // replaced registry while everything else stays the simulated device's.
    platform::Registry& registry() override { return registry_; }
    platform::Files& files() override { return real_.files(); }
    platform::Debug& debug() override { return real_.debug(); }
    platform::Libraries& libraries() override { return real_.libraries(); }
    platform::Resources& resources() override { return real_.resources(); }
    platform::Gdi& gdi() override { return real_.gdi(); }
    platform::Windows& windows() override { return real_.windows(); }
    platform::Shell& shell() override { return real_.shell(); }
    platform::Serial& serial() override { return real_.serial(); }
    platform::Storage& storage() override { return real_.storage(); }
    platform::DeviceIo& deviceIo() override { return real_.deviceIo(); }
    platform::Keyboard& keyboard() override { return real_.keyboard(); }
    platform::PhysicalMemory& physicalMemory() override { return real_.physicalMemory(); }
    platform::Rapi& rapi() override { return real_.rapi(); }
    const platform::qxapi::Library& qxapi() override { return real_.qxapi(); }
    const char16_t* commandLine() override { return real_.commandLine(); }
    std::uint32_t moduleFileName(char16_t* buffer, std::uint32_t capacity) override {
        return real_.moduleFileName(buffer, capacity);
    }

private:
    platform::System& real_;
    platform::Registry& registry_;
};

class ScanButtonMappingTest : public ::testing::Test {
protected:
    // Direct access to the device's store. Tests prepare and inspect through it, outside the
    // registry interface the mapping uses, so the refusals of runRefusing don't touch these
    // writes.
    sim::registry::RegistryStore& registry() { return runner.sim.handheld().registry(); }

    // Each call builds a new ScanButtonMapping, so a take and a later release share nothing but
    // the registry of the one simulated device. The debug log is cleared first, so debug()
    // afterwards shows the lines of the last operation alone.
    void run(const std::function<void(ScanButtonMapping&)>& operation) {
        runner.sim.handheld().debugLog().clear();
        runner.run([&](platform::System& system) {
            ScanButtonMapping mapping(system);
            operation(mapping);
            return 0u;
        });
    }
    // The same with writes of `refusedValues` and the creation of `refusedKey` failing.
    void runRefusing(const std::function<void(ScanButtonMapping&)>& operation,
                     std::set<std::u16string> refusedValues, std::u16string refusedKey = {}) {
        // Values are refused by name, whatever key they are in: "AppName" stops the write in both
        // the press-release and the press-hold binding, but not that of "Release_AppName" in the
        // backup.
        runner.sim.handheld().debugLog().clear();
        runner.run([&](platform::System& system) {
            talvik::testing::RecordingRegistry registry(system.registry());
            registry.failingValues = refusedValues;
            if (!refusedKey.empty()) {
                registry.failingKeys = {refusedKey};
            }
            SystemWithRegistry refusing(system, registry);
            ScanButtonMapping mapping(refusing);
            operation(mapping);
            return 0u;
        });
    }
    // Key 1 with all four values in both its driver bindings, beside the shell's six.
    void bindAllValuesOfKey1() {
        // Leaves key 1 with 4 + 4 driver values, which with the shell's 6 make the 14 values a
        // full backup holds.
        for (const std::u16string& path : {pressRelease(1), pressHold(1)}) {
            registry().setValue(kUser, path, u"ScanCode", platform::kRegDword, dword(0x6C));
            registry().setValue(kUser, path, u"AppName", platform::kRegSz, text(u"\\Windows\\T.exe"));
            registry().setValue(kUser, path, u"CmdLine", platform::kRegSz, text(u"-x"));
            registry().setValue(kUser, path, u"HoldUpEventName", platform::kRegSz, text(u"TUp"));
        }
    }
    // Sorted by name, so two snapshots can be compared with == whatever order the store lists its
    // values in.
    Values values(RegistryRoot root, std::u16string_view path) {
        Values found = registry().values(root, path);
        std::sort(found.begin(), found.end(),
                  [](const RegistryValue& a, const RegistryValue& b) { return a.name < b.name; });
        return found;
    }
    // The backup key's values under `prefix`, renamed as in the binding.
    Values backedUp(std::u16string_view prefix) {
        // Cutting off the prefix lets the result be compared directly with a snapshot of the
        // binding: prog_Icon becomes Icon, with type and data untouched. The order stays sorted,
        // since all the names kept shared the same prefix. The loop works on copies, so the store
        // is not renamed.
        Values found;
        for (RegistryValue value : values(kUser, kBackup)) {
            if (value.name.starts_with(prefix)) {
                value.name = value.name.substr(prefix.size());
                found.push_back(value);
            }
        }
        return found;
    }
    // The number of the taken key, 0 to 3, or nothing when no key is taken. Key 0 is a valid take,
    // so test for presence and not for a nonzero number.
    std::optional<std::uint32_t> currentScanKey() {
        return registry().getDword(kUser, kRoot, u"CurrentScanKey");
    }
    std::vector<std::u16string> debug() { return runner.sim.handheld().debugLog().texts(); }

    // Owns the simulated device. The test framework builds a new fixture for each test, so
    // registry changes last from run to run within a test but never into the next one.
    talvik::testing::ProgramRunner<kit::KitSimulation> runner;
};

TEST_F(ScanButtonMappingTest, TakingAKeyWithAShellBindingBacksItUpAndGivingItBackRestoresIt) {
    // The snapshot has to come before the take, which deletes the shell's key.
    const Values shell = values(kMachine, shellKey(2));
    ASSERT_EQ(shell.size(), 6u);

    run([](ScanButtonMapping& m) { m.selectScanButton(2); });
    EXPECT_FALSE(registry().keyExists(kMachine, shellKey(2)));
    EXPECT_FALSE(registry().keyExists(kUser, pressHold(2)));
    EXPECT_EQ(backedUp(u"prog_"), shell);
    // Six in all means the backup has the shell's values and nothing else: key 2 had no driver
    // binding, and no empty entries are written for values that were absent.
    EXPECT_EQ(values(kUser, kBackup).size(), 6u);
    EXPECT_EQ(values(kUser, pressRelease(2)),
              (Values{{u"AppName", platform::kRegSz, text(u"\\Windows\\Pressling.exe")}}));
    EXPECT_EQ(currentScanKey(), 2u);
    EXPECT_TRUE(debug().empty());

    run([](ScanButtonMapping& m) { m.releaseScanButton(); });
    EXPECT_EQ(values(kMachine, shellKey(2)), shell);
    // The binding to Pressling is cleared although the backup had no Release_ values to replace
    // it: with a backup present, a value missing from it is restored as missing.
    EXPECT_EQ(values(kUser, pressRelease(2)), Values{});
    EXPECT_FALSE(currentScanKey().has_value());
    EXPECT_FALSE(registry().keyExists(kUser, kBackup));
    EXPECT_TRUE(debug().empty());
}

TEST_F(ScanButtonMappingTest, EveryBindingValueGoesToItsBackupAndBackAsItsKindSays) {
    const std::u16string release = pressRelease(1);
    const std::u16string hold = pressHold(1);
    registry().setValue(kUser, release, u"ScanCode", platform::kRegDword, dword(0x6C));
    registry().setValue(kUser, release, u"AppName", platform::kRegSz, text(u"\\Windows\\Tool.exe"));
    // A string of another type comes back as a plain string.
    registry().setValue(kUser, release, u"CmdLine", platform::kRegExpandSz, text(u"-scan"));
    registry().setValue(kUser, release, u"HoldUpEventName", platform::kRegSz, text(u"ToolUp"));
    // The hold binding gets only two of its four values, so the test also covers a partly filled
    // binding: CmdLine and HoldUpEventName must not appear in it after the round trip.
    registry().setValue(kUser, hold, u"ScanCode", platform::kRegDword, dword(0x6C));
    registry().setValue(kUser, hold, u"AppName", platform::kRegSz, text(u"\\Windows\\Hold.exe"));
    // The shell's values keep whatever type they had.
    registry().setValue(kMachine, shellKey(1), u"Icon", platform::kRegExpandSz,
                        text(u"%windir%\\Contacts.exe,-1"));
    // These snapshots still show CmdLine as REG_EXPAND_SZ; the expected result is derived from
    // them below.
    const Values releaseBefore = values(kUser, release);
    const Values holdBefore = values(kUser, hold);
    const Values shellBefore = values(kMachine, shellKey(1));

    run([](ScanButtonMapping& m) { m.selectScanButton(1); });
    // Only the type of CmdLine differs from the original; its bytes are the same. The change
    // already happens on the way into the backup, so this one expectation serves for both the
    // backup and the restored binding.
    Values releaseAsBackedUp = releaseBefore;
    for (RegistryValue& value : releaseAsBackedUp) {
        if (value.name == u"CmdLine") {
            value.type = platform::kRegSz;
        }
    }
    EXPECT_EQ(backedUp(u"Release_"), releaseAsBackedUp);
    EXPECT_EQ(backedUp(u"Hold_"), holdBefore);
    EXPECT_EQ(backedUp(u"prog_"), shellBefore);
    EXPECT_FALSE(registry().keyExists(kUser, hold));
    EXPECT_EQ(values(kUser, release),
              (Values{{u"AppName", platform::kRegSz, text(u"\\Windows\\Pressling.exe")}}));

    run([](ScanButtonMapping& m) { m.releaseScanButton(); });
    EXPECT_EQ(values(kUser, release), releaseAsBackedUp);
    EXPECT_EQ(values(kUser, hold), holdBefore);
    EXPECT_EQ(values(kMachine, shellKey(1)), shellBefore);
    EXPECT_FALSE(registry().keyExists(kUser, kBackup));
}

// A second take of the same key would otherwise back up the binding to Pressling over the original
// one, and the original could no longer be given back.
TEST_F(ScanButtonMappingTest, SelectingTheKeyAlreadyTakenChangesNothing) {
    run([](ScanButtonMapping& m) { m.selectScanButton(0); });
    // The text of the whole registry is compared, so a change anywhere in it would show, not just
    // one in the keys of this mapping.
    const std::string taken = registry().saveText();
    run([](ScanButtonMapping& m) { m.selectScanButton(0); });
    EXPECT_EQ(registry().saveText(), taken);
}

// As there is a single backup key, the first key has to be given back before the second is backed
// up. Otherwise key 1's prog_ values would overwrite key 3's, and key 3 could not be restored.
TEST_F(ScanButtonMappingTest, SelectingAnotherKeyRestoresTheTakenOneCompletelyFirst) {
    const Values key3 = values(kMachine, shellKey(3));
    const Values key1 = values(kMachine, shellKey(1));
    run([](ScanButtonMapping& m) { m.selectScanButton(3); });
    run([](ScanButtonMapping& m) { m.selectScanButton(1); });
    EXPECT_EQ(values(kMachine, shellKey(3)), key3);
    EXPECT_EQ(values(kUser, pressRelease(3)), Values{});
    EXPECT_EQ(currentScanKey(), 1u);
    // The backup holds key 1's bindings and nothing of key 3's.
    EXPECT_EQ(backedUp(u"prog_"), key1);
    // The count rules out leftovers from key 3 under any prefix, which the comparison of the prog_
    // values alone would not notice.
    EXPECT_EQ(values(kUser, kBackup).size(), key1.size());
    EXPECT_FALSE(registry().keyExists(kMachine, shellKey(1)));
}

// 4 is the first number past the range. The check has to come before the current key is given
// back, or key 0 would be released for a request that is then refused.
TEST_F(ScanButtonMappingTest, AKeyOutOfRangeIsRefusedAndTheMappingStays) {
    run([](ScanButtonMapping& m) { m.selectScanButton(0); });
    const std::string taken = registry().saveText();
    run([](ScanButtonMapping& m) { m.selectScanButton(4); });
    EXPECT_EQ(registry().saveText(), taken);
    EXPECT_EQ(debug(),
              std::vector<std::u16string>{u"ERROR: newScanButton is not in range [0-3]\r\n"});
}

TEST_F(ScanButtonMappingTest, ADeviceWithoutThePressReleaseRootStillRecordsTheTake) {
    // CurrentScanKey is a value of this very key, so the take has to create the key again before
    // it can record itself.
    registry().deleteKey(kUser, kRoot);
    const Values shell = values(kMachine, shellKey(0));
    run([](ScanButtonMapping& m) { m.selectScanButton(0); });
    EXPECT_EQ(currentScanKey(), 0u);
    // So giving the key back finds the take and restores from the backup.
    run([](ScanButtonMapping& m) { m.releaseScanButton(); });
    EXPECT_EQ(values(kMachine, shellKey(0)), shell);
    EXPECT_FALSE(registry().keyExists(kUser, kBackup));
}

// Without CurrentScanKey there is no key number to restore to, so the stray value is dropped and
// not written into a shell binding.
TEST_F(ScanButtonMappingTest, ReleasingWithNoKeyTakenOnlyRemovesAStrayBackup) {
    registry().setString(kUser, kBackup, u"prog_Name", u"stray");
    const std::string before = registry().saveText();
    run([](ScanButtonMapping& m) { m.releaseScanButton(); });
    EXPECT_FALSE(registry().keyExists(kUser, kBackup));
    // Puts back the one thing the release was expected to remove. If the registry text then equals
    // the earlier one, the release changed nothing else.
    registry().setString(kUser, kBackup, u"prog_Name", u"stray");
    EXPECT_EQ(registry().saveText(), before);
}

TEST_F(ScanButtonMappingTest, EveryRefusedWriteLeavesItsOwnLineAndTheOthersStillGoThrough) {
    const Values shell = values(kMachine, shellKey(1));
    ASSERT_EQ(shell.size(), 6u);
    bindAllValuesOfKey1();
    run([](ScanButtonMapping& m) { m.selectScanButton(1); });
    // 4 press-release, 4 press-hold and 6 shell values. The full set makes the release below
    // attempt each of its writes once.
    ASSERT_EQ(values(kUser, kBackup).size(), 14u);

    // Given back with every write into the bindings refused.
    runRefusing([](ScanButtonMapping& m) { m.releaseScanButton(); },
                {u"ScanCode", u"AppName", u"CmdLine", u"HoldUpEventName", u"default", u"Name",
                 u"Icon", u"ResetCmd", u"Flags", u"ResetFlags"});
    // One line for each of the 14 values, in a fixed order: press-release, press-hold, then shell.
    // A failed write doesn't end the sequence.
    EXPECT_EQ(debug(), (std::vector<std::u16string>{
                           u"Error setting ScanCode\r\n",
                           u"Error setting AppName\r\n",
                           u"Error setting CmdLine\r\n",
                           u"Error setting HoldUpEventName\r\n",
                           u"Error setting Hold ScanCode\r\n",
                           u"Error setting Hold AppName\r\n",
                           u"Error setting Hold CmdLine\r\n",
                           u"Error setting Hold HoldUpEventName\r\n",
                           u"Error setting prog default\r\n",
                           u"Error setting prog Name\r\n",
                           u"Error setting prog Icon\r\n",
                           u"Error setting prog ResetCmd\r\n",
                           u"Error setting prog Flags\r\n",
                           u"Error setting prog ResetFlags\r\n",
                       }));
    // Nothing is retried: the release ends as always, without the take or its backup.
    EXPECT_FALSE(currentScanKey().has_value());
    // The backup is deleted even though none of its values could be written back, so a second
    // release would find nothing to restore.
    EXPECT_FALSE(registry().keyExists(kUser, kBackup));

    // Bound as before, then taken with every backup write refused, and the record of the take.
    bindAllValuesOfKey1();
    // The shell's values have to be written again from the snapshot: the take deleted them, the
    // refused release restored none, and their backup is gone.
    for (const RegistryValue& value : shell) {
        registry().setValue(kMachine, shellKey(1), value.name, value.type, value.data);
    }
    // The refused names carry the backup's prefixes. Plain AppName is not among them, so the
    // binding to Pressling can still be written.
    runRefusing([](ScanButtonMapping& m) { m.selectScanButton(1); },
                {u"CurrentScanKey", u"Release_ScanCode", u"Release_AppName", u"Release_CmdLine",
                 u"Release_HoldUpEventName", u"Hold_ScanCode", u"Hold_AppName", u"Hold_CmdLine",
                 u"Hold_HoldUpEventName", u"prog_default", u"prog_Name", u"prog_Icon",
                 u"prog_ResetCmd", u"prog_Flags", u"prog_ResetFlags"});
    // 15 lines: the record of the take and then the 14 backup values, which shows that the take is
    // recorded before the backup begins. The shell lines read the same as in the release, so the
    // text alone doesn't tell the direction.
    EXPECT_EQ(debug(), (std::vector<std::u16string>{
                           u"Error setting CurrentScanKey: 1\r\n",
                           u"Error setting backup ScanCode\r\n",
                           u"Error setting backup AppName\r\n",
                           u"Error setting backup CmdLine\r\n",
                           u"Error setting backup HoldUpEventName\r\n",
                           u"Error setting backup Hold ScanCode\r\n",
                           u"Error setting backup Hold AppName\r\n",
                           u"Error setting backup Hold CmdLine\r\n",
                           u"Error setting backup Hold HoldUpEventName\r\n",
                           u"Error setting prog default\r\n",
                           u"Error setting prog Name\r\n",
                           u"Error setting prog Icon\r\n",
                           u"Error setting prog ResetCmd\r\n",
                           u"Error setting prog Flags\r\n",
                           u"Error setting prog ResetFlags\r\n",
                       }));
    // The mapping is written all the same.
    EXPECT_EQ(values(kUser, pressRelease(1)),
              (Values{{u"AppName", platform::kRegSz, text(u"\\Windows\\Pressling.exe")}}));
    // A refused backup write doesn't stop the take: the shell's key and the hold binding are
    // removed just as when the backup succeeds.
    EXPECT_FALSE(registry().keyExists(kMachine, shellKey(1)));
    EXPECT_FALSE(registry().keyExists(kUser, pressHold(1)));
    EXPECT_EQ(values(kUser, kBackup), Values{});
}

// Here the creation of the backup key fails, not the writing of single values.
TEST_F(ScanButtonMappingTest, WithoutABackupKeyTheMappingIsStillWrittenAndTheReleaseRestoresNothing) {
    runRefusing([](ScanButtonMapping& m) { m.selectScanButton(3); }, {}, kBackup);
    // A single line, not one for each value: without the key, no backup value is attempted.
    EXPECT_EQ(debug(), std::vector<std::u16string>{
                           u"ERROR creating \"ControlPanel\\Keybd\\RestoreScan\"\r\n"});
    EXPECT_EQ(currentScanKey(), 3u);
    EXPECT_EQ(values(kUser, pressRelease(3)),
              (Values{{u"AppName", platform::kRegSz, text(u"\\Windows\\Pressling.exe")}}));
    EXPECT_FALSE(registry().keyExists(kMachine, shellKey(3)));

    // Runs on the device's ordinary registry, so what isn't restored here is due to the absent
    // backup and not to a refused write.
    run([](ScanButtonMapping& m) { m.releaseScanButton(); });
    EXPECT_FALSE(currentScanKey().has_value());
    // The press-release binding keeps the program: nothing was backed up to put in its place.
    EXPECT_EQ(values(kUser, pressRelease(3)),
              (Values{{u"AppName", platform::kRegSz, text(u"\\Windows\\Pressling.exe")}}));
    // A missing backup is no error for the release: it removes the record of the take and logs
    // nothing.
    EXPECT_TRUE(debug().empty());
}

}  // namespace
}  // namespace codewick::shell
