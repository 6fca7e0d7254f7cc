#pragma once
// A bounds-checked cursor over little-endian bytes. Every read either succeeds whole or fails
// and leaves the cursor where it was, so a decoder over damaged input stops with a reason
// instead of reading past its buffer.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "tools/rc/res_name.h"

namespace tools::rc {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t offset() const { return offset_; }
    std::size_t remaining() const { return bytes_.size() - offset_; }
    bool atEnd() const { return offset_ == bytes_.size(); }

    bool u8(std::uint8_t& value);
    bool u16(std::uint16_t& value);
    bool i16(std::int16_t& value);
    bool u32(std::uint32_t& value);
    bool i32(std::int32_t& value);
    bool skip(std::size_t count);
    bool take(std::size_t count, std::span<const std::uint8_t>& out);
    // A UTF-16 string up to its terminating null, which must lie within the bytes.
    bool string(std::u16string& out);
    // A name in a resource header: 0xFFFF and an ordinal, or a null-terminated string.
    bool headerName(ResName& out);
    // A name in a dialog template: as above, or a single 0 for none.
    bool templateName(ResName& out);
    // Moves to the next multiple of `alignment` from the start; fails past the end.
    bool align(std::size_t alignment);

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};

}  // namespace tools::rc
