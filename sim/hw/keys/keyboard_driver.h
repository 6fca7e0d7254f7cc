#pragma once
// The handheld's keyboard driver for its four hardware keys, and their control face.
//
// While a key is down the button state register holds its index; when several are down, the
// one pressed last (kNoKeyHeld once none is). When a key goes down the driver starts the
// program its press-release binding names (HKEY_CURRENT_USER "ControlPanel\Keybd\PressRelease\N",
// "AppName", with "CmdLine" as its command line); a key without one has the shell start the
// program of its shell binding (HKEY_LOCAL_MACHINE "Software\Microsoft\Shell\Keys\40cN+1",
// "default"). Press-hold bindings are not acted on. While the keyboard is locked
// (HKEY_CURRENT_USER "ControlPanel\Keybd" "Disabled" non-zero) a press starts nothing; the
// register still follows the key, being wired to it directly. Every press is recorded with what
// came of it (the newest kPressesKept presses); a binding to a program that cannot start does
// nothing else.
//
// Hardware keys put no events into the keyboard input: the bindings consume them, as the shell
// does on the device, so what was typed is only what programs injected.
//
// Control face (tests, scenarios, the simulator's page): press, release, hold for a time. A
// press of a key already down, or a release of a key that is up, does nothing and says so.
//
// Outside face (the simulator's device connection): a key driver outside the simulation can
// take the keys over. While one is attached it hears every key going down and up, with the
// register's value after the change, and starts the bound programs itself on its own machine;
// a press then starts nothing here and is recorded as handed outside.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "sim/hw/keys/button_register.h"
#include "sim/hw/keys/hardware_keys.h"
#include "sim/hw/keys/key_press_record.h"
#include "sim/kernel/scheduler.h"
#include "sim/kernel/timer.h"
#include "sim/records/record_ring.h"
#include "sim/registry/registry_store.h"

namespace sim::hw {

class OutsideKeyDriver {
public:
    virtual ~OutsideKeyDriver() = default;
    virtual void keyChanged(std::uint32_t key, bool down, std::uint32_t registerValue) = 0;
};

class KeyboardDriver {
public:
    // Starts the program at `path` on the machine; returns 0 or the platform's error code.
    static constexpr std::size_t kPressesKept = 1000;

    using StartProgram =
        std::function<std::uint32_t(std::u16string_view path, std::u16string_view commandLine)>;

    KeyboardDriver(kernel::Scheduler& scheduler, registry::RegistryStore& registry,
                   StartProgram startProgram);
    ~KeyboardDriver();
    KeyboardDriver(const KeyboardDriver&) = delete;
    KeyboardDriver& operator=(const KeyboardDriver&) = delete;

    // False for a key index above 3 or a key already down.
    bool press(std::uint32_t key);
    // False for a key index above 3 or a key that is up. Ends a hold of that key early.
    bool release(std::uint32_t key);
    // Presses the key now and releases it `duration` later in virtual time; false as press.
    bool hold(std::uint32_t key, kernel::Micros duration);
    // Every key up at once, holds ended, as when the handheld loses its power; an outside
    // driver hears each key go up, the oldest first.
    void releaseAll();

    // At most one; null to start the bound programs here again. It must stay alive while
    // attached.
    void attachOutsideDriver(OutsideKeyDriver* driver) { outside_ = driver; }
    OutsideKeyDriver* outsideDriver() const { return outside_; }

    bool isDown(std::uint32_t key) const;
    // The key the register shows, or nothing while no key is down.
    std::optional<std::uint32_t> heldKey() const;
    ButtonRegister& buttonRegister() { return register_; }
    const records::RecordRing<KeyPressRecord>& presses() const { return presses_; }

private:
    void showHeldKey();
    // Fills in what came of the press of `record.key` when the keyboard is not locked.
    void startBoundProgram(KeyPressRecord& record);
    bool keyboardDisabled() const;

    kernel::Scheduler& scheduler_;
    registry::RegistryStore& registry_;
    StartProgram startProgram_;
    ButtonRegister register_;
    // The keys down, in the order they went down.
    std::vector<std::uint32_t> down_;
    std::array<std::unique_ptr<kernel::CallbackTimer>, kHardwareKeyCount> releaseTimers_;
    records::RecordRing<KeyPressRecord> presses_{kPressesKept};
    OutsideKeyDriver* outside_ = nullptr;
};

}  // namespace sim::hw
