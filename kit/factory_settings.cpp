#include "kit/factory_settings.h"

namespace kit {

namespace {

using namespace codewick::settings;

struct FactoryValue {
    Field field;
    std::uint8_t value;
};

// The bytes that are not 0. The common symbologies are on; lengths of 0 let the engine take any
// length; "<Data><Suffix1>" with a carriage return types every barcode followed by Enter.
constexpr FactoryValue kFactoryValues[] = {
    // Symbologies.
    {code39, 1},
    {upcA, 1},
    {upcE, 1},
    {ean13, 1},
    {ean8, 1},
    {interleaved2of5, 1},
    {codabar, 1},
    {code128, 1},
    {code93, 1},
    {gs1128, 1},
    {pdf417, 1},
    {gs1DataBar1, 1},
    {gs1DataBar2, 1},
    {gs1DataBar3, 1},
    {dataMatrix, 1},
    {qrCode, 1},
    // UPC check digits and system digits transmitted.
    {upcACheckDigit, 1},
    {upcECheckDigit, 1},
    {upcE1CheckDigit, 1},
    {upcAPreamble, 1},
    {upcEPreamble, 1},
    {upcE1Preamble, 1},
    // Reading.
    {consecutiveReadLevel, 1},
    {upcEanSupplementRedundancy, 10},
    {scanTime, 30},
    {decodingIllumination, 1},
    {aimingPattern, 2},
    {illuminationBrightness, 10},
    // The data format: the data, then suffix 1, a carriage return (suffix 2, unused, a line
    // feed; no prefix).
    {dataFormat, 1},
    {suffix1, 0x0D},
    {suffix2, 0x0A},
    // The wedge: the left side key scans, both beeps and pictures on, Scan trigger mode.
    {scanButton, 0},
    {beepOnGoodRead, 1},
    {beepOnNoRead, 1},
    {visualOnGoodRead, 1},
    {visualOnNoRead, 1},
    {triggerMode, 0},
};

constexpr FactorySettings buildRecord() {
    FactorySettings record{};
    for (const FactoryValue& entry : kFactoryValues) {
        record[entry.field] = entry.value;
    }
    return record;
}

// Every byte, those left 0 included, within the range its page keeps.
constexpr bool withinRanges(const FactorySettings& record) {
    for (const FieldInfo& info : kFields) {
        if (record[info.field] < info.low || record[info.field] > info.high) {
            return false;
        }
    }
    return true;
}

constexpr FactorySettings kFactoryRecord = buildRecord();
static_assert(withinRanges(kFactoryRecord));

}  // namespace

FactorySettings factorySettingsRecord() {
    return kFactoryRecord;
}

}  // namespace kit
