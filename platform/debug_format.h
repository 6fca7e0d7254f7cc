#pragma once
// The printf-style formatting of debug lines, with the conversions the programs use:
// %d %u %x %X %s %c %%, the flag 0 and a field width (%08X, %5u), and the 64-bit size prefix
// %I64 (%I64u, %I64d, %I64X).
//
// Numbers behave as on the handheld, where an int is 32 bits: without %I64 a conversion reads 32
// bits, so %u of -1 prints 4294967295 and %X of -1 prints FFFFFFFF, and a 64-bit argument is cut
// to its low 32 bits. %I64u, %I64x and %I64X of a 32-bit argument print it zero-extended; %I64d
// prints its value. %s takes a wide string (a null one prints "(null)"); %c prints one UTF-16
// unit (a zero prints nothing, so the line does not end early). A field width pads on the left
// with spaces, or with zeros after any sign under the flag 0 (numbers only).
//
// Nothing here fails: a conversion with no argument left, one of an unknown kind (%f, %-5d,
// %lu) or one whose argument is of the wrong kind (%s of a number, %d of a string; that
// argument is used up) is copied as it stands. Formatting allocates nothing.
#include <cstddef>
#include <cstdint>

namespace platform {

// One argument of a debug line: a number that remembers whether it was signed and 32 or 64 bits
// wide, or a wide string. Narrower integers (char16_t, short, bool) arrive promoted to int.
class FormatArg {
public:
    enum class Kind { None, Signed, Unsigned, Text };

    constexpr FormatArg() = default;
    constexpr FormatArg(int v) : kind_(Kind::Signed), bits_(sizeof v * 8), signed_(v) {}
    constexpr FormatArg(long v) : kind_(Kind::Signed), bits_(sizeof v * 8), signed_(v) {}
    constexpr FormatArg(long long v) : kind_(Kind::Signed), bits_(sizeof v * 8), signed_(v) {}
    constexpr FormatArg(unsigned v) : kind_(Kind::Unsigned), bits_(sizeof v * 8), unsigned_(v) {}
    constexpr FormatArg(unsigned long v)
        : kind_(Kind::Unsigned), bits_(sizeof v * 8), unsigned_(v) {}
    constexpr FormatArg(unsigned long long v)
        : kind_(Kind::Unsigned), bits_(sizeof v * 8), unsigned_(v) {}
    constexpr FormatArg(const char16_t* text) : kind_(Kind::Text), text_(text) {}
    constexpr FormatArg(char16_t* text) : kind_(Kind::Text), text_(text) {}
    constexpr FormatArg(std::nullptr_t) : kind_(Kind::Text), text_(nullptr) {}

    constexpr Kind kind() const { return kind_; }
    // 32 or 64 for numbers.
    constexpr int bits() const { return bits_; }
    // The number's value, read as signed (an unsigned 64-bit value above 2^63 wraps).
    constexpr std::int64_t asSigned() const {
        return kind_ == Kind::Unsigned ? static_cast<std::int64_t>(unsigned_) : signed_;
    }
    // The number's bits at its own width, zero-extended: int -1 gives 0xFFFFFFFF.
    constexpr std::uint64_t asUnsigned() const {
        const std::uint64_t pattern =
            kind_ == Kind::Signed ? static_cast<std::uint64_t>(signed_) : unsigned_;
        return bits_ == 32 ? pattern & 0xFFFFFFFFu : pattern;
    }
    constexpr const char16_t* text() const { return kind_ == Kind::Text ? text_ : nullptr; }

private:
    Kind kind_ = Kind::None;
    int bits_ = 0;
    union {
        std::int64_t signed_ = 0;
        std::uint64_t unsigned_;
        const char16_t* text_;
    };
};

// Formats into `out` (`capacity` characters, terminator included; the text is cut to fit and is
// always terminated, except that a capacity of 0 writes nothing) and returns the number of
// characters written before the terminator.
std::size_t formatDebugText(char16_t* out, std::size_t capacity, const char16_t* format,
                            const FormatArg* args, std::size_t argCount);

}  // namespace platform
