#pragma once
// Reading and writing the framed protocols' frames (bridge_protocol.h): a writer that builds one
// frame, and a reader over a frame's body that checks every value against what is left and
// against its limit, so nothing a client sends can make it read past the frame.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "simulator/bridges/bridge_protocol.h"

namespace simulator::bridges {

class FrameWriter {
public:
    FrameWriter(wire::Kind kind, std::uint16_t operation, std::uint32_t sequence);

    FrameWriter& u8(std::uint8_t value);
    FrameWriter& u16(std::uint16_t value);
    FrameWriter& u32(std::uint32_t value);
    FrameWriter& u64(std::uint64_t value);
    // A null text as kNoText.
    FrameWriter& text(const std::u16string* value);
    FrameWriter& text(std::u16string_view value);
    FrameWriter& utf8(std::string_view value);  // u16 count and bytes
    FrameWriter& bytes(std::span<const std::uint8_t> value);
    // Overwrites four bytes already written, `offset` from the frame's start.
    void setU32At(std::size_t offset, std::uint32_t value);
    // The frame so far, its length field filled in.
    const std::vector<std::uint8_t>& frame();
    std::size_t size() const { return bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
};

// The hello a side opens with, naming its protocol and version; the goodbye before a close.
std::vector<std::uint8_t> helloFrame(const char* protocol);
std::vector<std::uint8_t> goodbyeFrame(wire::Goodbye reason, std::string_view text);

// A request's or hello's parts, after the length field.
struct FrameHeader {
    wire::Kind kind{};
    std::uint16_t operation = 0;
    std::uint32_t sequence = 0;
};

class FrameReader {
public:
    explicit FrameReader(std::span<const std::uint8_t> body) : rest_(body) {}

    // Each is false (and the reader failed from then on) when the value is not all there.
    bool u8(std::uint8_t& value);
    bool u16(std::uint16_t& value);
    bool u32(std::uint32_t& value);
    bool u64(std::uint64_t& value);
    // False also for more than `most` units, a NUL among them, or none where none is not taken.
    bool text(std::optional<std::u16string>& value, std::uint16_t most);
    bool text(std::u16string& value, std::uint16_t most);
    bool bytes(std::vector<std::uint8_t>& value, std::uint32_t most);
    // Everything read, and nothing left over.
    bool finished() const { return !failed_ && rest_.empty(); }
    bool failed() const { return failed_; }

private:
    bool take(std::size_t count, std::span<const std::uint8_t>& out);

    std::span<const std::uint8_t> rest_;
    bool failed_ = false;
};

// Splits the bytes of a connection into frames. `feed` keeps what it is given (bounded: the
// caller reads at most a chunk at a time, and only while it wants frames); `next` hands out the
// next whole frame, or nothing while it is not whole. A length out of bounds is malformed.
class FrameAssembler {
public:
    explicit FrameAssembler(std::uint32_t mostFrame) : mostFrame_(mostFrame) {}

    void feed(std::span<const std::uint8_t> bytes);
    enum class Next { Frame, Incomplete, Malformed };
    // On Frame, `header` and `body` (valid until the next call) describe it.
    Next next(FrameHeader& header, std::span<const std::uint8_t>& body);
    bool holdsBytes() const { return start_ < buffer_.size(); }

private:
    std::uint32_t mostFrame_;
    std::vector<std::uint8_t> buffer_;
    std::size_t start_ = 0;
};

}  // namespace simulator::bridges
