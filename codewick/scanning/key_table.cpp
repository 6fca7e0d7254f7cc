/*
 * Builds a 256-entry table at compile time, from which keyFor() reads one entry per byte. The
 * table is filled in layers: each byte first maps to itself, then the letter and digit runs and
 * the single characters overwrite their own entries.
 */
#include "codewick/scanning/key_table.h"

#include <array>

namespace codewick::scanning {

namespace {

// A run of characters on consecutive keys.
struct KeyRun {
    char first;
    char last;
    std::uint8_t firstKey;
    bool shift;
};

constexpr KeyRun kRuns[] = {
    {'a', 'z', 0x41, false},
    {'A', 'Z', 0x41, true},
    {'0', '9', 0x30, false},
};

struct KeyChar {
    char character;
    std::uint8_t key;
    bool shift;
};

constexpr KeyChar kChars[] = {
    // The shifted digit row, ")" on "0" through "(" on "9".
    {')', 0x30, true},
    {'!', 0x31, true},
    {'@', 0x32, true},
    {'#', 0x33, true},
    {'$', 0x34, true},
    {'%', 0x35, true},
    {'^', 0x36, true},
    {'&', 0x37, true},
    {'*', 0x38, true},
    {'(', 0x39, true},
    // The punctuation keys, plain and shifted.
    {';', 0xBA, false},
    {':', 0xBA, true},
    {'=', 0xBB, false},
    {'+', 0xBB, true},
    {',', 0xBC, false},
    {'<', 0xBC, true},
    {'-', 0xBD, false},
    {'_', 0xBD, true},
    {'.', 0xBE, false},
    {'>', 0xBE, true},
    {'/', 0xBF, false},
    {'?', 0xBF, true},
    {'`', 0xC0, false},
    {'~', 0xC0, true},
    {'[', 0xDB, false},
    {'{', 0xDB, true},
    {'\\', 0xDC, false},
    {'|', 0xDC, true},
    {']', 0xDD, false},
    {'}', 0xDD, true},
    {'\'', 0xDE, false},
    {'"', 0xDE, true},
};

using KeyTable = std::array<KeyStroke, 256>;

constexpr KeyTable buildTable() {
    KeyTable table{};
    // The counter is an int because an 8-bit one would wrap before reaching 256 and never end the
    // loop.
    for (int b = 0; b < 256; ++b) {
        table[b] = {static_cast<std::uint8_t>(b), false};
    }
    for (const KeyRun& run : kRuns) {
        for (int c = static_cast<unsigned char>(run.first);
             c <= static_cast<unsigned char>(run.last); ++c) {
            // The offset into the run is added to its first key: 'c' gives 0x41 + 2 = 0x43 without
            // Shift, 'C' the same key with it.
            table[c] = {static_cast<std::uint8_t>(run.firstKey + (c - run.first)), run.shift};
        }
    }
    // Must follow the identity fill, or '.' would stay at 0x2E, the Delete key, instead of 0xBE.
    for (const KeyChar& entry : kChars) {
        table[static_cast<unsigned char>(entry.character)] = {entry.key, entry.shift};
    }
    return table;
}

// Built at compile time, so typing a byte is one look-up.
constexpr KeyTable kKeyTable = buildTable();

}  // namespace

KeyStroke keyFor(std::uint8_t byte) {
    return kKeyTable[byte];
}

}  // namespace codewick::scanning
