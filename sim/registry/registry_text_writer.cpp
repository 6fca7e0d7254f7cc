/*
 * Walks the store from each root, depth first, and appends a line for every key and value between
 * the header and the closing line. appendKey carries the path down as a ready-made key line, and
 * appendValue picks how to write each value. A readable kind is chosen only if RegistryTextReader
 * would rebuild the same bytes from it, so the checks here must match what readData adds and
 * refuses.
 */
#include "sim/registry/registry_text_writer.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "host/text/hex.h"
#include "platform/registry.h"
#include "sim/registry/registry_store.h"
#include "sim/registry/registry_text_escape.h"
#include "sim/registry/registry_text_format.h"

namespace sim::registry {

namespace {

// An odd last byte is dropped, so callers must check the byte count themselves before relying on
// the units.
std::u16string codeUnits(const std::vector<std::uint8_t>& data) {
    std::u16string units;
    units.reserve(data.size() / 2);
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        units += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    }
    return units;
}

// A string value reads back exactly when it is whole code units ending in its one terminator.
bool isPlainString(const std::vector<std::uint8_t>& data, const std::u16string& units) {
    // The first zero unit must also be the last unit, which rules out both a missing and an inner
    // terminator. The empty test is needed: size() - 1 would wrap to npos, equal to what find
    // returns.
    return data.size() % 2 == 0 && !units.empty() && units.find(u'\0') == units.size() - 1;
}

// A multi-string reads back exactly when it is non-empty strings, each with its terminator,
// then one more terminator (a lone terminator when there are none).
bool isPlainMultiString(const std::vector<std::uint8_t>& data, const std::u16string& units) {
    if (data.size() % 2 != 0 || units.empty() || units.back() != u'\0') {
        return false;
    }
    // Leaves off the list's terminator: for a\0b\0\0 the body is a\0b\0. It must then start with
    // text, end in a zero and hold no two zeros together, so no string is empty.
    const std::u16string_view body(units.data(), units.size() - 1);
    return body.empty() || (body.front() != u'\0' && body.back() == u'\0' &&
                            body.find(std::u16string_view(u"\0\0", 2)) == body.npos);
}

void appendHexNumber(std::string& out, std::uint64_t value, int digits) {
    out += "0x";
    host::text::appendHex(out, value, digits, host::text::HexCase::Lower);
}

// Empty data adds not even the space, and the reader takes the absent word as no bytes.
void appendHexBytes(std::string& out, const std::vector<std::uint8_t>& data) {
    if (data.empty()) {
        return;
    }
    out += ' ';
    for (const std::uint8_t byte : data) {
        host::text::appendHex(out, byte, 2, host::text::HexCase::Lower);
    }
}

std::uint64_t littleEndian(const std::vector<std::uint8_t>& data) {
    std::uint64_t value = 0;
    // Goes from the highest byte down, testing before the decrement because the index is unsigned:
    // c1 00 00 00 gives 0xc1.
    for (std::size_t i = data.size(); i-- > 0;) {
        value = (value << 8) | data[i];
    }
    return value;
}

// A case returns once it has written a readable form. One that breaks, such as a double word of
// three bytes, falls to the hex line at the end, which keeps type number and bytes as they are.
void appendValue(std::string& out, const RegistryValue& value) {
    out += "value ";
    appendQuoted(out, value.name);
    const std::u16string units = codeUnits(value.data);
    switch (value.type) {
        case platform::kRegDword:
            if (value.data.size() == 4) {
                out += " dword ";
                appendHexNumber(out, littleEndian(value.data), 8);
                out += '\n';
                return;
            }
            break;
        case platform::kRegQword:
            if (value.data.size() == 8) {
                out += " qword ";
                appendHexNumber(out, littleEndian(value.data), 16);
                out += '\n';
                return;
            }
            break;
        case platform::kRegSz:
        case platform::kRegExpandSz:
            if (isPlainString(value.data, units)) {
                out += value.type == platform::kRegSz ? " sz " : " expand_sz ";
                // The terminator is left out because the reader adds it back.
                appendQuoted(out, std::u16string_view(units).substr(0, units.size() - 1));
                out += '\n';
                return;
            }
            break;
        case platform::kRegMultiSz:
            if (isPlainMultiString(value.data, units)) {
                out += " multi_sz";
                std::size_t start = 0;
                // Stops at the list's terminator. For a\0b\0\0, of size 5, `start` goes 0, 2, 4
                // and ends there; a lone terminator writes no strings.
                while (start + 1 < units.size()) {
                    const std::size_t end = units.find(u'\0', start);
                    out += ' ';
                    appendQuoted(out, std::u16string_view(units).substr(start, end - start));
                    start = end + 1;
                }
                out += '\n';
                return;
            }
            break;
        case platform::kRegBinary:
            out += " binary";
            appendHexBytes(out, value.data);
            out += '\n';
            return;
        default:
            break;
    }
    out += " hex " + std::to_string(value.type);
    appendHexBytes(out, value.data);
    out += '\n';
}

// `keyLine` is one buffer shared by the whole recursion; each call leaves it as it found it.
void appendKey(std::string& out, const RegistryStore& store, RegistryStore::KeyId key,
               std::string& keyLine) {
    out += '\n';
    out += keyLine;
    out += '\n';
    for (const RegistryValue& value : store.values(key)) {
        appendValue(out, value);
    }
    for (const std::u16string& name : store.subkeyNames(key)) {
        RegistryStore::KeyId child = RegistryStore::kNoKey;
        store.openKey(key, name, &child);
        const std::size_t parentLength = keyLine.size();
        keyLine += ' ';
        appendQuoted(keyLine, name);
        appendKey(out, store, child, keyLine);
        // Cuts the child's name off again, so the next sibling is appended to the parent's path.
        keyLine.resize(parentLength);
    }
}

}  // namespace

std::string writeRegistryText(const RegistryStore& store) {
    std::string out;
    out += kRegistryTextMagic;
    out += ' ';
    out += kRegistryTextVersion;
    out += "\n# Talvik simulated registry: each key line is followed by its values.\n";
    const std::pair<RegistryRoot, std::string_view> roots[] = {
        {RegistryRoot::kLocalMachine, kLocalMachineWord},
        {RegistryRoot::kCurrentUser, kCurrentUserWord},
    };
    for (const auto& [root, word] : roots) {
        std::string keyLine = "key " + std::string(word);
        appendKey(out, store, store.rootKey(root), keyLine);
    }
    out += "\nend\n";
    return out;
}

}  // namespace sim::registry
