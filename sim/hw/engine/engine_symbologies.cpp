#include "sim/hw/engine/engine_symbologies.h"

#include <algorithm>
#include <iterator>

namespace sim::hw {
namespace {

// Enabling parameters of the base codes, as the settings record numbers them.
constexpr std::uint16_t kCode39 = 0x00;
constexpr std::uint16_t kUpcA = 0x01;
constexpr std::uint16_t kUpcE = 0x02;
constexpr std::uint16_t kEan13 = 0x03;
constexpr std::uint16_t kEan8 = 0x04;
constexpr std::uint16_t kDiscrete2of5 = 0x05;
constexpr std::uint16_t kUpcE1 = 0x0C;
constexpr std::uint16_t kGs1128 = 0x0E;
constexpr std::uint16_t kPdf417 = 0x0F;
constexpr std::uint16_t kSupplementals = 0x10;
constexpr std::uint16_t kIsbt128 = 0x54;
constexpr std::uint16_t kMicroPdf = 0xE3;
constexpr std::uint16_t kDataBar14 = 0xF052;
constexpr std::uint16_t kDataBarLimited = 0xF053;
constexpr std::uint16_t kDataBarExpanded = 0xF054;
constexpr std::uint16_t kCompositeCcC = 0xF055;
constexpr std::uint16_t kCompositeCcAB = 0xF056;

constexpr Symbology kSymbologies[] = {
    {"Code 39", 0x01, kCode39},
    {"Codabar", 0x02, 0x07},
    {"Code 128", 0x03, 0x08},
    {"Discrete 2 of 5", 0x04, kDiscrete2of5},
    {"IATA", 0x05, kDiscrete2of5},
    {"Interleaved 2 of 5", 0x06, 0x06},
    {"Code 93", 0x07, 0x09},
    {"UPC-A", 0x08, kUpcA},
    {"UPC-E", 0x09, kUpcE},
    {"EAN-8", 0x0A, kEan8},
    {"EAN-13", 0x0B, kEan13},
    {"Code 11", 0x0C, 0x0A},
    {"MSI", 0x0E, 0x0B},
    {"GS1-128", 0x0F, kGs1128},
    {"UPC-E1", 0x10, kUpcE1},
    {"PDF417", 0x11, kPdf417},
    {"Code 39 Full ASCII", 0x13, kCode39, 0x11},
    {"Trioptic Code 39", 0x15, 0x0D},
    {"Bookland", 0x16, 0x53},
    {"Coupon Code", 0x17, 0x55},
    {"ISBT 128", 0x19, kIsbt128},
    {"MicroPDF", 0x1A, kMicroPdf},
    {"Data Matrix", 0x1B, 0xF024},
    {"QR Code", 0x1C, 0xF025},
    {"US Postnet", 0x1E, 0x59},
    {"US Planet", 0x1F, 0x5A},
    {"Code 32", 0x20, kCode39, 0x56},
    {"ISBT Concatenated", 0x21, kIsbt128},
    {"Japan Postal", 0x22},
    {"Australian Postal", 0x23, 0xF023},
    {"Netherlands KIX Code", 0x24, 0xF046},
    {"Maxicode", 0x25, 0xF026},
    {"Canadian Postbar", 0x26},
    {"UK Postal", 0x27, 0x5B},
    {"Macro PDF417", 0x28, kPdf417},
    {"Micro QR", 0x2C, 0xF13D},
    {"Aztec", 0x2D, 0xF13E},
    {"GS1 DataBar-14", 0x30, kDataBar14},
    {"GS1 DataBar Limited", 0x31, kDataBarLimited},
    {"GS1 DataBar Expanded", 0x32, kDataBarExpanded},
    {"Parameter (FNC3)", 0x33},
    {"USPS 4CB", 0x34, 0xF150},
    {"Scanlet Webcode", 0x37},
    {"Cue CAT Code", 0x38},
    {"Matrix 2 of 5", 0x39, 0xF16A},
    {"UPC-A + 2", 0x48, kUpcA, kSupplementals},
    {"UPC-E + 2", 0x49, kUpcE, kSupplementals},
    {"EAN-8 + 2", 0x4A, kEan8, kSupplementals},
    {"EAN-13 + 2", 0x4B, kEan13, kSupplementals},
    {"UPC-E1 + 2", 0x50, kUpcE1, kSupplementals},
    {"Composite (CC-A + GS1-128)", 0x51, kCompositeCcAB, kGs1128},
    {"Composite (CC-A + EAN-13)", 0x52, kCompositeCcAB, kEan13},
    {"Composite (CC-A + EAN-8)", 0x53, kCompositeCcAB, kEan8},
    {"Composite (CC-A + GS1 DataBar Expanded)", 0x54, kCompositeCcAB, kDataBarExpanded},
    {"Composite (CC-A + GS1 DataBar Limited)", 0x55, kCompositeCcAB, kDataBarLimited},
    {"Composite (CC-A + GS1 DataBar-14)", 0x56, kCompositeCcAB, kDataBar14},
    {"Composite (CC-A + UPC-A)", 0x57, kCompositeCcAB, kUpcA},
    {"Composite (CC-A + UPC-E)", 0x58, kCompositeCcAB, kUpcE},
    {"Composite (CC-C + GS1-128)", 0x59, kCompositeCcC, kGs1128},
    {"TLC-39", 0x5A, 0xF073},
    {"Composite (CC-B + GS1-128)", 0x61, kCompositeCcAB, kGs1128},
    {"Composite (CC-B + EAN-13)", 0x62, kCompositeCcAB, kEan13},
    {"Composite (CC-B + EAN-8)", 0x63, kCompositeCcAB, kEan8},
    {"Composite (CC-B + GS1 DataBar Expanded)", 0x64, kCompositeCcAB, kDataBarExpanded},
    {"Composite (CC-B + GS1 DataBar Limited)", 0x65, kCompositeCcAB, kDataBarLimited},
    {"Composite (CC-B + GS1 DataBar-14)", 0x66, kCompositeCcAB, kDataBar14},
    {"Composite (CC-B + UPC-A)", 0x67, kCompositeCcAB, kUpcA},
    {"Composite (CC-B + UPC-E)", 0x68, kCompositeCcAB, kUpcE},
    {"UPC-A + 5", 0x88, kUpcA, kSupplementals},
    {"UPC-E + 5", 0x89, kUpcE, kSupplementals},
    {"EAN-8 + 5", 0x8A, kEan8, kSupplementals},
    {"EAN-13 + 5", 0x8B, kEan13, kSupplementals},
    {"UPC-E1 + 5", 0x90, kUpcE1, kSupplementals},
    {"Multipacket Format", 0x99},
    {"Macro Micro PDF", 0x9A, kMicroPdf},
    // Newer than the host's table of code type names: the host shows it as unknown.
    {"Han Xin", 0xB7},
};

bool parameterOn(std::uint16_t number, const EngineParameters& parameters) {
    return number == kNoParameter || parameters.get(number) != 0;
}

}  // namespace

std::span<const Symbology> symbologies() {
    return kSymbologies;
}

const Symbology* findSymbology(std::uint8_t codeType) {
    const auto* found =
        std::find_if(std::begin(kSymbologies), std::end(kSymbologies),
                     [codeType](const Symbology& entry) { return entry.codeType == codeType; });
    return found == std::end(kSymbologies) ? nullptr : found;
}

const Symbology* findSymbology(std::string_view name) {
    const auto* found = std::find_if(std::begin(kSymbologies), std::end(kSymbologies),
                                     [name](const Symbology& entry) { return entry.name == name; });
    return found == std::end(kSymbologies) ? nullptr : found;
}

bool symbologyEnabled(const Symbology& symbology, const EngineParameters& parameters) {
    return parameterOn(symbology.enabledBy, parameters) &&
           parameterOn(symbology.alsoNeeds, parameters);
}

}  // namespace sim::hw
