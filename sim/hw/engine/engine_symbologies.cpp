/*
 * Lists the code types the engine can report and decides which of them are switched on. Callers
 * find a row by code type or by name, then pass it to symbologyEnabled() with the engine's current
 * parameters. That check reads values through inEffect(), so an out-of-range setting counts as its
 * factory value. The table itself is constant, and switching a symbology on or off happens only in
 * EngineParameters.
 */
#include "sim/hw/engine/engine_symbologies.h"

#include <algorithm>
#include <iterator>

namespace sim::hw {
namespace {

// Each row gives the name, the code type and up to two parameters; one left out becomes
// kNoParameter and sets no condition. Rows may share a parameter: turning off PRM_C39_ENABLE stops
// Code 39, its Full ASCII form and Code 32 together. Names and code types must each stay unique,
// because both lookups return the first match and would never reach a second row.
constexpr Symbology kSymbologies[] = {
    {"Code 39", 0x01, PRM_C39_ENABLE},
    {"Codabar", 0x02, PRM_CODABAR_ENABLE},
    {"Code 128", 0x03, PRM_C128_ENABLE},
    {"Discrete 2 of 5", 0x04, PRM_D25_ENABLE},
    {"IATA", 0x05, PRM_D25_ENABLE},
    {"Interleaved 2 of 5", 0x06, PRM_I25_ENABLE},
    {"Code 93", 0x07, PRM_C93_ENABLE},
    {"UPC-A", 0x08, PRM_UPCA_ENABLE},
    {"UPC-E", 0x09, PRM_UPCE_ENABLE},
    {"EAN-8", 0x0A, PRM_EAN8_ENABLE},
    {"EAN-13", 0x0B, PRM_EAN13_ENABLE},
    {"Code 11", 0x0C, PRM_C11_ENABLE},
    {"MSI", 0x0E, PRM_MSI_ENABLE},
    {"GS1-128", 0x0F, PRM_GS1_128_ENABLE},
    {"UPC-E1", 0x10, PRM_UPCE1_ENABLE},
    {"PDF417", 0x11, PRM_PDF417_ENABLE},
    {"Code 39 Full ASCII", 0x13, PRM_C39_ENABLE, PRM_C39_FULL_ASCII},
    {"Trioptic Code 39", 0x15, PRM_TRIOPTIC_ENABLE},
    {"Bookland", 0x16, PRM_BOOKLAND_ENABLE},
    {"Coupon Code", 0x17, PRM_COUPON_ENABLE},
    {"ISBT 128", 0x19, PRM_ISBT128_ENABLE},
    {"MicroPDF", 0x1A, PRM_MICROPDF_ENABLE},
    {"Data Matrix", 0x1B, PRM_DATAMATRIX_ENABLE},
    {"QR Code", 0x1C, PRM_QR_ENABLE},
    {"US Postnet", 0x1E, PRM_POSTNET_ENABLE},
    {"US Planet", 0x1F, PRM_PLANET_ENABLE},
    {"Code 32", 0x20, PRM_C39_ENABLE, PRM_C39_AS_C32},
    {"ISBT Concatenated", 0x21, PRM_ISBT128_ENABLE},
    {"Japan Postal", 0x22},
    {"Australian Postal", 0x23, PRM_AUS_POSTAL_ENABLE},
    {"Netherlands KIX Code", 0x24, PRM_KIX_ENABLE},
    {"Maxicode", 0x25, PRM_MAXICODE_ENABLE},
    {"Canadian Postbar", 0x26},
    {"UK Postal", 0x27, PRM_UK_POSTAL_ENABLE},
    {"Macro PDF417", 0x28, PRM_PDF417_ENABLE},
    {"Micro QR", 0x2C, PRM_MICROQR_ENABLE},
    {"Aztec", 0x2D, PRM_AZTEC_ENABLE},
    {"GS1 DataBar-14", 0x30, PRM_DATABAR14_ENABLE},
    {"GS1 DataBar Limited", 0x31, PRM_DATABAR_LTD_ENABLE},
    {"GS1 DataBar Expanded", 0x32, PRM_DATABAR_EXP_ENABLE},
    {"Parameter (FNC3)", 0x33},
    {"USPS 4CB", 0x34, PRM_USPS4CB_ENABLE},
    {"Scanlet Webcode", 0x37},
    {"Cue CAT Code", 0x38},
    {"Matrix 2 of 5", 0x39, PRM_M25_ENABLE},
    {"UPC-A + 2", 0x48, PRM_UPCA_ENABLE, PRM_SUPPS_MODE},
    {"UPC-E + 2", 0x49, PRM_UPCE_ENABLE, PRM_SUPPS_MODE},
    {"EAN-8 + 2", 0x4A, PRM_EAN8_ENABLE, PRM_SUPPS_MODE},
    {"EAN-13 + 2", 0x4B, PRM_EAN13_ENABLE, PRM_SUPPS_MODE},
    {"UPC-E1 + 2", 0x50, PRM_UPCE1_ENABLE, PRM_SUPPS_MODE},
    {"Composite (CC-A + GS1-128)", 0x51, PRM_CC_AB_ENABLE, PRM_GS1_128_ENABLE},
    {"Composite (CC-A + EAN-13)", 0x52, PRM_CC_AB_ENABLE, PRM_EAN13_ENABLE},
    {"Composite (CC-A + EAN-8)", 0x53, PRM_CC_AB_ENABLE, PRM_EAN8_ENABLE},
    {"Composite (CC-A + GS1 DataBar Expanded)", 0x54, PRM_CC_AB_ENABLE, PRM_DATABAR_EXP_ENABLE},
    {"Composite (CC-A + GS1 DataBar Limited)", 0x55, PRM_CC_AB_ENABLE, PRM_DATABAR_LTD_ENABLE},
    {"Composite (CC-A + GS1 DataBar-14)", 0x56, PRM_CC_AB_ENABLE, PRM_DATABAR14_ENABLE},
    {"Composite (CC-A + UPC-A)", 0x57, PRM_CC_AB_ENABLE, PRM_UPCA_ENABLE},
    {"Composite (CC-A + UPC-E)", 0x58, PRM_CC_AB_ENABLE, PRM_UPCE_ENABLE},
    {"Composite (CC-C + GS1-128)", 0x59, PRM_CC_C_ENABLE, PRM_GS1_128_ENABLE},
    {"TLC-39", 0x5A, PRM_TLC39_ENABLE},
    {"Composite (CC-B + GS1-128)", 0x61, PRM_CC_AB_ENABLE, PRM_GS1_128_ENABLE},
    {"Composite (CC-B + EAN-13)", 0x62, PRM_CC_AB_ENABLE, PRM_EAN13_ENABLE},
    {"Composite (CC-B + EAN-8)", 0x63, PRM_CC_AB_ENABLE, PRM_EAN8_ENABLE},
    {"Composite (CC-B + GS1 DataBar Expanded)", 0x64, PRM_CC_AB_ENABLE, PRM_DATABAR_EXP_ENABLE},
    {"Composite (CC-B + GS1 DataBar Limited)", 0x65, PRM_CC_AB_ENABLE, PRM_DATABAR_LTD_ENABLE},
    {"Composite (CC-B + GS1 DataBar-14)", 0x66, PRM_CC_AB_ENABLE, PRM_DATABAR14_ENABLE},
    {"Composite (CC-B + UPC-A)", 0x67, PRM_CC_AB_ENABLE, PRM_UPCA_ENABLE},
    {"Composite (CC-B + UPC-E)", 0x68, PRM_CC_AB_ENABLE, PRM_UPCE_ENABLE},
    {"UPC-A + 5", 0x88, PRM_UPCA_ENABLE, PRM_SUPPS_MODE},
    {"UPC-E + 5", 0x89, PRM_UPCE_ENABLE, PRM_SUPPS_MODE},
    {"EAN-8 + 5", 0x8A, PRM_EAN8_ENABLE, PRM_SUPPS_MODE},
    {"EAN-13 + 5", 0x8B, PRM_EAN13_ENABLE, PRM_SUPPS_MODE},
    {"UPC-E1 + 5", 0x90, PRM_UPCE1_ENABLE, PRM_SUPPS_MODE},
    {"Multipacket Format", 0x99},
    {"Macro Micro PDF", 0x9A, PRM_MICROPDF_ENABLE},
    // Newer than the host's table of code type names: the host shows it as unknown.
    {"Han Xin", 0xB7},
};

// The kNoParameter test must come first: inEffect() returns 0 for a number not in the table, which
// would turn off every symbology that has no setting. Any non-zero value in effect counts as on,
// so PRM_SUPPS_MODE 1 to 8 all do, while 9 is out of range and falls back to the factory 0, which
// is off.
bool parameterOn(std::uint16_t number, const EngineParameters& parameters) {
    return number == kNoParameter || parameters.inEffect(number) != 0;
}

}  // namespace

std::span<const Symbology> symbologies() {
    return kSymbologies;
}

// The pointer refers to the static table, so it stays valid and the caller must not free it.
// Finding a row says nothing about whether the symbology is switched on.
const Symbology* findSymbology(std::uint8_t codeType) {
    const auto* found =
        std::find_if(std::begin(kSymbologies), std::end(kSymbologies),
                     [codeType](const Symbology& entry) { return entry.codeType == codeType; });
    return found == std::end(kSymbologies) ? nullptr : found;
}

// Compares the characters, not the pointers, and needs an exact match including case and spaces:
// "EAN-13 + 2" is found, "ean-13+2" is not.
const Symbology* findSymbology(std::string_view name) {
    const auto* found = std::find_if(std::begin(kSymbologies), std::end(kSymbologies),
                                     [name](const Symbology& entry) { return entry.name == name; });
    return found == std::end(kSymbologies) ? nullptr : found;
}

// Both conditions must hold. With factory values EAN-13 is on, but "EAN-13 + 2" is off because
// PRM_SUPPS_MODE starts at 0; setting that to 1 turns it on, as long as PRM_EAN13_ENABLE stays 1.
bool symbologyEnabled(const Symbology& symbology, const EngineParameters& parameters) {
    return parameterOn(symbology.enabledBy, parameters) &&
           parameterOn(symbology.alsoNeeds, parameters);
}

}  // namespace sim::hw
