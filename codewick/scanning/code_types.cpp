/*
 * Keeps the code types in one constant table sorted by code and answers look-ups from it by binary
 * search. The order is a precondition of that search, so a compile-time check guards it and a
 * misplaced row stops the build. codeTypeTable() hands out a view of the same static rows, which
 * stays valid for the whole run.
 */
#include "codewick/scanning/code_types.h"

#include <algorithm>
#include <array>

namespace codewick::scanning {

namespace {

// The size is fixed by kCodeTypeCount, so a row added without raising it does not compile. Raising
// it without adding a row leaves a zero-filled entry at the end, whose code 0 comes after 0x9A and
// fails the order check.
constexpr std::array<CodeTypeName, kCodeTypeCount> kCodeTypes = {{
    {0x01, u"Code 39"},
    {0x02, u"Codabar"},
    {0x03, u"Code 128"},
    {0x04, u"Discrete 2 of 5"},
    {0x05, u"IATA"},
    {0x06, u"Interleaved 2 of 5"},
    {0x07, u"Code 93"},
    {0x08, u"UPC-A"},
    {0x09, u"UPC-E"},
    {0x0A, u"EAN-8"},
    {0x0B, u"EAN-13"},
    {0x0C, u"Code 11"},
    {0x0E, u"MSI"},
    {0x0F, u"GS1-128"},
    {0x10, u"UPC-E1"},
    {0x11, u"PDF417"},
    {0x13, u"Code 39 Full ASCII"},
    {0x15, u"Trioptic Code 39"},
    {0x16, u"Bookland"},
    {0x17, u"Coupon Code"},
    {0x19, u"ISBT 128"},
    {0x1A, u"MicroPDF"},
    {0x1B, u"Data Matrix"},
    {0x1C, u"QR Code"},
    {0x1E, u"US Postnet"},
    {0x1F, u"US Planet"},
    {0x20, u"Code 32"},
    {0x21, u"ISBT Concatenated"},
    {0x22, u"Japan Postal"},
    {0x23, u"Australian Postal"},
    {0x24, u"Netherlands KIX Code"},
    {0x25, u"Maxicode"},
    {0x26, u"Canadian Postbar"},
    {0x27, u"UK Postal"},
    {0x28, u"Macro PDF417"},
    {0x2C, u"Micro QR"},
    {0x2D, u"Aztec"},
    {0x30, u"GS1 DataBar-14"},
    {0x31, u"GS1 DataBar Limited"},
    {0x32, u"GS1 DataBar Expanded"},
    {0x33, u"Parameter (FNC3)"},
    {0x34, u"USPS 4CB"},
    {0x37, u"Scanlet Webcode"},
    {0x38, u"Cue CAT Code"},
    {0x39, u"Matrix 2 of 5"},
    {0x48, u"UPC-A + 2"},
    {0x49, u"UPC-E + 2"},
    {0x4A, u"EAN-8 + 2"},
    {0x4B, u"EAN-13 + 2"},
    {0x50, u"UPC-E1 + 2"},
    {0x51, u"Composite (CC-A + GS1-128)"},
    {0x52, u"Composite (CC-A + EAN-13)"},
    {0x53, u"Composite (CC-A + EAN-8)"},
    {0x54, u"Composite (CC-A + GS1 DataBar Expanded)"},
    {0x55, u"Composite (CC-A + GS1 DataBar Limited)"},
    {0x56, u"Composite (CC-A + GS1 DataBar-14)"},
    {0x57, u"Composite (CC-A + UPC-A)"},
    {0x58, u"Composite (CC-A + UPC-E)"},
    {0x59, u"Composite (CC-C + GS1-128)"},
    {0x5A, u"TLC-39"},
    {0x61, u"Composite (CC-B + GS1-128)"},
    {0x62, u"Composite (CC-B + EAN-13)"},
    {0x63, u"Composite (CC-B + EAN-8)"},
    {0x64, u"Composite (CC-B + GS1 DataBar Expanded)"},
    {0x65, u"Composite (CC-B + GS1 DataBar Limited)"},
    {0x66, u"Composite (CC-B + GS1 DataBar-14)"},
    {0x67, u"Composite (CC-B + UPC-A)"},
    {0x68, u"Composite (CC-B + UPC-E)"},
    {0x88, u"UPC-A + 5"},
    {0x89, u"UPC-E + 5"},
    {0x8A, u"EAN-8 + 5"},
    {0x8B, u"EAN-13 + 5"},
    {0x90, u"UPC-E1 + 5"},
    {0x99, u"Multipacket Format"},
    {0x9A, u"Macro Micro PDF"},
}};

// Equal neighbours fail as well as descending ones, so a code cannot appear twice with two names.
constexpr bool ascending() {
    for (std::size_t i = 1; i < kCodeTypes.size(); ++i) {
        if (kCodeTypes[i - 1].code >= kCodeTypes[i].code) {
            return false;
        }
    }
    return true;
}
// The look-up searches by halves.
static_assert(ascending());

}  // namespace

std::span<const CodeTypeName> codeTypeTable() {
    return kCodeTypes;
}

// The search yields the first entry whose code is not below the wanted one, which need not be a
// match: 0x0D lands on 0x0E and gives null. Codes above 0x9A land on end(), so that is tested
// before the entry is read.
const char16_t* codeTypeName(std::uint8_t code) {
    const auto it = std::lower_bound(
        kCodeTypes.begin(), kCodeTypes.end(), code,
        [](const CodeTypeName& entry, std::uint8_t wanted) { return entry.code < wanted; });
    return it != kCodeTypes.end() && it->code == code ? it->name : nullptr;
}

}  // namespace codewick::scanning
