/*
 * Builds, reassembles and decodes the binary frames of the bridge protocols. A frame is a
 * four-byte length, a one-byte kind, a two-byte operation, a four-byte sequence and a body, with
 * numbers lowest byte first. FrameWriter appends fields and fills in the length when the frame is
 * asked for. FrameAssembler cuts a byte stream back into frames, and FrameReader takes fields from
 * a body in the order they were written, staying failed after the first error.
 */
#include "simulator/bridges/frame_codec.h"

#include <cstring>

namespace simulator::bridges {

namespace {

// Folds from the last byte down, so the first ends up lowest: hex 34 12 gives 0x12, then 0x1234.
std::uint64_t little(std::span<const std::uint8_t> bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

void appendLittle(std::vector<std::uint8_t>& out, std::uint64_t value, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

}  // namespace

FrameWriter::FrameWriter(wire::Kind kind, std::uint16_t operation, std::uint32_t sequence) {
    // Holds the place of the length until frame() fills it in.
    appendLittle(bytes_, 0, 4);
    bytes_.push_back(static_cast<std::uint8_t>(kind));
    appendLittle(bytes_, operation, 2);
    appendLittle(bytes_, sequence, 4);
}

FrameWriter& FrameWriter::u8(std::uint8_t value) {
    bytes_.push_back(value);
    return *this;
}
FrameWriter& FrameWriter::u16(std::uint16_t value) {
    appendLittle(bytes_, value, 2);
    return *this;
}
FrameWriter& FrameWriter::u32(std::uint32_t value) {
    appendLittle(bytes_, value, 4);
    return *this;
}
FrameWriter& FrameWriter::u64(std::uint64_t value) {
    appendLittle(bytes_, value, 8);
    return *this;
}

FrameWriter& FrameWriter::text(const std::u16string* value) {
    // A null text is the marker alone, which the reader can tell from an empty text with count 0.
    if (value == nullptr) {
        return u16(wire::kNoText);
    }
    return text(std::u16string_view(*value));
}

// The count is in 16-bit units, so a surrogate pair counts as two.
FrameWriter& FrameWriter::text(std::u16string_view value) {
    u16(static_cast<std::uint16_t>(value.size()));
    for (const char16_t unit : value) {
        u16(unit);
    }
    return *this;
}

FrameWriter& FrameWriter::utf8(std::string_view value) {
    u16(static_cast<std::uint16_t>(value.size()));
    bytes_.insert(bytes_.end(), value.begin(), value.end());
    return *this;
}

FrameWriter& FrameWriter::bytes(std::span<const std::uint8_t> value) {
    u32(static_cast<std::uint32_t>(value.size()));
    bytes_.insert(bytes_.end(), value.begin(), value.end());
    return *this;
}

// The offset counts from the start of the frame, length prefix included. The four bytes must have
// been written already, since this replaces and does not extend.
void FrameWriter::setU32At(std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes_[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// The length leaves out its own four bytes: a frame without a body has 4 + 1 + 2 + 4 = 11 bytes
// and says 7. It is worked out anew on each call, so fields may be added after one. The reference
// is to the writer's own buffer.
const std::vector<std::uint8_t>& FrameWriter::frame() {
    const auto length = static_cast<std::uint32_t>(bytes_.size() - 4);
    for (std::size_t i = 0; i < 4; ++i) {
        bytes_[i] = static_cast<std::uint8_t>(length >> (8 * i));
    }
    return bytes_;
}

std::vector<std::uint8_t> helloFrame(const char* protocol) {
    FrameWriter writer(wire::Kind::kHello, 0, 0);
    const auto length = static_cast<std::uint8_t>(std::strlen(protocol));
    writer.u16(wire::kVersion).u8(length);
    for (std::uint8_t i = 0; i < length; ++i) {
        writer.u8(static_cast<std::uint8_t>(protocol[i]));
    }
    return writer.frame();
}

std::vector<std::uint8_t> goodbyeFrame(wire::Goodbye reason, std::string_view text) {
    FrameWriter writer(wire::Kind::kGoodbye, 0, 0);
    writer.u32(static_cast<std::uint32_t>(reason)).utf8(text);
    return writer.frame();
}

// A short read takes nothing and marks the reader failed; later reads then fail too, even if
// enough bytes remain for them.
bool FrameReader::take(std::size_t count, std::span<const std::uint8_t>& out) {
    if (failed_ || rest_.size() < count) {
        failed_ = true;
        return false;
    }
    out = rest_.first(count);
    rest_ = rest_.subspan(count);
    return true;
}

bool FrameReader::u8(std::uint8_t& value) {
    std::span<const std::uint8_t> b;
    if (!take(1, b)) {
        return false;
    }
    value = b[0];
    return true;
}
bool FrameReader::u16(std::uint16_t& value) {
    std::span<const std::uint8_t> b;
    if (!take(2, b)) {
        return false;
    }
    value = static_cast<std::uint16_t>(little(b));
    return true;
}
bool FrameReader::u32(std::uint32_t& value) {
    std::span<const std::uint8_t> b;
    if (!take(4, b)) {
        return false;
    }
    value = static_cast<std::uint32_t>(little(b));
    return true;
}
bool FrameReader::u64(std::uint64_t& value) {
    std::span<const std::uint8_t> b;
    if (!take(8, b)) {
        return false;
    }
    value = little(b);
    return true;
}

bool FrameReader::text(std::optional<std::u16string>& value, std::uint16_t most) {
    std::uint16_t count = 0;
    if (!u16(count)) {
        return false;
    }
    // Tested before the limit, so the marker is accepted whatever most is.
    if (count == wire::kNoText) {
        value.reset();
        return true;
    }
    std::span<const std::uint8_t> b;
    // most counts units but take counts bytes: 3 units need 6. Both tests come before the string
    // is allocated.
    if (count > most || !take(std::size_t{count} * 2, b)) {
        failed_ = true;
        return false;
    }
    std::u16string units(count, u'\0');
    for (std::size_t i = 0; i < count; ++i) {
        units[i] = static_cast<char16_t>(b[2 * i] | (b[2 * i + 1] << 8));
        // A zero unit is refused, so a decoded text keeps its full length when read as a
        // zero-terminated string.
        if (units[i] == u'\0') {
            failed_ = true;
            return false;
        }
    }
    value = std::move(units);
    return true;
}

bool FrameReader::text(std::u16string& value, std::uint16_t most) {
    std::optional<std::u16string> maybe;
    // For texts that must be present: the marker for no text is an error here.
    if (!text(maybe, most) || !maybe) {
        failed_ = true;
        return false;
    }
    value = std::move(*maybe);
    return true;
}

bool FrameReader::bytes(std::vector<std::uint8_t>& value, std::uint32_t most) {
    std::uint32_t count = 0;
    std::span<const std::uint8_t> b;
    // The limit is tested before anything is copied, and value is replaced only once all bytes are
    // there.
    if (!u32(count) || count > most || !take(count, b)) {
        failed_ = true;
        return false;
    }
    value.assign(b.begin(), b.end());
    return true;
}

void FrameAssembler::feed(std::span<const std::uint8_t> bytes) {
    // With everything used, the buffer is emptied outright; otherwise next() drops the used front.
    if (start_ > 0 && start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

// Gives one frame per call, so callers repeat until Incomplete. body is a view into buffer_ that
// holds until the next call of feed or next, which is why a frame's bytes are dropped only by a
// later call.
FrameAssembler::Next FrameAssembler::next(FrameHeader& header,
                                          std::span<const std::uint8_t>& body) {
    // What an earlier frame left is dropped before the next is looked at.
    if (start_ > 0) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    if (buffer_.size() < 4) {
        return Next::Incomplete;
    }
    const auto length = static_cast<std::uint32_t>(little(std::span(buffer_).first(4)));
    // Judged from the prefix alone, so an oversized frame is refused without waiting for its body.
    // Nothing is consumed, and asking again gives Malformed again.
    if (length < wire::kHeaderBytes || length > mostFrame_) {
        return Next::Malformed;
    }
    if (buffer_.size() < 4 + std::size_t{length}) {
        return Next::Incomplete;
    }
    const std::span<const std::uint8_t> frame = std::span(buffer_).subspan(4, length);
    header.kind = static_cast<wire::Kind>(frame[0]);
    header.operation = static_cast<std::uint16_t>(little(frame.subspan(1, 2)));
    header.sequence = static_cast<std::uint32_t>(little(frame.subspan(3, 4)));
    body = frame.subspan(wire::kHeaderBytes);
    start_ = 4 + length;
    return Next::Frame;
}

}  // namespace simulator::bridges
