/*
 * Turns presses and releases of the hardware keys into register values, program starts and press
 * records. The list of keys down is the shared state: press appends to it, release takes from it,
 * and the register is set again after each change. A hold is a press plus a timer that calls
 * release, and releaseAll also goes through release.
 */
#include "sim/hw/keys/keyboard_driver.h"

#include <algorithm>
#include <string>

#include "platform/results.h"
#include "sim/hw/keys/key_bindings.h"

namespace sim::hw {

using registry::RegistryRoot;

KeyboardDriver::KeyboardDriver(kernel::Scheduler& scheduler, registry::RegistryStore& registry,
                               StartProgram startProgram)
    : scheduler_(scheduler), registry_(registry), startProgram_(std::move(startProgram)) {
    for (std::uint32_t key = 0; key < kHardwareKeyCount; ++key) {
        releaseTimers_[key] =
            std::make_unique<kernel::CallbackTimer>([this, key] { release(key); });
    }
}

KeyboardDriver::~KeyboardDriver() {
    // The timers' callbacks point at this driver, so none may stay armed once it is gone.
    for (auto& timer : releaseTimers_) {
        scheduler_.disarm(*timer);
    }
}

bool KeyboardDriver::press(std::uint32_t key) {
    if (key >= kHardwareKeyCount || isDown(key)) {
        return false;
    }
    down_.push_back(key);
    // The register changes before the program starts, so the program already sees it held.
    showHeldKey();
    KeyPressRecord record;
    record.key = key;
    if (outside_ != nullptr) {
        record.outcome = KeyPressOutcome::HandedOutside;
    } else if (keyboardDisabled()) {
        record.outcome = KeyPressOutcome::KeyboardDisabled;
    } else {
        startBoundProgram(record);
    }
    // Read after the start has returned, so the record carries the time at which the press was
    // dealt with.
    record.time = scheduler_.now();
    presses_.add(std::move(record));
    // Told last, when the register and the record already show the press.
    if (outside_ != nullptr) {
        outside_->keyChanged(key, true, register_.value());
    }
    return true;
}

bool KeyboardDriver::release(std::uint32_t key) {
    if (key >= kHardwareKeyCount || !isDown(key)) {
        return false;
    }
    // The others keep their order, so the register falls back to the latest key still down: with
    // 0, 2 and 1 pressed in turn, releasing 1 shows 2.
    std::erase(down_, key);
    // A hold ended early must not leave its timer running, or it would cut short a later press of
    // the same key.
    scheduler_.disarm(*releaseTimers_[key]);
    showHeldKey();
    if (outside_ != nullptr) {
        outside_->keyChanged(key, false, register_.value());
    }
    return true;
}

bool KeyboardDriver::hold(std::uint32_t key, kernel::Micros duration) {
    // A refused press leaves the timer alone, so a key already held keeps its first end time.
    if (!press(key)) {
        return false;
    }
    scheduler_.arm(*releaseTimers_[key], scheduler_.now() + duration);
    return true;
}

void KeyboardDriver::releaseAll() {
    // Oldest first, each through the ordinary release, so an outside driver hears every key go
    // up and its register never shows a key that was not the last one held.
    while (!down_.empty()) {
        release(down_.front());
    }
    for (auto& timer : releaseTimers_) {
        scheduler_.disarm(*timer);
    }
}

bool KeyboardDriver::isDown(std::uint32_t key) const {
    return std::find(down_.begin(), down_.end(), key) != down_.end();
}

std::optional<std::uint32_t> KeyboardDriver::heldKey() const {
    if (down_.empty()) {
        return std::nullopt;
    }
    return down_.back();
}

void KeyboardDriver::showHeldKey() {
    register_.set(down_.empty() ? kNoKeyHeld : down_.back());
}

bool KeyboardDriver::keyboardDisabled() const {
    const auto disabled =
        registry_.getDword(RegistryRoot::kCurrentUser, kKeyboardKeyPath, kKeyboardDisabledValue);
    // A missing value counts as not disabled.
    return disabled.has_value() && *disabled != 0;
}

void KeyboardDriver::startBoundProgram(KeyPressRecord& record) {
    const std::uint32_t key = record.key;
    // An empty name binds nothing, so the shell's binding still applies.
    const auto appName =
        registry_.getString(RegistryRoot::kCurrentUser, pressReleaseBindingPath(key), u"AppName");
    if (appName.has_value() && !appName->empty()) {
        record.outcome = KeyPressOutcome::Started;
        record.program = *appName;
        record.commandLine =
            registry_
                .getString(RegistryRoot::kCurrentUser, pressReleaseBindingPath(key), u"CmdLine")
                .value_or(u"");
    } else {
        const auto shellProgram =
            registry_.getString(RegistryRoot::kLocalMachine, shellBindingPath(key), u"default");
        if (!shellProgram.has_value() || shellProgram->empty()) {
            // The record keeps the NoBinding outcome and zero error it began with.
            return;
        }
        record.outcome = KeyPressOutcome::ShellStarted;
        record.program = *shellProgram;
    }
    record.error = startProgram_(record.program, record.commandLine);
    // Replaces either started outcome; the program stays in the record to show what was tried.
    if (record.error != platform::kErrorSuccess) {
        record.outcome = KeyPressOutcome::StartFailed;
    }
}

}  // namespace sim::hw
