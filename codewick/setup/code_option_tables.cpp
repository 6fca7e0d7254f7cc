/*
 * Holds the constant tables that tie the controls of each code options page to fields of the
 * settings record, and picks the set for a page kind. Each set groups spans of boxes, lists and
 * lengths, which BoundControls walks to fill, show and change the controls. The order of a list's
 * items is data, since the index is the stored value: moving an item changes what existing records
 * mean.
 */
#include "codewick/setup/code_option_tables.h"

#include "codewick/resources/resource.h"

namespace codewick::setup {

namespace {

using namespace settings;

// --- Code39 ---
constexpr BoundBox kCode39Boxes[] = {
    {IDC_CODE39_CODE32_PREFIX, code32Prefix},
    {IDC_CODE39_TO_CODE32, code39ToCode32},
    {IDC_CODE39_TRANSMIT_CHECK, code39TransmitCheckDigit},
    {IDC_CODE39_VERIFY_CHECK, code39CheckDigitVerification},
    {IDC_CODE39_FULL_ASCII, code39FullAscii},
};
// The id after each length field belongs to its arrows, so two length fields must not have
// neighbouring ids.
constexpr BoundLength kCode39Lengths[] = {
    {IDC_CODE39_LENGTH1, code39Length1},
    {IDC_CODE39_LENGTH2, code39Length2},
};

// --- Code128/Code93/Discrete ---
constexpr BoundLength kCode128Lengths[] = {
    {IDC_CODE128_LENGTH1, code128Length1},         {IDC_CODE128_LENGTH2, code128Length2},
    {IDC_CODE93_LENGTH1, code93Length1},           {IDC_CODE93_LENGTH2, code93Length2},
    {IDC_DISCRETE25_LENGTH1, discrete2of5Length1}, {IDC_DISCRETE25_LENGTH2, discrete2of5Length2},
};

// --- UPC/EAN 1 ---
constexpr const char16_t* kSecurityLevels[] = {u"0", u"1", u"2", u"3"};
// Three lists share these items, so a change here reaches all of them. "None" stores 0 and
// "Country/System" stores 2.
constexpr const char16_t* kPreambles[] = {u"None", u"System", u"Country/System"};
// Entry order has no effect on a box's value; it only sets the order in which the boxes are drawn
// and searched.
constexpr BoundBox kUpcEan1Boxes[] = {
    {IDC_UPC_COUPON_CODE, couponCode},        {IDC_EAN8_ZERO_EXTEND, ean8ZeroExtend},
    {IDC_UPCA_CHECK_DIGIT, upcACheckDigit},   {IDC_UPCE_CHECK_DIGIT, upcECheckDigit},
    {IDC_UPCE1_CHECK_DIGIT, upcE1CheckDigit},
};
// Filled item by item, so "None" goes into the three preamble lists first, then "System".
constexpr BoundList kUpcEan1Lists[] = {
    {IDC_UPC_SECURITY_LEVEL, upcEanSecurityLevel, kSecurityLevels},
    {IDC_UPCA_PREAMBLE, upcAPreamble, kPreambles},
    {IDC_UPCE_PREAMBLE, upcEPreamble, kPreambles},
    {IDC_UPCE1_PREAMBLE, upcE1Preamble, kPreambles},
};

// --- UPC/EAN 2 (the redundancy list shows value - 2 and is the page's exception) ---
constexpr const char16_t* kSupplementModes[] = {
    u"Ignore Supplementals",
    u"Decode UPC/EAN/JAN Only w/ Supps",
    u"Autodiscriminate UPC/EAN/JAN Supps",
    u"Enable Smart Supplemental Mode",
    u"Enable 378/379 Supplemental Mode",
    u"Enable 978/979 Supplemental Mode",
    u"Enable 414/419/434/439 Supp Mode",
    u"Enable 977 Supplemental Mode",
    u"Enable 491 Supplemental Mode",
};
// The two conversions are independent: changing one box leaves the other field alone.
constexpr BoundBox kUpcEan2Boxes[] = {
    {IDC_UPCE_TO_UPCA, upcEToUpcA},
    {IDC_UPCE1_TO_UPCA, upcE1ToUpcA},
};
// The nine modes store 0 to 8, so "Enable 491 Supplemental Mode" is 8. A new mode belongs at the
// end, or the later ones shift.
constexpr BoundList kUpcEan2Lists[] = {
    {IDC_UPC_SUPPLEMENTS, upcEanSupplements, kSupplementModes},
};

// --- Interleaved/GS1 DataBar (the check digit and EAN-13 boxes are coupled: the exception) ---
constexpr const char16_t* kInterleavedVerification[] = {u"Disable", u"USS", u"OPCC"};
// A bound box changes just its own field, which is why the coupled boxes are kept out of this
// table.
constexpr BoundBox kInterleavedBoxes[] = {
    {IDC_GS1_DATABAR_TO_UPC_EAN, gs1DataBarToUpcEan},
};
// "Disable" stores 0, "USS" 1 and "OPCC" 2.
constexpr BoundList kInterleavedLists[] = {
    {IDC_I25_VERIFY_CHECK, interleaved2of5CheckDigitVerification, kInterleavedVerification},
};
constexpr BoundLength kInterleavedLengths[] = {
    {IDC_I25_LENGTH1, interleaved2of5Length1},
    {IDC_I25_LENGTH2, interleaved2of5Length2},
};

// --- MSI Plessey ---
// Item "1" (one check digit) stores 0, item "2" stores 1.
constexpr const char16_t* kMsiCheckDigits[] = {u"1", u"2"};
// "MOD10_MOD11" stores 0 and "MOD10_MOD10" stores 1.
constexpr const char16_t* kMsiAlgorithms[] = {u"MOD10_MOD11", u"MOD10_MOD10"};
constexpr BoundBox kMsiBoxes[] = {
    {IDC_MSI_TRANSMIT_CHECK, msiTransmitCheckDigit},
};
// Both lists have two items, so they are filled in turn: "1", "MOD10_MOD11", "2", "MOD10_MOD10".
constexpr BoundList kMsiLists[] = {
    {IDC_MSI_CHECK_DIGITS, msiCheckDigits, kMsiCheckDigits},
    {IDC_MSI_ALGORITHM, msiCheckDigitAlgorithm, kMsiAlgorithms},
};
constexpr BoundLength kMsiLengths[] = {
    {IDC_MSI_LENGTH1, msiLength1},
    {IDC_MSI_LENGTH2, msiLength2},
};

// --- Codabar/Code11 ---
constexpr const char16_t* kCode11Verification[] = {u"Disable", u"One Check Digit",
                                                   u"Two Check Digits"};
// Codabar and Code 11 share this page, so its tables mix fields of both.
constexpr BoundBox kCodabarBoxes[] = {
    {IDC_CODABAR_CLSI, codabarClsiEditing},
    {IDC_CODABAR_NOTIS, codabarNotisEditing},
    {IDC_CODE11_TRANSMIT_CHECK, code11TransmitCheckDigits},
};
// Choices give 0 to 2. A record byte of 3 would show an empty selection and stay as it is until an
// item is chosen.
constexpr BoundList kCodabarLists[] = {
    {IDC_CODE11_VERIFY_CHECK, code11CheckDigitVerification, kCode11Verification},
};
// The limits of each length come from its own row in the field table, so the two symbologies may
// differ in range.
constexpr BoundLength kCodabarLengths[] = {
    {IDC_CODABAR_LENGTH1, codabarLength1},
    {IDC_CODABAR_LENGTH2, codabarLength2},
    {IDC_CODE11_LENGTH1, code11Length1},
    {IDC_CODE11_LENGTH2, code11Length2},
};

// --- Matrix 2 of 5 ---
constexpr BoundBox kMatrix25Boxes[] = {
    {IDC_M25_REDUNDANCY, matrix2of5Redundancy},
    {IDC_M25_CHECK_DIGIT, matrix2of5CheckDigit},
    {IDC_M25_TRANSMIT_CHECK, matrix2of5TransmitCheckDigit},
};
constexpr BoundLength kMatrix25Lengths[] = {
    {IDC_M25_LENGTH1, matrix2of5Length1},
    {IDC_M25_LENGTH2, matrix2of5Length2},
};

// The members are boxes, lists and lengths, in that order. An empty pair of braces gives an empty
// span, which the loops simply pass over.
constexpr ControlBindings kCode39{kCode39Boxes, {}, kCode39Lengths};
// With neither boxes nor lists, the bound controls accept no command on this page; it changes
// settings only through arrows.
constexpr ControlBindings kCode128{{}, {}, kCode128Lengths};
constexpr ControlBindings kUpcEan1{kUpcEan1Boxes, kUpcEan1Lists, {}};
// Having no lengths, this page's bound controls accept no arrow notification.
constexpr ControlBindings kUpcEan2{kUpcEan2Boxes, kUpcEan2Lists, {}};
constexpr ControlBindings kInterleaved{kInterleavedBoxes, kInterleavedLists, kInterleavedLengths};
constexpr ControlBindings kMsi{kMsiBoxes, kMsiLists, kMsiLengths};
constexpr ControlBindings kCodabar{kCodabarBoxes, kCodabarLists, kCodabarLengths};
constexpr ControlBindings kMatrix25{kMatrix25Boxes, {}, kMatrix25Lengths};
constexpr ControlBindings kNone{};

}  // namespace

// The reference stays valid for the whole run. BoundControls copies the set but not the arrays its
// spans point to, so those must remain static constants.
const ControlBindings& codeOptionBindings(PageKind kind) {
    switch (kind) {
        case PageKind::Code39:
            return kCode39;
        case PageKind::Code128:
            return kCode128;
        case PageKind::UpcEan1:
            return kUpcEan1;
        case PageKind::UpcEan2:
            return kUpcEan2;
        case PageKind::Interleaved:
            return kInterleaved;
        case PageKind::Msi:
            return kMsi;
        case PageKind::Codabar:
            return kCodabar;
        case PageKind::Matrix25:
            return kMatrix25;
        // Any other kind gets the empty set, so a page built from it has no bound controls.
        default:
            return kNone;
    }
}

}  // namespace codewick::setup
