#include "platform/debug_format.h"

namespace platform {

namespace {

// A width beyond any line's capacity pads nothing more; the cap only keeps the parse from
// overflowing on a run of digits.
constexpr std::size_t kMaxWidth = 4096;

// Appends to the caller's buffer and silently drops what does not fit, so the formatting code
// never has to check room itself.
class Sink {
public:
    Sink(char16_t* out, std::size_t limit) : out_(out), limit_(limit) {}

    void put(char16_t c) {
        if (count_ < limit_) {
            out_[count_++] = c;
        }
    }
    void put(const char16_t* first, const char16_t* last) {
        while (first != last) {
            put(*first++);
        }
    }
    void pad(char16_t c, std::size_t n) {
        for (; n > 0 && count_ < limit_; --n) {
            put(c);
        }
    }
    bool full() const { return count_ >= limit_; }
    std::size_t count() const { return count_; }

private:
    char16_t* out_;
    std::size_t limit_;
    std::size_t count_ = 0;
};

struct Directive {
    bool zero = false;
    std::size_t width = 0;
    bool is64 = false;
    char16_t conversion = 0;
};

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

std::size_t length(const char16_t* text) {
    std::size_t n = 0;
    while (text[n] != 0) {
        ++n;
    }
    return n;
}

// Writes `magnitude` in `base` with an optional minus sign, padded to the field width.
void putNumber(Sink& sink, const Directive& directive, std::uint64_t magnitude, bool negative,
               unsigned base, bool upper) {
    const char16_t* digitsOf = upper ? u"0123456789ABCDEF" : u"0123456789abcdef";
    char16_t digits[20];  // 2^64 - 1 has 20 decimal digits.
    std::size_t n = 0;
    do {
        digits[n++] = digitsOf[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);

    const std::size_t used = n + (negative ? 1 : 0);
    const std::size_t fill = directive.width > used ? directive.width - used : 0;
    if (!directive.zero) {
        sink.pad(u' ', fill);
    }
    if (negative) {
        sink.put(u'-');
    }
    if (directive.zero) {
        sink.pad(u'0', fill);
    }
    while (n > 0) {
        sink.put(digits[--n]);
    }
}

// Formats one conversion with its argument; false when the argument is of the wrong kind.
bool putConversion(Sink& sink, const Directive& directive, const FormatArg& arg) {
    const bool isNumber =
        arg.kind() == FormatArg::Kind::Signed || arg.kind() == FormatArg::Kind::Unsigned;
    switch (directive.conversion) {
        case u'd': {
            if (!isNumber) {
                return false;
            }
            // A 32-bit read of a wider argument keeps its low bits, as the platform's would.
            const std::int64_t value =
                directive.is64 ? arg.asSigned() : static_cast<std::int32_t>(arg.asUnsigned());
            // Negating in unsigned arithmetic keeps the most negative value exact.
            const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                                      : static_cast<std::uint64_t>(value);
            putNumber(sink, directive, magnitude, value < 0, 10, false);
            return true;
        }
        case u'u':
        case u'x':
        case u'X': {
            if (!isNumber) {
                return false;
            }
            const std::uint64_t value =
                directive.is64 ? arg.asUnsigned() : arg.asUnsigned() & 0xFFFFFFFFu;
            putNumber(sink, directive, value, false, directive.conversion == u'u' ? 10 : 16,
                      directive.conversion == u'X');
            return true;
        }
        case u'c': {
            if (!isNumber) {
                return false;
            }
            const auto unit = static_cast<char16_t>(arg.asUnsigned());
            sink.pad(u' ', directive.width > 1 ? directive.width - 1 : 0);
            if (unit != 0) {
                sink.put(unit);
            }
            return true;
        }
        case u's': {
            if (arg.kind() != FormatArg::Kind::Text) {
                return false;
            }
            const char16_t* text = arg.text() != nullptr ? arg.text() : u"(null)";
            const std::size_t n = length(text);
            sink.pad(u' ', directive.width > n ? directive.width - n : 0);
            sink.put(text, text + n);
            return true;
        }
        default:
            return false;
    }
}

bool isConversion(char16_t c) {
    return c == u'd' || c == u'u' || c == u'x' || c == u'X' || c == u'c' || c == u's';
}

}  // namespace

std::size_t formatDebugText(char16_t* out, std::size_t capacity, const char16_t* format,
                            const FormatArg* args, std::size_t argCount) {
    if (out == nullptr || capacity == 0) {
        return 0;
    }
    Sink sink(out, capacity - 1);
    std::size_t nextArg = 0;
    const char16_t* p = format != nullptr ? format : u"";
    while (*p != 0 && !sink.full()) {
        if (*p != u'%') {
            sink.put(*p++);
            continue;
        }
        const char16_t* start = p++;
        if (*p == u'%') {
            sink.put(u'%');
            ++p;
            continue;
        }

        Directive directive;
        if (*p == u'0') {
            directive.zero = true;
            ++p;
        }
        for (; isDigit(*p); ++p) {
            directive.width = directive.width * 10 + static_cast<std::size_t>(*p - u'0');
            if (directive.width > kMaxWidth) {
                directive.width = kMaxWidth;
            }
        }
        if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4') {
            directive.is64 = true;
            p += 3;
        }
        directive.conversion = *p;
        if (directive.conversion != 0) {
            ++p;
        }

        // The size prefix only belongs on the integer conversions.
        const bool known =
            isConversion(directive.conversion) &&
            !(directive.is64 && (directive.conversion == u'c' || directive.conversion == u's'));
        if (!known || nextArg >= argCount || !putConversion(sink, directive, args[nextArg++])) {
            sink.put(start, p);
        }
    }
    out[sink.count()] = 0;
    return sink.count();
}

}  // namespace platform
