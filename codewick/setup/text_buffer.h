#pragma once
// A short text put together from pieces and numbers in a fixed buffer, for the status line and
// message box texts. What does not fit is left off; the text is always terminated.
#include <array>
#include <cstddef>
#include <cstdint>

namespace codewick::setup {

class TextBuffer {
public:
    static constexpr std::size_t kCapacity = 96;

    TextBuffer& append(const char16_t* text);
    TextBuffer& appendNumber(std::uint32_t value);
    const char16_t* text() const { return buffer_.data(); }

private:
    void put(char16_t c);

    std::array<char16_t, kCapacity> buffer_{};
    std::size_t length_ = 0;
};

}  // namespace codewick::setup
