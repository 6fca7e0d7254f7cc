#pragma once
// The decoded result of one scan: the data fields of its DECODE_DATA packets joined in order of
// arrival and followed by a zero byte, the number of data bytes, and the code type of the last
// valid packet.
//
// The area is a fixed 8096 bytes, the terminating zero included. Nothing is ever written beyond
// it: a barcode whose joined data would not fit is cut at the area's end (its packets are still
// acknowledged, so the engine finishes the barcode) and the result says it was cut.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace codewick::scanning {

inline constexpr std::size_t kDecodeAreaSize = 8096;
// Data bytes that fit beside the terminating zero.
inline constexpr std::size_t kMaxDecodedData = kDecodeAreaSize - 1;

class DecodedResult {
public:
    // Empty data, no code type, not cut.
    void clear();
    // Appends as much of `bytes` as fits and writes the zero after it; what does not fit is
    // dropped and the result marked as cut.
    void append(std::span<const std::uint8_t> bytes);
    void setCodeType(std::uint8_t codeType) { codeType_ = codeType; }

    const std::uint8_t* data() const { return data_.data(); }
    std::size_t length() const { return length_; }
    std::uint8_t codeType() const { return codeType_; }
    // True when the barcode held more data than the area.
    bool truncated() const { return truncated_; }

private:
    std::array<std::uint8_t, kDecodeAreaSize> data_{};
    std::size_t length_ = 0;
    std::uint8_t codeType_ = 0;
    bool truncated_ = false;
};

}  // namespace codewick::scanning
