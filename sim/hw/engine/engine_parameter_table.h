#pragma once
// The parameters the engine's firmware knows, by its own names: each one's number, factory
// value and the range of values it defines. Numbers up to 0xFF are one byte on the line; the
// others carry a page byte, 0xF0 or 0xF1, in front of the number byte.
//
// The PRM_LINK_* and PRM_OPTION_* parameters are kept and reported back but change nothing the
// simulation models; every value is defined for them.
#include <cstddef>
#include <cstdint>
#include <span>

namespace sim::hw {

// Page bytes of the two-byte parameter numbers.
inline constexpr std::uint8_t kParamPageF0 = 0xF0;
inline constexpr std::uint8_t kParamPageF1 = 0xF1;

enum EngineParam : std::uint16_t {
    PRM_C39_ENABLE = 0x00,
    PRM_UPCA_ENABLE = 0x01,
    PRM_UPCE_ENABLE = 0x02,
    PRM_EAN13_ENABLE = 0x03,
    PRM_EAN8_ENABLE = 0x04,
    PRM_D25_ENABLE = 0x05,
    PRM_I25_ENABLE = 0x06,
    PRM_CODABAR_ENABLE = 0x07,
    PRM_C128_ENABLE = 0x08,
    PRM_C93_ENABLE = 0x09,
    PRM_C11_ENABLE = 0x0A,
    PRM_MSI_ENABLE = 0x0B,
    PRM_UPCE1_ENABLE = 0x0C,
    PRM_TRIOPTIC_ENABLE = 0x0D,
    PRM_GS1_128_ENABLE = 0x0E,
    PRM_PDF417_ENABLE = 0x0F,
    PRM_SUPPS_MODE = 0x10,
    PRM_C39_FULL_ASCII = 0x11,
    PRM_C39_LEN1 = 0x12,
    PRM_C39_LEN2 = 0x13,
    PRM_D25_LEN1 = 0x14,
    PRM_D25_LEN2 = 0x15,
    PRM_I25_LEN1 = 0x16,
    PRM_I25_LEN2 = 0x17,
    PRM_CODABAR_LEN1 = 0x18,
    PRM_CODABAR_LEN2 = 0x19,
    PRM_C93_LEN1 = 0x1A,
    PRM_C93_LEN2 = 0x1B,
    PRM_C11_LEN1 = 0x1C,
    PRM_C11_LEN2 = 0x1D,
    PRM_MSI_LEN1 = 0x1E,
    PRM_MSI_LEN2 = 0x1F,
    PRM_UPCA_PREAMBLE = 0x22,
    PRM_UPCE_PREAMBLE = 0x23,
    PRM_UPCE1_PREAMBLE = 0x24,
    PRM_UPCE_AS_UPCA = 0x25,
    PRM_UPCE1_AS_UPCA = 0x26,
    PRM_EAN8_ZERO_EXTEND = 0x27,
    PRM_UPCA_SEND_CHECK = 0x28,
    PRM_UPCE_SEND_CHECK = 0x29,
    PRM_UPCE1_SEND_CHECK = 0x2A,
    PRM_C39_SEND_CHECK = 0x2B,
    PRM_I25_SEND_CHECK = 0x2C,
    PRM_MSI_SEND_CHECK = 0x2E,
    PRM_C11_SEND_CHECK = 0x2F,
    PRM_C39_VERIFY_CHECK = 0x30,
    PRM_I25_VERIFY_CHECK = 0x31,
    PRM_MSI_CHECK_COUNT = 0x32,
    PRM_MSI_CHECK_METHOD = 0x33,
    PRM_C11_VERIFY_CHECK = 0x34,
    PRM_CODABAR_CLSI = 0x36,
    PRM_CODABAR_NOTIS = 0x37,
    PRM_UPCEAN_SECURITY = 0x4D,
    PRM_READ_REDUNDANCY = 0x4E,
    PRM_SUPPS_REDUNDANCY = 0x50,
    PRM_I25_AS_EAN13 = 0x52,
    PRM_BOOKLAND_ENABLE = 0x53,
    PRM_ISBT128_ENABLE = 0x54,
    PRM_COUPON_ENABLE = 0x55,
    PRM_C39_AS_C32 = 0x56,
    PRM_POSTNET_ENABLE = 0x59,
    PRM_PLANET_ENABLE = 0x5A,
    PRM_UK_POSTAL_ENABLE = 0x5B,
    PRM_LINK_5E = 0x5E,
    PRM_US_POSTAL_SEND_CHECK = 0x5F,
    PRM_UK_POSTAL_SEND_CHECK = 0x60,
    PRM_SUFFIX1_CHAR = 0x68,
    PRM_PREFIX_CHAR = 0x69,
    PRM_SUFFIX2_CHAR = 0x6A,
    PRM_LINK_80 = 0x80,
    PRM_SESSION_TIME = 0x88,  // tenths of a second
    PRM_LINK_8A = 0x8A,
    PRM_OPTION_92 = 0x92,
    PRM_LINK_9B = 0x9B,
    PRM_HOST_BAUD = 0x9C,  // a code of kBaudCodes
    PRM_LINK_9E = 0x9E,
    PRM_LINK_9F = 0x9F,
    PRM_C128_LEN1 = 0xD1,
    PRM_C128_LEN2 = 0xD2,
    PRM_OPTION_DF = 0xDF,
    PRM_MICROPDF_ENABLE = 0xE3,
    PRM_C32_PREFIX = 0xE7,
    PRM_SEND_FORMAT = 0xEB,  // bit 0: suffix 1, bit 1: suffix 2, bit 2: prefix
    PRM_LINK_EC = 0xEC,
    PRM_LINK_EE = 0xEE,
    PRM_LINK_EF = 0xEF,
    PRM_LINK_F000 = 0xF000,
    PRM_LINK_F002 = 0xF002,
    PRM_LINK_F003 = 0xF003,
    PRM_LINK_F022 = 0xF022,
    PRM_AUS_POSTAL_ENABLE = 0xF023,
    PRM_DATAMATRIX_ENABLE = 0xF024,
    PRM_QR_ENABLE = 0xF025,
    PRM_MAXICODE_ENABLE = 0xF026,
    PRM_ILLUMINATION = 0xF02A,
    PRM_AIMER_MODE = 0xF032,
    PRM_KIX_ENABLE = 0xF046,
    PRM_DATABAR14_ENABLE = 0xF052,
    PRM_DATABAR_LTD_ENABLE = 0xF053,
    PRM_DATABAR_EXP_ENABLE = 0xF054,
    PRM_CC_C_ENABLE = 0xF055,
    PRM_CC_AB_ENABLE = 0xF056,
    PRM_CC_UPC_MODE = 0xF058,
    PRM_TLC39_ENABLE = 0xF073,
    PRM_DATABAR_AS_UPCEAN = 0xF08D,
    PRM_PICKLIST_MODE = 0xF092,
    PRM_OPTION_F098 = 0xF098,
    PRM_MICROQR_ENABLE = 0xF13D,
    PRM_AZTEC_ENABLE = 0xF13E,
    PRM_OPTION_F140 = 0xF140,
    PRM_OPTION_F141 = 0xF141,
    PRM_OPTION_F142 = 0xF142,
    PRM_INVERSE_1D = 0xF14A,
    PRM_QR_INVERSE = 0xF14B,
    PRM_DATAMATRIX_INVERSE = 0xF14C,
    PRM_AZTEC_INVERSE = 0xF14D,
    PRM_USPS4CB_ENABLE = 0xF150,
    PRM_OPTION_F169 = 0xF169,
    PRM_M25_ENABLE = 0xF16A,
    PRM_M25_LEN1 = 0xF16B,
    PRM_M25_LEN2 = 0xF16C,
    PRM_M25_REDUNDANCY = 0xF16D,
    PRM_M25_VERIFY_CHECK = 0xF16E,
    PRM_M25_SEND_CHECK = 0xF16F,
    PRM_OPTION_F189 = 0xF189,
    PRM_ILLUMINATION_LEVEL = 0xF19D,
};

struct ParamRow {
    EngineParam number;
    std::uint8_t factory;
    std::uint8_t lowest;
    std::uint8_t highest;
};

// Codes of PRM_HOST_BAUD and the line rates they select.
struct BaudCode {
    std::uint8_t code;
    std::uint32_t baud;
};
inline constexpr BaudCode kBaudCodes[] = {{6, 9600}, {11, 115200}};
// The line rate of a code; 0 for a code the engine does not have.
std::uint32_t baudForCode(std::uint8_t code);

inline constexpr std::size_t kParamCount = 126;

// Every parameter, in ascending number.
std::span<const ParamRow> paramTable();
// The parameter's place in paramTable(); -1 for a number the engine does not know.
int paramIndex(std::uint16_t number);
// True when the engine knows the parameter and defines the value: within its range, and for
// PRM_HOST_BAUD a code the engine has.
bool paramDefines(std::uint16_t number, std::uint8_t value);

}  // namespace sim::hw
