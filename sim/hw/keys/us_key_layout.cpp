/*
 * Maps bytes to key strokes and key strokes back to bytes, both ways reading the same punctuation
 * table and digit row so that they agree. Each direction tries letters, digits and punctuation
 * first and treats the code as its own character only after those, so the order of the tests
 * decides what a shared code means.
 */
#include "sim/hw/keys/us_key_layout.h"

#include <array>
#include <string_view>

namespace sim::hw {

namespace {

// A punctuation key and its two characters, without and with Shift.
struct PunctuationKey {
    std::uint8_t virtualKey;
    char plain;
    char shifted;
};

constexpr std::array<PunctuationKey, 11> kPunctuationKeys = {{
    {0xBA, ';', ':'},
    {0xBB, '=', '+'},
    {0xBC, ',', '<'},
    {0xBD, '-', '_'},
    {0xBE, '.', '>'},
    {0xBF, '/', '?'},
    {0xC0, '`', '~'},
    {0xDB, '[', '{'},
    {0xDC, '\\', '|'},
    {0xDD, ']', '}'},
    {0xDE, '\'', '"'},
}};

// The characters above the digit keys 0 ... 9.
constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";

constexpr bool isLetterKey(std::uint8_t vk) {
    return vk >= 'A' && vk <= 'Z';
}
constexpr bool isDigitKey(std::uint8_t vk) {
    return vk >= '0' && vk <= '9';
}

// Keys whose code is also a character typed as itself.
constexpr bool typesOwnValue(std::uint8_t vk) {
    // The codes from 0x80 up include the punctuation keys, so this holds only for a key already
    // looked up in their table.
    return vk <= 0x20 || vk == 0x7F || vk >= 0x80;
}

const PunctuationKey* punctuationKey(std::uint8_t vk) {
    for (const PunctuationKey& key : kPunctuationKeys) {
        if (key.virtualKey == vk) {
            return &key;
        }
    }
    return nullptr;
}

}  // namespace

KeyStroke usLayoutKeyFor(std::uint8_t character) {
    if (character >= 'a' && character <= 'z') {
        return {static_cast<std::uint8_t>(character - 'a' + 'A'), false};
    }
    if (isLetterKey(character)) {
        return {character, true};
    }
    if (isDigitKey(character)) {
        return {character, false};
    }
    // The position in the row is the digit: '@' is at 2, so it is typed as '2' with Shift. A zero
    // byte is not found, since the view ends before the literal's terminator.
    if (const auto at = kShiftedDigits.find(static_cast<char>(character));
        at != std::string_view::npos) {
        return {static_cast<std::uint8_t>('0' + at), true};
    }
    for (const PunctuationKey& key : kPunctuationKeys) {
        if (static_cast<std::uint8_t>(key.plain) == character) {
            return {key.virtualKey, false};
        }
        if (static_cast<std::uint8_t>(key.shifted) == character) {
            return {key.virtualKey, true};
        }
    }
    return {character, false};
}

std::optional<std::uint8_t> usLayoutCharacter(std::uint8_t virtualKey, bool shift) {
    if (isLetterKey(virtualKey)) {
        return shift ? virtualKey : static_cast<std::uint8_t>(virtualKey - 'A' + 'a');
    }
    if (isDigitKey(virtualKey)) {
        return shift ? static_cast<std::uint8_t>(kShiftedDigits[virtualKey - '0']) : virtualKey;
    }
    // Must come before the own-value test, which 0xBA would also pass, typing the byte 0xBA
    // instead of ';'.
    if (const PunctuationKey* key = punctuationKey(virtualKey)) {
        return static_cast<std::uint8_t>(shift ? key->shifted : key->plain);
    }
    // Backspace and Shift lie below 0x20 and would otherwise type their own codes.
    if (virtualKey == kVkBackspace || virtualKey == platform::kVkShift ||
        !typesOwnValue(virtualKey)) {
        return std::nullopt;
    }
    return virtualKey;
}

}  // namespace sim::hw
