/*
 * Joins pieces into a fixed area, with a zero rewritten after the data each time.
 */
#include "codewick/scanning/decoded_result.h"

#include <algorithm>

namespace codewick::scanning {

void DecodedResult::clear() {
    data_[0] = 0;
    length_ = 0;
    codeType_ = 0;
    truncated_ = false;
}

void DecodedResult::append(std::span<const std::uint8_t> bytes) {
    // Cannot wrap, since length_ never exceeds 8095: at 8000, a 250-byte piece has 95 bytes taken.
    const std::size_t room = kMaxDecodedData - length_;
    const std::size_t taken = std::min(room, bytes.size());
    std::copy_n(bytes.begin(), taken, data_.begin() + static_cast<std::ptrdiff_t>(length_));
    length_ += taken;
    data_[length_] = 0;
    if (taken < bytes.size()) {
        truncated_ = true;
    }
}

}  // namespace codewick::scanning
