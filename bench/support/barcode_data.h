#pragma once
// The data of the benchmarks' barcodes: mixed case, digits and punctuation, so about half the
// keys need Shift.
#include <cstddef>
#include <string>

namespace talvik::bench {

inline std::string mixedBarcode(std::size_t length) {
    static constexpr char kChars[] = "aB3-xY7+Qr9/Zk1.Mn5:";
    std::string data;
    data.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        data += kChars[i % (sizeof kChars - 1)];
    }
    return data;
}

}  // namespace talvik::bench
