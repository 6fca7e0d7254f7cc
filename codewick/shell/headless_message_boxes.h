#pragma once
// Message boxes of a Codewick without windows: each answers itself at once; the latest text is
// kept in a fixed buffer, with the count of boxes shown.
#include <array>
#include <cstddef>

#include "codewick/shell/message_boxes.h"

namespace codewick::shell {

class HeadlessMessageBoxes final : public MessageBoxes {
public:
    static constexpr std::size_t kTextCapacity = 256;

    void showMessage(const char16_t* text) override {
        std::size_t n = 0;
        for (; text[n] != u'\0' && n + 1 < kTextCapacity; ++n) {
            last_[n] = text[n];
        }
        last_[n] = u'\0';
        ++shown_;
    }

    const char16_t* lastText() const { return last_.data(); }
    std::size_t shown() const { return shown_; }

private:
    std::array<char16_t, kTextCapacity> last_{};
    std::size_t shown_ = 0;
};

}  // namespace codewick::shell
