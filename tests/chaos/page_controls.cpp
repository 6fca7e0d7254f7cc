/*
 * Holds the table of setting controls and answers, for one row of it, which bytes and engine
 * parameters a change may send and whether the screen agrees with the settings record. The
 * constexpr helpers build the rows, and a row's kind decides how its low, high and second field
 * are read, so those values mean nothing without the kind. displayMismatch takes the row's byte
 * from the record, works out what the page has to show for it and compares that with the reading.
 * The code keeps no changing state and never touches the screen itself; callers bring both the
 * record and the reading.
 */
#include "tests/chaos/page_controls.h"

#include <array>
#include <cstdio>

#include "codewick/resources/resource.h"
#include "host/text/utf.h"

namespace chaos {

namespace {

using namespace codewick::settings;
using K = ControlKind;

constexpr Sheet S = Sheet::Setup;
constexpr Sheet O = Sheet::CodeOptions;

// Tabs of the setup sheet and of the code options sheet.
constexpr int kUser = 0;
// No row of the table uses tab 1 of the setup sheet, so the numbers go from 0 to 2. A page drawn
// for tab 1 would find no control.
constexpr int kGeneral = 2;
constexpr int kDataFormat = 3;
constexpr int kOneD = 4;
constexpr int kComposite = 5;
constexpr int kTwoD = 6;
// Counting starts again at 0 for the code options sheet, so tab 4 is kOneD on one sheet and
// kInterleaved on the other. A tab number has to be compared together with its sheet.
constexpr int kCode39 = 0;
constexpr int kCode128 = 1;
constexpr int kUpcEan1 = 2;
constexpr int kUpcEan2 = 3;
constexpr int kInterleaved = 4;
constexpr int kMsi = 5;
constexpr int kCodabar = 6;
constexpr int kMatrix25 = 7;

// The characters of the data format page's lists, in item order.
constexpr std::array<std::uint8_t, 5> kCharacters = {0x00, 0x0A, 0x0D, 0x23, 0x09};

// low and high keep their defaults 0 and 1, and the second parameter stays kNoParameter, so
// sentSettings gives a single entry for such a row.
constexpr PageControl box(Sheet sheet, int tab, std::uint32_t id, Field field,
                          std::uint16_t parameter) {
    return {sheet, tab, id, K::Box, field, parameter};
}
// Each of two coupled boxes has its own row, with its own byte first and its partner's second, so
// the two rows must mirror each other. The Code 39 row carries 0x00 and then 0x0D, the Trioptic
// row 0x0D and then 0x00. The display check looks only at the row's own byte; the partner matters
// for what is sent.
constexpr PageControl coupled(int tab, std::uint32_t id, Field field, std::uint16_t parameter,
                              Field other, std::uint16_t otherParameter, Sheet sheet) {
    return {sheet, tab, id, K::Box, field, parameter, 0, 1, other, otherParameter};
}
// The range also fixes the number of items: 1 to 10 means ten items, with item 0 standing for 1.
// If it differs from the items on the page, both the expected selection and the item drawn for a
// change go wrong.
constexpr PageControl list(Sheet sheet, int tab, std::uint32_t id, Field field,
                           std::uint16_t parameter, int low, int high) {
    return {sheet, tab, id, K::List, field, parameter, low, high};
}
// The id is that of the number field. Its up-down control must have the next id, because
// workPageControl presses the arrows of id + 1.
constexpr PageControl length(int tab, std::uint32_t id, Field field, std::uint16_t parameter) {
    return {O, tab, id, K::Length, field, parameter, 0, 99};
}
// low is no lower bound here but the flag that tells the inverse box from the normal one. Both
// boxes of a pair name the same two bytes in the same order, enable first and mode second, since
// neither box has a byte of its own.
constexpr PageControl pair(std::uint32_t id, bool inverse, Field enable,
                           std::uint16_t enableParameter, Field mode, std::uint16_t modeParameter) {
    return {S, kTwoD, id,           K::Pair, enable, enableParameter, inverse ? 1 : 0,
            1, mode,  modeParameter};
}
// The value goes into both low and high because an icon or radio button stands for exactly one
// value. The boxes leave it at 0, which their display rule does not read. kNoParameter is what
// makes sentSettings return nothing for these rows.
constexpr PageControl wedge(std::uint32_t id, ControlKind kind, Field field, int value = 0) {
    return {S, kUser, id, kind, field, kNoParameter, value, value};
}

// Several rows may share a byte, as the icons and radio buttons of scanButton or the two boxes of
// a pair do. The order matters in two places: checkPagesShowRecord opens the code options sheet
// through its first row here, and layoutControl falls back to the first row of all.
constexpr PageControl kControls[] = {
    // User: the wedge's own settings, stored and written but never sent.
    wedge(IDC_USER_KEY0_ICON, K::Icon, scanButton, 0),
    wedge(IDC_USER_KEY1_ICON, K::Icon, scanButton, 1),
    wedge(IDC_USER_KEY2_ICON, K::Icon, scanButton, 2),
    wedge(IDC_USER_KEY3_ICON, K::Icon, scanButton, 3),
    wedge(IDC_USER_KEY0_RADIO, K::Radio, scanButton, 0),
    wedge(IDC_USER_KEY1_RADIO, K::Radio, scanButton, 1),
    wedge(IDC_USER_KEY2_RADIO, K::Radio, scanButton, 2),
    wedge(IDC_USER_KEY3_RADIO, K::Radio, scanButton, 3),
    wedge(IDC_USER_TRIGGER_SCAN, K::Radio, triggerMode, 0),
    wedge(IDC_USER_TRIGGER_AIM, K::Radio, triggerMode, 1),
    wedge(IDC_USER_BEEP_GOOD, K::Box, beepOnGoodRead),
    wedge(IDC_USER_BEEP_NO, K::Box, beepOnNoRead),
    wedge(IDC_USER_VISUAL_GOOD, K::Box, visualOnGoodRead),
    wedge(IDC_USER_VISUAL_NO, K::Box, visualOnNoRead),

    // General.
    {S, kGeneral, IDC_GENERAL_SCAN_TIME, K::Tenths, scanTime, 0x88, 5, 99},
    {S, kGeneral, IDC_GENERAL_AIMING, K::NonzeroBox, aimingPattern, 0xF032},
    box(S, kGeneral, IDC_GENERAL_ILLUMINATION, decodingIllumination, 0xF02A),
    list(S, kGeneral, IDC_GENERAL_BRIGHTNESS, illuminationBrightness, 0xF19D, 1, 10),
    {S, kGeneral, IDC_GENERAL_PICK_LIST, K::NonzeroBox, pickListMode, 0xF092},
    list(S, kGeneral, IDC_GENERAL_READ_LEVEL, consecutiveReadLevel, 0x4E, 1, 4),

    // Data Format: the layout's bits 4, 1 and 2 show the prefix, suffix 1 and suffix 2 lists.
    list(S, kDataFormat, IDC_DATA_FORMAT_LAYOUT, dataFormat, 0xEB, 0, 7),
    {S, kDataFormat, IDC_DATA_FORMAT_PREFIX, K::Character, prefix, 0x69, 4},
    {S, kDataFormat, IDC_DATA_FORMAT_SUFFIX1, K::Character, suffix1, 0x68, 1},
    {S, kDataFormat, IDC_DATA_FORMAT_SUFFIX2, K::Character, suffix2, 0x6A, 2},

    // 1D Code Types.
    list(S, kOneD, IDC_1D_INVERSE, inverse1D, 0xF14A, 0, 2),
    box(S, kOneD, IDC_1D_MSI, msiPlessey, 0x0B),
    box(S, kOneD, IDC_1D_DISCRETE25, discrete2of5, 0x05),
    box(S, kOneD, IDC_1D_INTERLEAVED25, interleaved2of5, 0x06),
    box(S, kOneD, IDC_1D_MATRIX25, matrix2of5, 0xF16A),
    {S, kOneD, IDC_1D_GS1_DATABAR, K::DataBar, gs1DataBar1, 0xF052},
    box(S, kOneD, IDC_1D_CODABAR, codabar, 0x07),
    box(S, kOneD, IDC_1D_BOOKLAND, booklandEan, 0x53),
    box(S, kOneD, IDC_1D_UPCA, upcA, 0x01),
    box(S, kOneD, IDC_1D_UPCE, upcE, 0x02),
    box(S, kOneD, IDC_1D_UPCE1, upcE1, 0x0C),
    box(S, kOneD, IDC_1D_CODE11, code11, 0x0A),
    coupled(kOneD, IDC_1D_CODE39, code39, 0x00, triopticCode39, 0x0D, S),
    coupled(kOneD, IDC_1D_TRIOPTIC39, triopticCode39, 0x0D, code39, 0x00, S),
    box(S, kOneD, IDC_1D_CODE93, code93, 0x09),
    box(S, kOneD, IDC_1D_CODE128, code128, 0x08),
    box(S, kOneD, IDC_1D_GS1_128, gs1128, 0x0E),
    box(S, kOneD, IDC_1D_ISBT128, isbt128, 0x54),
    box(S, kOneD, IDC_1D_EAN8, ean8, 0x04),
    box(S, kOneD, IDC_1D_EAN13, ean13, 0x03),

    // Composite/Postal Code Types.
    box(S, kComposite, IDC_COMPOSITE_CCC, compositeCcC, 0xF055),
    box(S, kComposite, IDC_COMPOSITE_CCAB, compositeCcAB, 0xF056),
    box(S, kComposite, IDC_COMPOSITE_TLC39, tlc39, 0xF073),
    list(S, kComposite, IDC_COMPOSITE_UPC_MODE, compositeUpcMode, 0xF058, 0, 2),
    box(S, kComposite, IDC_POSTAL_US_POSTNET, usPostnet, 0x59),
    box(S, kComposite, IDC_POSTAL_US_PLANET, usPlanet, 0x5A),
    box(S, kComposite, IDC_POSTAL_UK, ukPostal, 0x5B),
    box(S, kComposite, IDC_POSTAL_AUSTRALIAN, australianPostal, 0xF023),
    box(S, kComposite, IDC_POSTAL_KIX, netherlandsKix, 0xF046),
    box(S, kComposite, IDC_POSTAL_USPS4CB, usps4cb, 0xF150),
    box(S, kComposite, IDC_POSTAL_US_CHECK_DIGIT, usPostalTransmitCheckDigit, 0x5F),
    box(S, kComposite, IDC_POSTAL_UK_CHECK_DIGIT, ukPostalTransmitCheckDigit, 0x60),

    // 2D Code Types.
    box(S, kTwoD, IDC_2D_PDF417, pdf417, 0x0F),
    box(S, kTwoD, IDC_2D_MICRO_PDF417, microPdf417, 0xE3),
    box(S, kTwoD, IDC_2D_MAXICODE, maxicode, 0xF026),
    box(S, kTwoD, IDC_2D_MICRO_QR, microQr, 0xF13D),
    pair(IDC_2D_DATA_MATRIX, false, dataMatrix, 0xF024, dataMatrixInverse, 0xF14C),
    pair(IDC_2D_DATA_MATRIX_INVERSE, true, dataMatrix, 0xF024, dataMatrixInverse, 0xF14C),
    pair(IDC_2D_QR, false, qrCode, 0xF025, qrCodeInverse, 0xF14B),
    pair(IDC_2D_QR_INVERSE, true, qrCode, 0xF025, qrCodeInverse, 0xF14B),
    pair(IDC_2D_AZTEC, false, aztec, 0xF13E, aztecInverse, 0xF14D),
    pair(IDC_2D_AZTEC_INVERSE, true, aztec, 0xF13E, aztecInverse, 0xF14D),

    // The code options sheet, opened with "Options" on the 1D Code Types page.
    length(kCode39, IDC_CODE39_LENGTH1, code39Length1, 0x12),
    length(kCode39, IDC_CODE39_LENGTH2, code39Length2, 0x13),
    box(O, kCode39, IDC_CODE39_CODE32_PREFIX, code32Prefix, 0xE7),
    box(O, kCode39, IDC_CODE39_TO_CODE32, code39ToCode32, 0x56),
    box(O, kCode39, IDC_CODE39_TRANSMIT_CHECK, code39TransmitCheckDigit, 0x2B),
    box(O, kCode39, IDC_CODE39_VERIFY_CHECK, code39CheckDigitVerification, 0x30),
    box(O, kCode39, IDC_CODE39_FULL_ASCII, code39FullAscii, 0x11),

    length(kCode128, IDC_CODE128_LENGTH1, code128Length1, 0xD1),
    length(kCode128, IDC_CODE128_LENGTH2, code128Length2, 0xD2),
    length(kCode128, IDC_CODE93_LENGTH1, code93Length1, 0x1A),
    length(kCode128, IDC_CODE93_LENGTH2, code93Length2, 0x1B),
    length(kCode128, IDC_DISCRETE25_LENGTH1, discrete2of5Length1, 0x14),
    length(kCode128, IDC_DISCRETE25_LENGTH2, discrete2of5Length2, 0x15),

    list(O, kUpcEan1, IDC_UPC_SECURITY_LEVEL, upcEanSecurityLevel, 0x4D, 0, 3),
    box(O, kUpcEan1, IDC_UPC_COUPON_CODE, couponCode, 0x55),
    box(O, kUpcEan1, IDC_EAN8_ZERO_EXTEND, ean8ZeroExtend, 0x27),
    box(O, kUpcEan1, IDC_UPCA_CHECK_DIGIT, upcACheckDigit, 0x28),
    list(O, kUpcEan1, IDC_UPCA_PREAMBLE, upcAPreamble, 0x22, 0, 2),
    box(O, kUpcEan1, IDC_UPCE_CHECK_DIGIT, upcECheckDigit, 0x29),
    list(O, kUpcEan1, IDC_UPCE_PREAMBLE, upcEPreamble, 0x23, 0, 2),
    box(O, kUpcEan1, IDC_UPCE1_CHECK_DIGIT, upcE1CheckDigit, 0x2A),
    list(O, kUpcEan1, IDC_UPCE1_PREAMBLE, upcE1Preamble, 0x24, 0, 2),

    list(O, kUpcEan2, IDC_UPC_SUPPLEMENTS, upcEanSupplements, 0x10, 0, 8),
    list(O, kUpcEan2, IDC_UPC_SUPP_REDUNDANCY, upcEanSupplementRedundancy, 0x50, 2, 30),
    box(O, kUpcEan2, IDC_UPCE_TO_UPCA, upcEToUpcA, 0x25),
    box(O, kUpcEan2, IDC_UPCE1_TO_UPCA, upcE1ToUpcA, 0x26),

    length(kInterleaved, IDC_I25_LENGTH1, interleaved2of5Length1, 0x16),
    length(kInterleaved, IDC_I25_LENGTH2, interleaved2of5Length2, 0x17),
    list(O, kInterleaved, IDC_I25_VERIFY_CHECK, interleaved2of5CheckDigitVerification, 0x31, 0, 2),
    coupled(kInterleaved, IDC_I25_TRANSMIT_CHECK, interleaved2of5TransmitCheckDigit, 0x2C,
            interleaved2of5ToEan13, 0x52, O),
    coupled(kInterleaved, IDC_I25_TO_EAN13, interleaved2of5ToEan13, 0x52,
            interleaved2of5TransmitCheckDigit, 0x2C, O),
    box(O, kInterleaved, IDC_GS1_DATABAR_TO_UPC_EAN, gs1DataBarToUpcEan, 0xF08D),

    length(kMsi, IDC_MSI_LENGTH1, msiLength1, 0x1E),
    length(kMsi, IDC_MSI_LENGTH2, msiLength2, 0x1F),
    list(O, kMsi, IDC_MSI_CHECK_DIGITS, msiCheckDigits, 0x32, 0, 1),
    list(O, kMsi, IDC_MSI_ALGORITHM, msiCheckDigitAlgorithm, 0x33, 0, 1),
    box(O, kMsi, IDC_MSI_TRANSMIT_CHECK, msiTransmitCheckDigit, 0x2E),

    length(kCodabar, IDC_CODABAR_LENGTH1, codabarLength1, 0x18),
    length(kCodabar, IDC_CODABAR_LENGTH2, codabarLength2, 0x19),
    box(O, kCodabar, IDC_CODABAR_CLSI, codabarClsiEditing, 0x36),
    box(O, kCodabar, IDC_CODABAR_NOTIS, codabarNotisEditing, 0x37),
    length(kCodabar, IDC_CODE11_LENGTH1, code11Length1, 0x1C),
    length(kCodabar, IDC_CODE11_LENGTH2, code11Length2, 0x1D),
    list(O, kCodabar, IDC_CODE11_VERIFY_CHECK, code11CheckDigitVerification, 0x34, 0, 2),
    box(O, kCodabar, IDC_CODE11_TRANSMIT_CHECK, code11TransmitCheckDigits, 0x2F),

    length(kMatrix25, IDC_M25_LENGTH1, matrix2of5Length1, 0xF16B),
    length(kMatrix25, IDC_M25_LENGTH2, matrix2of5Length2, 0xF16C),
    box(O, kMatrix25, IDC_M25_REDUNDANCY, matrix2of5Redundancy, 0xF16D),
    box(O, kMatrix25, IDC_M25_CHECK_DIGIT, matrix2of5CheckDigit, 0xF16E),
    box(O, kMatrix25, IDC_M25_TRANSMIT_CHECK, matrix2of5TransmitCheckDigit, 0xF16F),
};

// The digits are plain ASCII, so copying them char by char into a u16string is a correct widening.
// The callers pass values that come from one byte, at most "255", which fits the buffer with its
// closing null.
std::u16string decimal(unsigned value) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%u", value);
    return {digits, digits + std::char_traits<char>::length(digits)};
}

// The last digit becomes the fraction and is written even when it is zero: 30 gives "3.0", 5 gives
// "0.5" and 99 gives "9.9".
std::u16string tenths(unsigned value) {
    return decimal(value / 10) + u"." + decimal(value % 10);
}

// The selection a list shows for a value: its item, or none when no item stands for it.
int listSelection(const PageControl& control, std::uint8_t value) {
    // A character's item is its position in kCharacters, not an offset from low, which for this
    // kind holds a layout bit. The byte 0x0D gives item 2; a byte that is not in the array gives
    // -1, no selection.
    if (control.kind == ControlKind::Character) {
        for (std::size_t i = 0; i < kCharacters.size(); ++i) {
            if (kCharacters[i] == value) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // For the range 2 to 30 the value 2 gives item 0 and 30 gives item 28, while 1 or 31 gives -1.
    // The check against low comes first, so the difference is never negative for a value that has
    // an item.
    return value >= control.low && value <= control.high ? value - control.low : -1;
}

// The check state an inverse pair's box shows for its enable and mode bytes.
int pairCheck(bool inverse, std::uint8_t enable, std::uint8_t mode) {
    // With the symbology disabled both boxes are clear, whatever the mode byte still holds, so the
    // mode is looked at only after this.
    if (enable == 0) {
        return 0;
    }
    // Mode 1 means inverse only: the inverse box is checked and the normal one clear.
    if (mode == 1) {
        return inverse ? 1 : 0;
    }
    // Mode 2 means both, so the two boxes are checked together.
    if (mode == 2) {
        return 1;
    }
    // Mode 0, and equally a mode above 2, counts as normal only: the normal box is checked and the
    // inverse one clear.
    return inverse ? 0 : 1;
}

// Findings name a control by its numeric id, the one that resource.h gives a name to.
std::string named(const PageControl& control, const std::string& what) {
    return "control " + std::to_string(control.id) + " shows " + what;
}

}  // namespace

// The span views an array that lives as long as the program, so callers may keep pointers and
// references to its rows, as drawPageControl does.
std::span<const PageControl> pageControls() {
    return kControls;
}

// The result lists what a change may send, not what it must: a coupled box or a pair gives both of
// its settings even if a change alters only one of them.
std::vector<SentSetting> sentSettings(const PageControl& control) {
    // The test has to be against kNoParameter and not against zero, because 0x00 is a real
    // parameter, that of Code 39.
    if (control.parameter == kNoParameter) {
        return {};
    }
    // The row has room for two settings at most and names only the first of the three, so the full
    // set is written out here. Its first entry has to stay equal to the row in the table.
    if (control.kind == ControlKind::DataBar) {
        return {{gs1DataBar1, 0xF052}, {gs1DataBar2, 0xF053}, {gs1DataBar3, 0xF054}};
    }
    std::vector<SentSetting> sent = {{control.field, control.parameter}};
    // Adds the partner of a coupled box or the mode of a pair. The Code 128 row, with no second
    // parameter, ends with one entry, and the QR row with 0xF025 and 0xF14B.
    if (control.secondParameter != kNoParameter) {
        sent.push_back({control.secondField, control.secondParameter});
    }
    return sent;
}

// Only the parts of the reading that the control's kind uses are compared, so the caller may fill
// in the rest with whatever the control returns. The first disagreement found is the one reported.
std::optional<std::string> displayMismatch(const PageControl& control, const SettingsRecord& record,
                                           const ControlReading& reading) {
    const std::uint8_t value = record[control.field];
    const std::string stored = " for the byte " + std::to_string(value);
    // Captures by reference and is used only inside this call. The message gives the state seen,
    // the stored byte and the state expected, so a finding can be understood without the record.
    auto checkShown = [&](int expected) -> std::optional<std::string> {
        if (reading.check == expected) {
            return std::nullopt;
        }
        return named(control, "check " + std::to_string(reading.check) + stored + ", not " +
                                  std::to_string(expected));
    };
    switch (control.kind) {
        case ControlKind::Box:
        case ControlKind::DataBar:
            // The byte itself is the expected check state, without reducing it to 0 or 1. A box
            // whose byte is 2 must therefore read as state 2, and a plain checked box is a
            // mismatch.
            return checkShown(value);
        case ControlKind::NonzeroBox:
            // Here the byte 2 expects state 1, which is why these controls cannot be of kind Box.
            return checkShown(value != 0 ? 1 : 0);
        case ControlKind::Radio:
            // The expected state is 1 only for the button whose value is stored: with the byte 2,
            // the button of value 2 must be checked and its three neighbours clear.
            return checkShown(value == control.low ? 1 : 0);
        case ControlKind::Icon:
            // A picture has no state to compare; the radio button of the same value carries the
            // check for that byte.
            return std::nullopt;
        case ControlKind::Pair:
            return checkShown(pairCheck(control.low == 1, value, record[control.secondField]));
        case ControlKind::Length:
        case ControlKind::Tenths: {
            // The text must match exactly, with no padding: the byte 7 expects "7" in a length
            // field, and "07" is a mismatch.
            const std::u16string expected =
                control.kind == ControlKind::Length ? decimal(value) : tenths(value);
            if (reading.text == expected) {
                return std::nullopt;
            }
            return named(control, "\"" + host::text::utf8(reading.text) + "\"" + stored +
                                      ", not \"" + host::text::utf8(expected) + "\"");
        }
        case ControlKind::List:
        case ControlKind::Character: {
            // A byte without an item expects -1, so an empty selection agrees with it and any
            // selected item is a finding. A character list is held to this even while the layout
            // hides it.
            const int expected = listSelection(control, value);
            if (reading.selection != expected) {
                return named(control, "item " + std::to_string(reading.selection) + stored +
                                          ", not " + std::to_string(expected));
            }
            const std::uint8_t layout = record[dataFormat];
            // Only layouts 0 to 7 have an item in the layout list and a defined set of visible
            // lists. For a larger byte the visibility is left unchecked.
            if (control.kind == ControlKind::Character && layout <= 7) {
                // Layout 5 is 4 + 1, so the prefix and suffix 1 lists are shown and suffix 2 is
                // hidden; layout 0 hides all three.
                const bool shown = (layout & control.low) != 0;
                // List and label have to change together: a hidden list with its label still
                // enabled is a finding too.
                if (reading.visible != shown || reading.labelEnabled != shown) {
                    return named(control,
                                 std::string(reading.visible ? "shown" : "hidden") +
                                     (reading.labelEnabled ? ", label enabled" : ", label greyed") +
                                     " for the layout " + std::to_string(layout));
                }
            }
            return std::nullopt;
        }
    }
    // Each kind returns from its own case, so only a value outside the enumeration gets here.
    return std::nullopt;
}

}  // namespace chaos
