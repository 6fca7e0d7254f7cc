#include "tests/chaos/chaos_dice.h"

#include <string_view>

namespace chaos {

std::string ChaosDice::barcodeText(std::size_t low, std::size_t high) {
    constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-";
    std::string text(between(low, high), ' ');
    for (char& c : text) {
        c = kAlphabet[between(0, kAlphabet.size() - 1)];
    }
    // A barcode that begins with the engine's no-read message reads as a no-read by design.
    if (text.rfind("NR", 0) == 0) {
        text[0] = 'X';
    }
    return text;
}

}  // namespace chaos
