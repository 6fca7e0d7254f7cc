#pragma once
// Reads the registry text format (registry_text_format.h) into an empty store.
//
// Reading is strict: anything the writer would not write is refused with "line N: what is
// wrong", including a file cut short (no closing `end` line), a key or value given twice, names
// past the platform's limits and text longer than kMaxRegistryTextSize. On a refusal the store
// holds part of the text; the caller reads into a fresh store and keeps it only on success.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sim/registry/registry_store.h"

namespace sim::registry {

class RegistryTextReader {
public:
    explicit RegistryTextReader(RegistryStore& store);

    host::Result<void> read(std::string_view text);

private:
    struct Token {
        bool quoted = false;
        std::string_view word;  // a bare word as written
        std::u16string text;    // a quoted string, unescaped
    };

    bool readLine(std::string_view line);
    bool tokenize(std::string_view line);
    bool readHeader();
    bool readKey();
    bool readValue();
    bool readData(std::size_t first, std::uint32_t* type, std::vector<std::uint8_t>* data);
    bool fail(std::string message);

    RegistryStore& store_;
    std::vector<Token> tokens_;
    std::size_t lineNumber_ = 0;
    bool ended_ = false;
    RegistryStore::KeyId currentKey_ = RegistryStore::kNoKey;
    // The line each key was given on, to refuse a key given twice.
    std::unordered_map<RegistryStore::KeyId, std::size_t> keyLines_;
    std::string error_;
};

}  // namespace sim::registry
