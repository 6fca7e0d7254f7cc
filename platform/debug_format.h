#pragma once
// The printf-style formatting of debug lines, with the conversions the programs use:
// %d %u %x %X %s %c %%, the flag 0 and a field width (%08X), and the 64-bit size prefix %I64
// (%I64u, %I64d). %s takes a wide string; a null string prints "(null)". A conversion without an
// argument, or of an unknown kind, is copied as it stands.
#include <cstddef>
#include <cstdint>

namespace platform {

class FormatArg {
public:
    enum class Kind { None, Signed, Unsigned, Text };

    constexpr FormatArg() = default;
    constexpr FormatArg(int v) : kind_(Kind::Signed), signed_(v) {}
    constexpr FormatArg(long v) : kind_(Kind::Signed), signed_(v) {}
    constexpr FormatArg(long long v) : kind_(Kind::Signed), signed_(v) {}
    constexpr FormatArg(unsigned v) : kind_(Kind::Unsigned), unsigned_(v) {}
    constexpr FormatArg(unsigned long v) : kind_(Kind::Unsigned), unsigned_(v) {}
    constexpr FormatArg(unsigned long long v) : kind_(Kind::Unsigned), unsigned_(v) {}
    constexpr FormatArg(const char16_t* text) : kind_(Kind::Text), text_(text) {}
    constexpr FormatArg(char16_t* text) : kind_(Kind::Text), text_(text) {}

    constexpr Kind kind() const { return kind_; }
    constexpr std::int64_t asSigned() const {
        return kind_ == Kind::Unsigned ? static_cast<std::int64_t>(unsigned_) : signed_;
    }
    constexpr std::uint64_t asUnsigned() const {
        return kind_ == Kind::Signed ? static_cast<std::uint64_t>(signed_) : unsigned_;
    }
    constexpr const char16_t* text() const { return text_; }

private:
    Kind kind_ = Kind::None;
    union {
        std::int64_t signed_ = 0;
        std::uint64_t unsigned_;
        const char16_t* text_;
    };
};

// Formats into `out` (`capacity` characters, terminator included; the text is cut to fit) and
// returns the number of characters written before the terminator.
std::size_t formatDebugText(char16_t* out, std::size_t capacity, const char16_t* format,
                            const FormatArg* args, std::size_t argCount);

}  // namespace platform
