/*
 * Moves a cursor through a span of bytes and puts wider values together low byte first. The signed
 * reads go through the unsigned ones and the name reads through the string read, so they share the
 * same bounds checks. A method that needs several steps notes the offset first and puts it back
 * when a later step fails. Out parameters are written only once the whole read has succeeded.
 */
#include "tools/rc/byte_reader.h"

namespace tools::rc {

bool ByteReader::u8(std::uint8_t& value) {
    if (remaining() < 1) {
        return false;
    }
    value = bytes_[offset_++];
    return true;
}

bool ByteReader::u16(std::uint16_t& value) {
    if (remaining() < 2) {
        return false;
    }
    // The bytes 0x34 0x12 give 0x1234.
    value = static_cast<std::uint16_t>(bytes_[offset_] | (bytes_[offset_ + 1] << 8));
    offset_ += 2;
    return true;
}

bool ByteReader::i16(std::int16_t& value) {
    std::uint16_t raw = 0;
    if (!u16(raw)) {
        return false;
    }
    value = static_cast<std::int16_t>(raw);
    return true;
}

bool ByteReader::u32(std::uint32_t& value) {
    if (remaining() < 4) {
        return false;
    }
    // Each byte is made unsigned and 32 bits wide before its shift, because a byte of 0x80 or more
    // moved up by 24 does not fit in a positive int.
    value = static_cast<std::uint32_t>(bytes_[offset_]) |
            static_cast<std::uint32_t>(bytes_[offset_ + 1]) << 8 |
            static_cast<std::uint32_t>(bytes_[offset_ + 2]) << 16 |
            static_cast<std::uint32_t>(bytes_[offset_ + 3]) << 24;
    offset_ += 4;
    return true;
}

bool ByteReader::i32(std::int32_t& value) {
    std::uint32_t raw = 0;
    if (!u32(raw)) {
        return false;
    }
    value = static_cast<std::int32_t>(raw);
    return true;
}

bool ByteReader::skip(std::size_t count) {
    if (remaining() < count) {
        return false;
    }
    offset_ += count;
    return true;
}

bool ByteReader::take(std::size_t count, std::span<const std::uint8_t>& out) {
    if (remaining() < count) {
        return false;
    }
    // The result is a view of the reader's bytes, not a copy, so it is valid only while the buffer
    // behind the reader lives.
    out = bytes_.subspan(offset_, count);
    offset_ += count;
    return true;
}

bool ByteReader::string(std::u16string& out) {
    const std::size_t start = offset_;
    std::u16string text;
    for (;;) {
        std::uint16_t c = 0;
        if (!u16(c)) {
            offset_ = start;
            return false;
        }
        if (c == 0) {
            break;
        }
        text.push_back(static_cast<char16_t>(c));
    }
    out = std::move(text);
    return true;
}

bool ByteReader::headerName(ResName& out) {
    const std::size_t start = offset_;
    std::uint16_t first = 0;
    if (!u16(first)) {
        return false;
    }
    if (first == 0xFFFF) {
        std::uint16_t ordinal = 0;
        if (!u16(ordinal)) {
            offset_ = start;
            return false;
        }
        out = ResName::fromOrdinal(ordinal);
        return true;
    }
    // The first unit was only looked at: it may be the first letter or the terminator of an empty
    // string, so the string is read again from the start.
    offset_ = start;
    ResName name;
    if (!string(name.name)) {
        return false;
    }
    out = std::move(name);
    return true;
}

bool ByteReader::templateName(ResName& out) {
    const std::size_t start = offset_;
    std::uint16_t first = 0;
    if (!u16(first)) {
        return false;
    }
    if (first == 0) {
        out = ResName{};
        return true;
    }
    offset_ = start;
    return headerName(out);
}

bool ByteReader::align(std::size_t alignment) {
    // Rounds up: with alignment 4, offset 5 gives 8 / 4 * 4 = 8, and offset 8 gives 11 / 4 * 4 =
    // 8, so an aligned cursor stays put. The alignment must not be 0.
    const std::size_t next = (offset_ + alignment - 1) / alignment * alignment;
    if (next > bytes_.size()) {
        return false;
    }
    offset_ = next;
    return true;
}

}  // namespace tools::rc
