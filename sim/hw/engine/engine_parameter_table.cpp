/*
 * Holds the fixed table of known parameters and answers lookups against it. paramIndex() finds a
 * number's row by binary search; paramDefines() judges a value by that row and, for the host baud,
 * also asks baudForCode(). EngineParameters keeps its values in the same order as the rows, so a
 * row's index is also the index of its kept value. The table is constant, and the compile-time
 * checks guard its order, number format, ranges and size.
 */
#include "sim/hw/engine/engine_parameter_table.h"

#include <algorithm>
#include <iterator>

namespace sim::hw {
namespace {

// As the highest value, with 0 as the lowest, this lets every byte through the range check in
// paramDefines().
constexpr std::uint8_t kAny = 0xFF;

// Factory values: the common retail symbologies on, the rest off; the label sent bare, with a
// carriage return and a line feed ready as suffixes; 3 s sessions; 9600 baud.
// clang-format off
constexpr ParamRow kParams[] = {
    // number                 factory lowest highest
    {PRM_C39_ENABLE,            1,    0,    1},
    {PRM_UPCA_ENABLE,           1,    0,    1},
    {PRM_UPCE_ENABLE,           1,    0,    1},
    {PRM_EAN13_ENABLE,          1,    0,    1},
    {PRM_EAN8_ENABLE,           1,    0,    1},
    {PRM_D25_ENABLE,            0,    0,    1},
    {PRM_I25_ENABLE,            1,    0,    1},
    {PRM_CODABAR_ENABLE,        0,    0,    1},
    {PRM_C128_ENABLE,           1,    0,    1},
    {PRM_C93_ENABLE,            0,    0,    1},
    {PRM_C11_ENABLE,            0,    0,    1},
    {PRM_MSI_ENABLE,            0,    0,    1},
    {PRM_UPCE1_ENABLE,          0,    0,    1},
    {PRM_TRIOPTIC_ENABLE,       0,    0,    1},
    {PRM_GS1_128_ENABLE,        1,    0,    1},
    {PRM_PDF417_ENABLE,         1,    0,    1},
    {PRM_SUPPS_MODE,            0,    0,    8},
    {PRM_C39_FULL_ASCII,        0,    0,    1},
    {PRM_C39_LEN1,              2,    0,   99},
    {PRM_C39_LEN2,             55,    0,   99},
    {PRM_D25_LEN1,             12,    0,   99},
    {PRM_D25_LEN2,              0,    0,   99},
    {PRM_I25_LEN1,             14,    0,   99},
    {PRM_I25_LEN2,              0,    0,   99},
    {PRM_CODABAR_LEN1,          5,    0,   99},
    {PRM_CODABAR_LEN2,         55,    0,   99},
    {PRM_C93_LEN1,              4,    0,   99},
    {PRM_C93_LEN2,             55,    0,   99},
    {PRM_C11_LEN1,              4,    0,   99},
    {PRM_C11_LEN2,             55,    0,   99},
    {PRM_MSI_LEN1,              4,    0,   99},
    {PRM_MSI_LEN2,             55,    0,   99},
    {PRM_UPCA_PREAMBLE,         1,    0,    2},
    {PRM_UPCE_PREAMBLE,         1,    0,    2},
    {PRM_UPCE1_PREAMBLE,        1,    0,    2},
    {PRM_UPCE_AS_UPCA,          0,    0,    1},
    {PRM_UPCE1_AS_UPCA,         0,    0,    1},
    {PRM_EAN8_ZERO_EXTEND,      0,    0,    1},
    {PRM_UPCA_SEND_CHECK,       1,    0,    1},
    {PRM_UPCE_SEND_CHECK,       1,    0,    1},
    {PRM_UPCE1_SEND_CHECK,      1,    0,    1},
    {PRM_C39_SEND_CHECK,        0,    0,    1},
    {PRM_I25_SEND_CHECK,        0,    0,    1},
    {PRM_MSI_SEND_CHECK,        0,    0,    1},
    {PRM_C11_SEND_CHECK,        0,    0,    1},
    {PRM_C39_VERIFY_CHECK,      0,    0,    1},
    {PRM_I25_VERIFY_CHECK,      0,    0,    2},
    {PRM_MSI_CHECK_COUNT,       0,    0,    1},
    {PRM_MSI_CHECK_METHOD,      1,    0,    1},
    {PRM_C11_VERIFY_CHECK,      1,    0,    2},
    {PRM_CODABAR_CLSI,          0,    0,    1},
    {PRM_CODABAR_NOTIS,         0,    0,    1},
    {PRM_UPCEAN_SECURITY,       1,    0,    3},
    {PRM_READ_REDUNDANCY,       1,    1,    4},
    {PRM_SUPPS_REDUNDANCY,     10,    2,   30},
    {PRM_I25_AS_EAN13,          0,    0,    1},
    {PRM_BOOKLAND_ENABLE,       0,    0,    1},
    {PRM_ISBT128_ENABLE,        1,    0,    1},
    {PRM_COUPON_ENABLE,         0,    0,    1},
    {PRM_C39_AS_C32,            0,    0,    1},
    {PRM_POSTNET_ENABLE,        0,    0,    1},
    {PRM_PLANET_ENABLE,         0,    0,    1},
    {PRM_UK_POSTAL_ENABLE,      0,    0,    1},
    {PRM_LINK_5E,               0,    0, kAny},
    {PRM_US_POSTAL_SEND_CHECK,  1,    0,    1},
    {PRM_UK_POSTAL_SEND_CHECK,  1,    0,    1},
    {PRM_SUFFIX1_CHAR,       0x0D,    0, kAny},
    {PRM_PREFIX_CHAR,        0x00,    0, kAny},
    {PRM_SUFFIX2_CHAR,       0x0A,    0, kAny},
    {PRM_LINK_80,               0,    0, kAny},
    {PRM_SESSION_TIME,         30,    5,   99},
    {PRM_LINK_8A,               0,    0, kAny},
    {PRM_OPTION_92,             0,    0, kAny},
    {PRM_LINK_9B,               0,    0, kAny},
    {PRM_HOST_BAUD,             6,    0, kAny},
    {PRM_LINK_9E,               0,    0, kAny},
    {PRM_LINK_9F,               0,    0, kAny},
    {PRM_C128_LEN1,             0,    0,   99},
    {PRM_C128_LEN2,             0,    0,   99},
    {PRM_OPTION_DF,             0,    0, kAny},
    {PRM_MICROPDF_ENABLE,       0,    0,    1},
    {PRM_C32_PREFIX,            0,    0,    1},
    {PRM_SEND_FORMAT,           0,    0,    7},
    {PRM_LINK_EC,               0,    0, kAny},
    {PRM_LINK_EE,               0,    0, kAny},
    {PRM_LINK_EF,               0,    0, kAny},
    {PRM_LINK_F000,             0,    0, kAny},
    {PRM_LINK_F002,             0,    0, kAny},
    {PRM_LINK_F003,             0,    0, kAny},
    {PRM_LINK_F022,             0,    0, kAny},
    {PRM_AUS_POSTAL_ENABLE,     0,    0,    1},
    {PRM_DATAMATRIX_ENABLE,     1,    0,    1},
    {PRM_QR_ENABLE,             1,    0,    1},
    {PRM_MAXICODE_ENABLE,       0,    0,    1},
    {PRM_ILLUMINATION,          1,    0,    1},
    {PRM_AIMER_MODE,            2,    0,    2},
    {PRM_KIX_ENABLE,            0,    0,    1},
    {PRM_DATABAR14_ENABLE,      1,    0,    1},
    {PRM_DATABAR_LTD_ENABLE,    1,    0,    1},
    {PRM_DATABAR_EXP_ENABLE,    1,    0,    1},
    {PRM_CC_C_ENABLE,           0,    0,    1},
    {PRM_CC_AB_ENABLE,          0,    0,    1},
    {PRM_CC_UPC_MODE,           0,    0,    2},
    {PRM_TLC39_ENABLE,          0,    0,    1},
    {PRM_DATABAR_AS_UPCEAN,     0,    0,    1},
    {PRM_PICKLIST_MODE,         0,    0,    2},
    {PRM_OPTION_F098,           0,    0, kAny},
    {PRM_MICROQR_ENABLE,        1,    0,    1},
    {PRM_AZTEC_ENABLE,          1,    0,    1},
    {PRM_OPTION_F140,           0,    0, kAny},
    {PRM_OPTION_F141,           0,    0, kAny},
    {PRM_OPTION_F142,           0,    0, kAny},
    {PRM_INVERSE_1D,            0,    0,    2},
    {PRM_QR_INVERSE,            0,    0,    2},
    {PRM_DATAMATRIX_INVERSE,    0,    0,    2},
    {PRM_AZTEC_INVERSE,         0,    0,    2},
    {PRM_USPS4CB_ENABLE,        0,    0,    1},
    {PRM_OPTION_F169,           0,    0, kAny},
    {PRM_M25_ENABLE,            0,    0,    1},
    {PRM_M25_LEN1,             14,    0,   99},
    {PRM_M25_LEN2,              0,    0,   99},
    {PRM_M25_REDUNDANCY,        0,    0,    1},
    {PRM_M25_VERIFY_CHECK,      1,    0,    1},
    {PRM_M25_SEND_CHECK,        1,    0,    1},
    {PRM_OPTION_F189,           0,    0, kAny},
    {PRM_ILLUMINATION_LEVEL,   10,    1,   10},
};
// clang-format on

// A slip in the table above fails the build rather than a scan: numbers ascend (so a lookup
// can halve), each is one byte or carries a page byte, and every factory value is in range.
constexpr bool tableSound() {
    for (std::size_t i = 0; i < std::size(kParams); ++i) {
        const ParamRow& row = kParams[i];
        // The high byte is the page: 0xF13D gives 0xF1, while a one-byte number such as 0x9C gives
        // 0.
        const unsigned page = row.number >> 8;
        // entryAt() in engine_parameters.cpp recognizes only these two page bytes, so a number on
        // another page could never be named in a run.
        if (page != 0 && page != kParamPageF0 && page != kParamPageF1) {
            return false;
        }
        // A one-byte number equal to a page byte would be read from a run as the start of a
        // three-byte entry, so neither value may be used as a number by itself.
        if (page == 0 && (row.number == kParamPageF0 || row.number == kParamPageF1)) {
            return false;
        }
        // The limits are inclusive, so a factory value may sit on either one. inEffect() falls
        // back on the factory value when the kept one is out of range, which only helps if the
        // factory value is itself in range.
        if (row.lowest > row.highest || row.factory < row.lowest || row.factory > row.highest) {
            return false;
        }
        // Using >= refuses a repeated number as well as a falling one; with duplicates,
        // paramIndex() would reach only the first of them. The first row has no predecessor to
        // compare with.
        if (i > 0 && kParams[i - 1].number >= row.number) {
            return false;
        }
    }
    return true;
}
static_assert(tableSound());
// kParamCount sizes the value array in EngineParameters, and its reset() writes one value for each
// row here. A row added without raising the count would make that loop run past the array, so
// change both together.
static_assert(std::size(kParams) == kParamCount);

}  // namespace

// Scans the few entries in order: code 6 gives 9600, code 11 gives 115200, and code 7 gives 0.
std::uint32_t baudForCode(std::uint8_t code) {
    const auto* found = std::find_if(std::begin(kBaudCodes), std::end(kBaudCodes),
                                     [code](const BaudCode& entry) { return entry.code == code; });
    // No entry has a rate of 0, so 0 can stand for "no such code"; paramDefines() depends on this.
    return found == std::end(kBaudCodes) ? 0 : found->baud;
}

// The span views constant static storage, so it stays valid for the whole run of the program, and
// a position in it is what paramIndex() returns.
std::span<const ParamRow> paramTable() {
    return kParams;
}

// Binary search, correct only because tableSound() enforces ascending numbers. Number 0x22 gives
// index 32, since the 32 rows 0x00 to 0x1F come before it.
int paramIndex(std::uint16_t number) {
    const auto* found = std::lower_bound(
        std::begin(kParams), std::end(kParams), number,
        [](const ParamRow& row, std::uint16_t wanted) { return row.number < wanted; });
    // lower_bound gives the first row not below the wanted number, which need not be a match: 0x20
    // lands on the row of 0x22 and is refused. A number above the last row gives the end, so that
    // test must come before found is dereferenced.
    if (found == std::end(kParams) || found->number != number) {
        return -1;
    }
    return static_cast<int>(found - std::begin(kParams));
}

// Only judges a value and stores nothing; EngineParameters::inEffect() uses the answer to choose
// between the kept value and the factory one.
bool paramDefines(std::uint16_t number, std::uint8_t value) {
    const int index = paramIndex(number);
    if (index < 0) {
        return false;
    }
    const ParamRow& row = kParams[index];
    // Both limits are allowed values: PRM_SESSION_TIME accepts 5 and 99 but not 4 or 100.
    if (value < row.lowest || value > row.highest) {
        return false;
    }
    // The baud row allows every byte because its valid codes are not a continuous range, so the
    // code list decides instead: 6 and 11 pass, 7 does not. The factory code must stay in
    // kBaudCodes, or the fallback in inEffect() would name no rate.
    return number != PRM_HOST_BAUD || baudForCode(value) != 0;
}

}  // namespace sim::hw
