/*
 * Assembles .res bytes in memory: construction lays down the empty first entry, entry() appends a
 * header, the data and padding, and returns the builder so that calls can be chained. The static
 * put functions write low byte first into any vector, which lets a test build the data inside an
 * entry with them too.
 */
#pragma once
// Builds small .res files byte by byte, so a test can state exactly what damage it means.
#include <cstdint>
#include <string>
#include <vector>

namespace tools::rc::testing {

class ResBuilder {
public:
    ResBuilder() { entry(0, 0, {}); }  // the empty first entry

    // One resource with ordinal type and name.
    ResBuilder& entry(std::uint16_t type, std::uint16_t name,
                      const std::vector<std::uint8_t>& data);
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

    static void put16(std::vector<std::uint8_t>& out, std::uint32_t value);
    static void put32(std::vector<std::uint8_t>& out, std::uint32_t value);
    static void putText(std::vector<std::uint8_t>& out, std::u16string_view text);

private:
    std::vector<std::uint8_t> bytes_;
};

inline void ResBuilder::put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void ResBuilder::put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

inline void ResBuilder::putText(std::vector<std::uint8_t>& out, std::u16string_view text) {
    for (char16_t c : text) {
        put16(out, c);
    }
    put16(out, 0);
}

inline ResBuilder& ResBuilder::entry(std::uint16_t type, std::uint16_t name,
                                     const std::vector<std::uint8_t>& data) {
    put32(bytes_, static_cast<std::uint32_t>(data.size()));
    // Must match the fields written here: 8 bytes of sizes, 8 for type and name, 16 for the rest.
    put32(bytes_, 32);
    put16(bytes_, 0xFFFF);
    put16(bytes_, type);
    put16(bytes_, 0xFFFF);
    put16(bytes_, name);
    put32(bytes_, 0);                     // data version
    put32(bytes_, 0x0409u << 16 | 0x30);  // language, memory flags
    put32(bytes_, 0);
    put32(bytes_, 0);
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    // The size field keeps the unpadded length; one data byte still fills four, so the next header
    // starts on a multiple of four.
    while (bytes_.size() % 4 != 0) {
        bytes_.push_back(0);
    }
    return *this;
}

}  // namespace tools::rc::testing
