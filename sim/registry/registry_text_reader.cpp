/*
 * Parses registry text line by line and builds its keys and values in the store. read cuts the
 * text into lines, readLine sends each by its first token to readKey or readValue, and tokenize
 * fills `tokens_`, which those methods work from. readKey sets the current key that later value
 * lines write into. Any fault goes through fail, which stores the message and returns false up the
 * chain until read turns it into a result. Line number, end mark and key lines are not reset by
 * read, so each text needs its own reader.
 */
#include "sim/registry/registry_text_reader.h"

#include <charconv>
#include <cstdint>

#include "host/text/hex.h"
#include "platform/registry.h"
#include "platform/results.h"
#include "sim/registry/registry_names.h"
#include "sim/registry/registry_text_escape.h"
#include "sim/registry/registry_text_format.h"

namespace sim::registry {

namespace {

// A carriage return does not count as space: read strips one at the line's end, and tokenize
// refuses it anywhere else outside quotes.
bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

// A word fit to quote in a message: printable ASCII, and not too long to read.
std::string shown(std::string_view word) {
    std::string out;
    for (const char c : word.substr(0, 40)) {
        out += (c > ' ' && c < 0x7F) ? c : '?';
    }
    return word.size() > 40 ? out + "..." : out;
}

// Quoting makes control characters and lone surrogates visible. The limit of 40 counts code units
// before escaping, so the result can be longer.
std::string shown(std::u16string_view name) {
    std::string out;
    appendQuoted(out, name.substr(0, 40));
    return name.size() > 40 ? out + "..." : out;
}

// "0x" and 1 to `digits` hex digits.
bool parseHexNumber(std::string_view word, int digits, std::uint64_t* value) {
    // The length check refuses a bare "0x" and bounds the digits, so the shifts below cannot
    // overflow 64 bits for up to 16 digits. With `digits` 8, "0xc1" passes and yields 193.
    if (word.size() < 3 || word.size() > 2 + static_cast<std::size_t>(digits) ||
        word.substr(0, 2) != "0x") {
        return false;
    }
    *value = 0;
    for (const char c : word.substr(2)) {
        const int digit = host::text::hexDigitValue(c);
        if (digit < 0) {
            return false;
        }
        *value = (*value << 4) | static_cast<std::uint64_t>(digit);
    }
    return true;
}

// The lowest byte goes first: 0xc1 in 4 bytes becomes c1 00 00 00.
void appendLittleEndian(std::vector<std::uint8_t>* data, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        data->push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// Each unit is stored low byte first and a zero unit closes the string, so "A" becomes 41 00 00
// 00.
void appendUnits(std::vector<std::uint8_t>* data, std::u16string_view text) {
    for (const char16_t unit : text) {
        data->push_back(static_cast<std::uint8_t>(unit));
        data->push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    data->insert(data->end(), 2, 0);  // the terminator
}

}  // namespace

// Only a reference is kept, so the store must outlive the reader.
RegistryTextReader::RegistryTextReader(RegistryStore& store) : store_(store) {}

// Returning false lets callers write `return fail(...)`. The line number must be set before the
// call, as it is built into the message.
bool RegistryTextReader::fail(std::string message) {
    error_ = "line " + std::to_string(lineNumber_) + ": " + std::move(message);
    return false;
}

host::Result<void> RegistryTextReader::read(std::string_view text) {
    // Reads `error_` at the moment of the call, so fail must have run first.
    const auto refuse = [&] { return host::fail(error_); };
    if (text.size() > kMaxRegistryTextSize) {
        lineNumber_ = 1;
        fail("text of " + std::to_string(text.size()) + " bytes is larger than the " +
             std::to_string(kMaxRegistryTextSize) + " a registry file may have");
        return refuse();
    }
    std::size_t start = 0;
    // A final newline does not produce an extra empty line, and a last line without a newline is
    // still read.
    while (start < text.size()) {
        const std::size_t newline = text.find('\n', start);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Counted before the line is read, because readLine knows the header by number 1 and fail
        // reports this number.
        ++lineNumber_;
        if (!readLine(line)) {
            return refuse();
        }
        // Without a newline `end` is the text's size, so this steps past it and the loop stops.
        start = end + 1;
    }
    if (lineNumber_ == 0) {
        lineNumber_ = 1;
        fail("empty file, expected the header '" + std::string(kRegistryTextMagic) + " " +
             std::string(kRegistryTextVersion) + "'");
        return refuse();
    }
    if (!ended_) {
        fail("the file ends before its 'end' line (cut short?)");
        return refuse();
    }
    return {};
}

bool RegistryTextReader::readLine(std::string_view line) {
    // The header must be the very first line; a blank or comment line there is refused, since
    // skipping starts only below.
    if (lineNumber_ == 1) {
        return tokenize(line) && readHeader();
    }
    std::size_t first = 0;
    while (first < line.size() && isSpace(line[first])) {
        ++first;
    }
    // Comments are recognised before tokenize runs, so they may hold stray quotes or bytes that
    // would be refused elsewhere.
    if (first == line.size() || line[first] == '#') {
        return true;  // blank or comment
    }
    // Checked after the blank and comment test, so such lines are still accepted below 'end'.
    if (ended_) {
        return fail("text after the 'end' line");
    }
    if (!tokenize(line)) {
        return false;
    }
    // There is at least one token here, because the line was found to hold something other than
    // space.
    const Token& kind = tokens_.front();
    if (kind.quoted) {
        return fail("a line must start with key, value or end, not a quoted string");
    }
    if (kind.word == "key") {
        return readKey();
    }
    if (kind.word == "value") {
        return readValue();
    }
    if (kind.word == "end") {
        if (tokens_.size() != 1) {
            return fail("unexpected text after 'end'");
        }
        ended_ = true;
        return true;
    }
    return fail("unknown line kind '" + shown(kind.word) + "' (expected key, value or end)");
}

// Splits a line into bare words and quoted strings, replacing the previous line's tokens. Bare
// words are views into the text given to read, while quoted ones own their unescaped text.
bool RegistryTextReader::tokenize(std::string_view line) {
    tokens_.clear();
    std::size_t at = 0;
    while (true) {
        while (at < line.size() && isSpace(line[at])) {
            ++at;
        }
        if (at == line.size()) {
            return true;
        }
        // The reference stays valid while the token is filled, as nothing else is added to
        // `tokens_` until the next round.
        Token& token = tokens_.emplace_back();
        if (line[at] == '"') {
            token.quoted = true;
            auto text = readQuoted(line, &at);
            if (!text) {
                return fail(text.error());
            }
            token.text = std::move(*text);
            // Keeps neighbouring strings apart: "a""b" is refused, "a" "b" is two tokens.
            if (at < line.size() && !isSpace(line[at])) {
                return fail("a quoted string must be followed by a space or the line's end");
            }
            continue;
        }
        const std::size_t start = at;
        while (at < line.size() && !isSpace(line[at])) {
            const auto byte = static_cast<unsigned char>(line[at]);
            if (line[at] == '"') {
                return fail("a quote inside the word '" + shown(line.substr(start, at - start)) +
                            "'");
            }
            if (byte < 0x20 || byte >= 0x7F) {
                return fail("unexpected character outside a quoted string");
            }
            ++at;
        }
        token.word = line.substr(start, at - start);
    }
}

bool RegistryTextReader::readHeader() {
    const std::string expected =
        std::string(kRegistryTextMagic) + " " + std::string(kRegistryTextVersion);
    if (tokens_.size() != 2 || tokens_[0].quoted || tokens_[0].word != kRegistryTextMagic ||
        tokens_[1].quoted) {
        return fail("not a registry file: the first line must be '" + expected + "'");
    }
    // Tested apart from the magic word, so a registry file of another version gets its own
    // message.
    if (tokens_[1].word != kRegistryTextVersion) {
        return fail("format version '" + shown(tokens_[1].word) + "' is not supported (only " +
                    std::string(kRegistryTextVersion) + ")");
    }
    return true;
}

// Walks from the root through the quoted names, calling createKey at each level, so a parent need
// not have had its own line first. Only the last key is noted as given, and a parent's own line
// may therefore still follow.
bool RegistryTextReader::readKey() {
    if (tokens_.size() < 2 || tokens_[1].quoted) {
        return fail("a key line needs its root, HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER");
    }
    RegistryRoot root = RegistryRoot::kLocalMachine;
    if (tokens_[1].word == kCurrentUserWord) {
        root = RegistryRoot::kCurrentUser;
    } else if (tokens_[1].word != kLocalMachineWord) {
        return fail("unknown root '" + shown(tokens_[1].word) + "'");
    }
    // The first two tokens are the word key and the root. The check above ensures both exist, so
    // the subtraction cannot wrap below zero.
    if (tokens_.size() - 2 > kMaxKeyDepth) {
        return fail("key nested deeper than " + std::to_string(kMaxKeyDepth) + " levels");
    }
    RegistryStore::KeyId key = store_.rootKey(root);
    for (std::size_t i = 2; i < tokens_.size(); ++i) {
        const Token& name = tokens_[i];
        if (!name.quoted) {
            return fail("key names must be quoted, '" + shown(name.word) + "' is not");
        }
        if (name.text.empty()) {
            return fail("empty key name");
        }
        if (name.text.find(u'\\') != std::u16string::npos) {
            return fail("key name " + shown(name.text) + " contains a backslash");
        }
        if (name.text.size() > kMaxKeyNameLength) {
            return fail("key name " + shown(name.text) + " is longer than " +
                        std::to_string(kMaxKeyNameLength) + " characters");
        }
        // `key` is both parent and result, so each created key becomes the parent of the next
        // name.
        if (store_.createKey(key, name.text, &key, nullptr) != platform::kErrorSuccess) {
            return fail("key " + shown(name.text) + " cannot be created");
        }
    }
    // emplace leaves an existing entry alone, so on a repeat `given` still holds the first line's
    // number. The comparison is by store id, not by the path as written.
    const auto [given, first] = keyLines_.emplace(key, lineNumber_);
    if (!first) {
        return fail("this key was already given on line " + std::to_string(given->second));
    }
    currentKey_ = key;
    return true;
}

bool RegistryTextReader::readValue() {
    if (currentKey_ == RegistryStore::kNoKey) {
        return fail("a value line before any key line");
    }
    if (tokens_.size() < 3 || !tokens_[1].quoted || tokens_[2].quoted) {
        return fail("a value line needs a quoted name and a kind");
    }
    const std::u16string& name = tokens_[1].text;
    if (name.size() > kMaxValueNameLength) {
        return fail("value name " + shown(name) + " is longer than " +
                    std::to_string(kMaxValueNameLength) + " characters");
    }
    // Looked up in the store itself, so this relies on the store having been empty at the start.
    if (store_.findValue(currentKey_, name) != nullptr) {
        return fail("value " + shown(name) + " is given twice in this key");
    }
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
    // Index 2 is the kind, after the word value and the name. If this fails, the half-filled data
    // is dropped and the store gets no value.
    if (!readData(2, &type, &data)) {
        return false;
    }
    store_.setValue(currentKey_, name, type, data);
    return true;
}

bool RegistryTextReader::readData(std::size_t first, std::uint32_t* type,
                                  std::vector<std::uint8_t>* data) {
    const std::string_view kind = tokens_[first].word;
    // Counts the tokens after the kind: `value "Odd" hex 1234 0a0b` has five tokens, so with
    // `first` 2 this is 2.
    const std::size_t given = tokens_.size() - first - 1;
    // Must run before any later code uses `word`, which is empty in a quoted token. Quoted tokens
    // are reported first, then a wrong count.
    const auto expectWords = [&](std::size_t least, std::size_t most) {
        for (std::size_t i = first + 1; i < tokens_.size(); ++i) {
            if (tokens_[i].quoted) {
                return fail("a " + std::string(kind) + " value is not written as a quoted string");
            }
        }
        if (given < least || given > most) {
            return fail("a " + std::string(kind) + " value takes " +
                        (least == most ? std::to_string(least)
                                       : std::to_string(least) + " or " + std::to_string(most)) +
                        (most == 1 ? " word" : " words") + ", not " + std::to_string(given));
        }
        return true;
    };
    const auto readHexBytes = [&](std::size_t index) {
        if (index >= tokens_.size()) {
            return true;  // no bytes
        }
        const std::string_view hex = tokens_[index].word;
        // An even length also keeps hex[i + 1] in range below.
        if (hex.size() % 2 != 0) {
            return fail("hex bytes must come in pairs of digits");
        }
        data->reserve(hex.size() / 2);
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            const int high = host::text::hexDigitValue(hex[i]);
            const int low = host::text::hexDigitValue(hex[i + 1]);
            if (high < 0 || low < 0) {
                return fail("'" + shown(hex.substr(i, 2)) + "' is not a hex byte");
            }
            data->push_back(static_cast<std::uint8_t>(high << 4 | low));
        }
        return true;
    };

    if (kind == "dword" || kind == "qword") {
        if (!expectWords(1, 1)) {
            return false;
        }
        const int digits = kind == "dword" ? 8 : 16;
        std::uint64_t number = 0;
        if (!parseHexNumber(tokens_[first + 1].word, digits, &number)) {
            return fail("'" + shown(tokens_[first + 1].word) + "' is not a " + std::string(kind) +
                        " (0x and 1 to " + std::to_string(digits) + " hex digits)");
        }
        *type = digits == 8 ? platform::kRegDword : platform::kRegQword;
        // Two hex digits make a byte, so 8 digits give 4 bytes and 16 give 8, however few digits
        // were written.
        appendLittleEndian(data, number, digits / 2);
        return true;
    }
    if (kind == "sz" || kind == "expand_sz" || kind == "multi_sz") {
        const bool multi = kind == "multi_sz";
        // Only multi_sz may have no strings at all; its data is then just the list terminator.
        if (!multi && given != 1) {
            return fail("a " + std::string(kind) + " value takes one quoted string, not " +
                        std::to_string(given) + " words");
        }
        for (std::size_t i = first + 1; i < tokens_.size(); ++i) {
            if (!tokens_[i].quoted) {
                return fail("'" + shown(tokens_[i].word) + "' must be a quoted string");
            }
            // An empty string would put two terminators in a row, which marks the end of the list.
            if (multi && tokens_[i].text.empty()) {
                return fail("a multi_sz value cannot hold an empty string");
            }
            // Each string brings its own terminator: "a" "b" gives 61 00 00 00 62 00 00 00, and
            // the list terminator makes it 10 bytes.
            appendUnits(data, tokens_[i].text);
        }
        if (multi) {
            data->insert(data->end(), 2, 0);  // the list's own terminator
        }
        *type = multi ? platform::kRegMultiSz
                      : (kind == "sz" ? platform::kRegSz : platform::kRegExpandSz);
        return true;
    }
    if (kind == "binary") {
        *type = platform::kRegBinary;
        return expectWords(0, 1) && readHexBytes(first + 1);
    }
    if (kind == "hex") {
        if (!expectWords(1, 2)) {
            return false;
        }
        const std::string_view number = tokens_[first + 1].word;
        const char* end = number.data() + number.size();
        // For an unsigned type from_chars takes no minus sign and reports a number too large for
        // 32 bits. Comparing `ptr` with the end refuses trailing characters, and the leading zero
        // test leaves one spelling per number: 0 passes, 07 does not.
        const auto parsed = std::from_chars(number.data(), end, *type);
        if (parsed.ec != std::errc() || parsed.ptr != end ||
            (number.size() > 1 && number[0] == '0')) {
            return fail("'" + shown(number) + "' is not a type number (decimal, 0 to 4294967295)");
        }
        return readHexBytes(first + 2);
    }
    return fail("unknown value kind '" + shown(kind) +
                "' (expected dword, qword, sz, expand_sz, multi_sz, binary or hex)");
}

}  // namespace sim::registry
