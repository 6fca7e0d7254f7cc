// The scan button mapping in the handheld's registry: taking a key backs up its bindings and
// binds it to Pressling; giving it back writes them back exactly, types included. The factory
// registry has the shell's applets on the four keys ("40c1" ... "40c4") and no press-release
// binding of the driver's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "codewick/shell/scan_button_mapping.h"
#include "kit/kit_simulation.h"
#include "platform/registry.h"
#include "sim/registry/registry_store.h"
#include "tests/support/program_runner.h"

namespace codewick::shell {
namespace {

using sim::registry::RegistryRoot;
using sim::registry::RegistryValue;
using Values = std::vector<RegistryValue>;

constexpr RegistryRoot kUser = RegistryRoot::kCurrentUser;
constexpr RegistryRoot kMachine = RegistryRoot::kLocalMachine;

std::u16string digit(int n) {
    return std::u16string(1, static_cast<char16_t>(u'0' + n));
}
std::u16string pressRelease(int n) {
    return u"ControlPanel\\Keybd\\PressRelease\\" + digit(n);
}
std::u16string pressHold(int n) {
    return u"ControlPanel\\Keybd\\PressHold\\" + digit(n);
}
std::u16string shellKey(int n) {
    return u"Software\\Microsoft\\Shell\\Keys\\40c" + digit(n + 1);
}
constexpr char16_t kRoot[] = u"ControlPanel\\Keybd\\PressRelease";
constexpr char16_t kBackup[] = u"ControlPanel\\Keybd\\RestoreScan";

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
std::vector<std::uint8_t> dword(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

class ScanButtonMappingTest : public ::testing::Test {
protected:
    sim::registry::RegistryStore& registry() { return runner.sim.handheld().registry(); }

    void run(const std::function<void(ScanButtonMapping&)>& operation) {
        runner.sim.handheld().debugLog().clear();
        runner.run([&](platform::System& system) {
            ScanButtonMapping mapping(system);
            operation(mapping);
            return 0u;
        });
    }
    Values values(RegistryRoot root, std::u16string_view path) {
        Values found = registry().values(root, path);
        std::sort(found.begin(), found.end(),
                  [](const RegistryValue& a, const RegistryValue& b) { return a.name < b.name; });
        return found;
    }
    // The backup key's values under `prefix`, renamed as in the binding.
    Values backedUp(std::u16string_view prefix) {
        Values found;
        for (RegistryValue value : values(kUser, kBackup)) {
            if (value.name.starts_with(prefix)) {
                value.name = value.name.substr(prefix.size());
                found.push_back(value);
            }
        }
        return found;
    }
    std::optional<std::uint32_t> currentScanKey() {
        return registry().getDword(kUser, kRoot, u"CurrentScanKey");
    }
    std::vector<std::u16string> debug() { return runner.sim.handheld().debugLog().texts(); }

    talvik::testing::ProgramRunner<kit::KitSimulation> runner;
};

TEST_F(ScanButtonMappingTest, TakingAKeyWithAShellBindingBacksItUpAndGivingItBackRestoresIt) {
    const Values shell = values(kMachine, shellKey(2));
    ASSERT_EQ(shell.size(), 6u);

    run([](ScanButtonMapping& m) { m.selectScanButton(2); });
    EXPECT_FALSE(registry().keyExists(kMachine, shellKey(2)));
    EXPECT_FALSE(registry().keyExists(kUser, pressHold(2)));
    EXPECT_EQ(backedUp(u"prog_"), shell);
    EXPECT_EQ(values(kUser, kBackup).size(), 6u);
    EXPECT_EQ(values(kUser, pressRelease(2)),
              (Values{{u"AppName", platform::kRegSz, text(u"\\Windows\\Pressling.exe")}}));
    EXPECT_EQ(currentScanKey(), 2u);
    EXPECT_TRUE(debug().empty());

    run([](ScanButtonMapping& m) { m.releaseScanButton(); });
    EXPECT_EQ(values(kMachine, shellKey(2)), shell);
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
    registry().setValue(kUser, hold, u"ScanCode", platform::kRegDword, dword(0x6C));
    registry().setValue(kUser, hold, u"AppName", platform::kRegSz, text(u"\\Windows\\Hold.exe"));
    // The shell's values keep whatever type they had.
    registry().setValue(kMachine, shellKey(1), u"Icon", platform::kRegExpandSz,
                        text(u"%windir%\\Contacts.exe,-1"));
    const Values releaseBefore = values(kUser, release);
    const Values holdBefore = values(kUser, hold);
    const Values shellBefore = values(kMachine, shellKey(1));

    run([](ScanButtonMapping& m) { m.selectScanButton(1); });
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

TEST_F(ScanButtonMappingTest, SelectingTheKeyAlreadyTakenChangesNothing) {
    run([](ScanButtonMapping& m) { m.selectScanButton(0); });
    const std::string taken = registry().saveText();
    run([](ScanButtonMapping& m) { m.selectScanButton(0); });
    EXPECT_EQ(registry().saveText(), taken);
}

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
    EXPECT_EQ(values(kUser, kBackup).size(), key1.size());
    EXPECT_FALSE(registry().keyExists(kMachine, shellKey(1)));
}

TEST_F(ScanButtonMappingTest, AKeyOutOfRangeIsRefusedAndTheMappingStays) {
    run([](ScanButtonMapping& m) { m.selectScanButton(0); });
    const std::string taken = registry().saveText();
    run([](ScanButtonMapping& m) { m.selectScanButton(4); });
    EXPECT_EQ(registry().saveText(), taken);
    EXPECT_EQ(debug(),
              std::vector<std::u16string>{u"ERROR: newScanButton is not in range [0-3]\r\n"});
}

TEST_F(ScanButtonMappingTest, ADeviceWithoutThePressReleaseRootStillRecordsTheTake) {
    registry().deleteKey(kUser, kRoot);
    const Values shell = values(kMachine, shellKey(0));
    run([](ScanButtonMapping& m) { m.selectScanButton(0); });
    EXPECT_EQ(currentScanKey(), 0u);
    // So giving the key back finds the take and restores from the backup.
    run([](ScanButtonMapping& m) { m.releaseScanButton(); });
    EXPECT_EQ(values(kMachine, shellKey(0)), shell);
    EXPECT_FALSE(registry().keyExists(kUser, kBackup));
}

TEST_F(ScanButtonMappingTest, ReleasingWithNoKeyTakenOnlyRemovesAStrayBackup) {
    registry().setString(kUser, kBackup, u"prog_Name", u"stray");
    const std::string before = registry().saveText();
    run([](ScanButtonMapping& m) { m.releaseScanButton(); });
    EXPECT_FALSE(registry().keyExists(kUser, kBackup));
    registry().setString(kUser, kBackup, u"prog_Name", u"stray");
    EXPECT_EQ(registry().saveText(), before);
}

}  // namespace
}  // namespace codewick::shell
