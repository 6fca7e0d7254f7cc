/*
 * Records the registry bindings of the hardware keys and later measures the registry against them.
 * take reads three groups of values per key: press-release, press-hold and shell. check reads
 * CurrentScanKey first, because it decides what each key must hold: its recorded values, or the
 * trigger program in place of its own. The backup expected for a key that is taken over is built
 * from the recorded values, so the snapshot has to be taken before any key is.
 */
#include "tests/chaos/key_binding_snapshot.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "host/text/utf.h"
#include "sim/hw/keys/key_bindings.h"

namespace chaos {

namespace {

using sim::registry::RegistryRoot;
using sim::registry::RegistryValue;
using Values = KeyBindingSnapshot::Values;

constexpr std::u16string_view kBackupPath = u"ControlPanel\\Keybd\\RestoreScan";
constexpr std::u16string_view kCurrentScanKey = u"CurrentScanKey";
constexpr std::u16string_view kTriggerProgram = u"\\Windows\\Pressling.exe";
constexpr std::uint32_t kStringType = 1;
constexpr std::uint32_t kDwordType = 4;

// The values a binding holds for the driver, and the names their backups take.
constexpr std::u16string_view kBindingValues[] = {u"ScanCode", u"AppName", u"CmdLine",
                                                  u"HoldUpEventName"};
constexpr std::u16string_view kShellValues[] = {u"default",  u"Name",  u"Icon",
                                                u"ResetCmd", u"Flags", u"ResetFlags"};

// The key becomes a single digit, so key 2 gives a path ending in PressHold\2. This holds for 0 to
// 9 and so covers kKeys.
std::u16string pressHoldPath(std::size_t key) {
    return u"ControlPanel\\Keybd\\PressHold\\" +
           std::u16string(1, static_cast<char16_t>(u'0' + key));
}

// Compares names without regard to case, as the registry does, but folds the letters A to Z alone.
// Names of different length are never equal.
bool sameName(std::u16string_view a, std::u16string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char16_t x, char16_t y) {
        auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; };
        return lower(x) == lower(y);
    });
}

const RegistryValue* find(const Values& values, std::u16string_view name) {
    for (const RegistryValue& value : values) {
        if (sameName(value.name, name)) {
            return &value;
        }
    }
    return nullptr;
}

bool isBindingValue(std::u16string_view name) {
    return std::any_of(std::begin(kBindingValues), std::end(kBindingValues),
                       [&](std::u16string_view known) { return sameName(known, name); });
}

// Gives name, type and data size but not the bytes: a program name of 22 characters shows as "{
// AppName:1/46 }". Two lists that differ in their bytes alone therefore read the same in a
// message.
std::string describe(const Values& values) {
    std::string out = "{";
    for (const RegistryValue& value : values) {
        out += " " + host::text::utf8(value.name) + ":" + std::to_string(value.type) + "/" +
               std::to_string(value.data.size());
    }
    return out + " }";
}

// Works on its own copy, so that the order in which the registry lists values does not count as a
// difference.
Values sorted(Values values) {
    std::sort(values.begin(), values.end(),
              [](const RegistryValue& a, const RegistryValue& b) { return a.name < b.name; });
    return values;
}

// Whole lists are compared, so a value too many is a problem just as a missing or changed one is.
void compare(std::vector<std::string>& problems, const std::string& what, const Values& found,
             const Values& expected) {
    if (sorted(found) != sorted(expected)) {
        problems.push_back(what + " holds " + describe(found) + ", expected " + describe(expected));
    }
}

// A backup copy: strings keep their bytes under the string type, the scan code stays a double
// word, shell values keep their type.
void addCopy(Values& backup, const Values& from, std::u16string_view name,
             const std::u16string& prefix, bool keepType) {
    const RegistryValue* value = find(from, name);
    // A value the key never had gets no copy, so a backup that holds one anyway is reported as
    // different.
    if (value == nullptr) {
        return;
    }
    RegistryValue copy = *value;
    // The name is spelled as in the lists above, not as the registry had it. The prefix keeps
    // values of the same name apart, such as Release_ScanCode and Hold_ScanCode.
    copy.name = prefix + std::u16string(name);
    if (!keepType) {
        copy.type = sameName(name, u"ScanCode") ? kDwordType : kStringType;
    }
    backup.push_back(std::move(copy));
}

}  // namespace

KeyBindingSnapshot KeyBindingSnapshot::take(const sim::registry::RegistryStore& registry) {
    KeyBindingSnapshot snapshot;
    for (std::size_t i = 0; i < kKeys; ++i) {
        const auto key = static_cast<std::uint32_t>(i);
        snapshot.keys_[i].release =
            registry.values(RegistryRoot::kCurrentUser, sim::hw::pressReleaseBindingPath(key));
        snapshot.keys_[i].hold = registry.values(RegistryRoot::kCurrentUser, pressHoldPath(i));
        snapshot.keys_[i].shell =
            registry.values(RegistryRoot::kLocalMachine, sim::hw::shellBindingPath(key));
    }
    return snapshot;
}

Values KeyBindingSnapshot::expectedBackup(std::size_t index) const {
    Values backup;
    for (std::u16string_view name : kBindingValues) {
        addCopy(backup, keys_[index].release, name, u"Release_", false);
    }
    for (std::u16string_view name : kBindingValues) {
        addCopy(backup, keys_[index].hold, name, u"Hold_", false);
    }
    for (std::u16string_view name : kShellValues) {
        addCopy(backup, keys_[index].shell, name, u"prog_", true);
    }
    return backup;
}

std::vector<std::string> KeyBindingSnapshot::check(
    const sim::registry::RegistryStore& registry) const {
    std::vector<std::string> problems;
    // Empty when the registry has no such value, which stands for no key being taken over.
    const std::optional<std::uint32_t> taken = registry.getDword(
        RegistryRoot::kCurrentUser, sim::hw::kPressReleaseRootPath, kCurrentScanKey);
    // Reported alone, since a number of 4 or more would index past the recorded keys when the
    // backup is built.
    if (taken && *taken >= kKeys) {
        problems.push_back("CurrentScanKey is " + std::to_string(*taken));
        return problems;
    }
    for (std::size_t i = 0; i < kKeys; ++i) {
        const auto key = static_cast<std::uint32_t>(i);
        const std::string name = "key " + std::to_string(i);
        const Values release =
            registry.values(RegistryRoot::kCurrentUser, sim::hw::pressReleaseBindingPath(key));
        const Values hold = registry.values(RegistryRoot::kCurrentUser, pressHoldPath(i));
        const Values shell =
            registry.values(RegistryRoot::kLocalMachine, sim::hw::shellBindingPath(key));
        // Every key but the one taken over must be exactly as recorded, so a key given back
        // incompletely shows up here.
        if (!taken || *taken != key) {
            compare(problems, name + " press-release binding", release, keys_[i].release);
            compare(problems, name + " press-hold binding", hold, keys_[i].hold);
            compare(problems, name + " shell binding", shell, keys_[i].shell);
            continue;
        }
        // Taken over: the trigger program alone among the binding values, the rest as it was.
        Values expected;
        for (const RegistryValue& value : keys_[i].release) {
            if (!isBindingValue(value.name)) {
                expected.push_back(value);
            }
        }
        RegistryValue appName{u"AppName", kStringType, {}};
        // Registry strings are UTF-16 with the low byte first, so the backslash 0x5C becomes 5C
        // 00. The two zero bytes after the loop are the terminator, which is part of the data.
        for (char16_t c : kTriggerProgram) {
            appName.data.push_back(static_cast<std::uint8_t>(c & 0xFF));
            appName.data.push_back(static_cast<std::uint8_t>(c >> 8));
        }
        appName.data.push_back(0);
        appName.data.push_back(0);
        expected.push_back(appName);
        compare(problems, name + " (taken over) press-release binding", release, expected);
        // A key that is taken over must have no press-hold or shell values left; they live on in
        // the backup alone.
        compare(problems, name + " (taken over) press-hold binding", hold, {});
        compare(problems, name + " (taken over) shell binding", shell, {});
    }
    const bool backupExists = registry.keyExists(RegistryRoot::kCurrentUser, kBackupPath);
    if (!taken) {
        // A backup without a key to match means that a restore put the bindings back but did not
        // finish.
        if (backupExists) {
            problems.push_back("no key is taken over but the backup key is there");
        }
        return problems;
    }
    compare(problems, "the backup", registry.values(RegistryRoot::kCurrentUser, kBackupPath),
            expectedBackup(*taken));
    return problems;
}

}  // namespace chaos
