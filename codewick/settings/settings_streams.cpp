/*
 * Turns the settings record into the byte streams that carry a full apply to the engine. Five
 * constant tables decide which field goes into which stream and in what order. streamFields hands
 * out one table, and fillStream walks it, looks up each field's parameter number and packs the
 * entries one after another into the caller's buffer. Nothing is kept between calls, so the
 * streams can be filled in any order.
 */
#include "codewick/settings/settings_streams.h"

#include "codewick/engine/param_packets.h"

namespace codewick::settings {

namespace {

// A field missing from all five tables is never put into a stream, and one listed twice is encoded
// twice. The longest tables have 24 entries, so even at three bytes an entry they take 72 of the
// buffer's 128 bytes.
constexpr Field kStream1[] = {
    scanTime,        consecutiveReadLevel, upcA,           upcE,
    upcE1,           ean8,                 ean13,          booklandEan,
    code39,          triopticCode39,       code39ToCode32, code32Prefix,
    code39Length1,   code39Length2,        code39CheckDigitVerification,
    code39TransmitCheckDigit,              code39FullAscii, code93,
    code93Length1,   code93Length2,        interleaved2of5, interleaved2of5Length1,
    interleaved2of5Length2,
};

constexpr Field kStream2[] = {
    interleaved2of5CheckDigitVerification, interleaved2of5TransmitCheckDigit,
    interleaved2of5ToEan13,                upcEanSupplements,
    upcEanSupplementRedundancy,            upcACheckDigit,
    upcECheckDigit,                        upcE1CheckDigit,
    upcAPreamble,                          upcEPreamble,
    upcE1Preamble,                         upcEToUpcA,
    upcE1ToUpcA,                           ean8ZeroExtend,
    upcEanSecurityLevel,                   couponCode,
    code128,                               gs1128,
    isbt128,                               discrete2of5,
    discrete2of5Length1,                   discrete2of5Length2,
    codabar,
};

constexpr Field kStream3[] = {
    codabarLength1, codabarLength2, codabarClsiEditing,     codabarNotisEditing,
    msiPlessey,     msiLength1,     msiLength2,             msiCheckDigits,
    msiTransmitCheckDigit,          msiCheckDigitAlgorithm, gs1DataBar1,
    gs1DataBar2,    gs1DataBar3,    prefix,                 suffix1,
    suffix2,        dataFormat,     code11,                 pdf417,
    code11Length1,  code11Length2,  code11TransmitCheckDigits,
    code11CheckDigitVerification,   usPostnet,
};

// The fields named fileOnly are encoded like any other entry.
constexpr Field kStream4[] = {
    usPlanet,       ukPostal,       usPostalTransmitCheckDigit, ukPostalTransmitCheckDigit,
    fileOnlyParam92, code128Length1, code128Length2,            fileOnlyParamDF,
    microPdf417,    australianPostal, dataMatrix,               qrCode,
    maxicode,       decodingIllumination, aimingPattern,        netherlandsKix,
    compositeCcC,   compositeCcAB,  compositeUpcMode,           tlc39,
    gs1DataBarToUpcEan, pickListMode, fileOnlyParamF098,        microQr,
};

constexpr Field kStream5[] = {
    aztec,          fileOnlyParamF140, fileOnlyParamF141, fileOnlyParamF142,
    inverse1D,      qrCodeInverse,     dataMatrixInverse, aztecInverse,
    usps4cb,        fileOnlyParamF169, matrix2of5,        matrix2of5Length1,
    matrix2of5Length2, matrix2of5Redundancy, matrix2of5CheckDigit, matrix2of5TransmitCheckDigit,
    fileOnlyParamF189, illuminationBrightness,
};

// The position here is the stream number. A table left out would still compile and leave an empty
// span at the end.
constexpr std::span<const Field> kStreams[kStreamCount] = {kStream1, kStream2, kStream3,
                                                           kStream4, kStream5};

}  // namespace

// A number of 5 or more gives an empty span, for which fillStream returns 0 and leaves the buffer
// all zero.
std::span<const Field> streamFields(std::size_t stream) {
    return stream < kStreamCount ? kStreams[stream] : std::span<const Field>{};
}

std::size_t fillStream(std::size_t stream, const SettingsRecord& record, StreamBuffer& buffer) {
    // Clearing first keeps bytes of an earlier, longer stream from remaining behind the last
    // entry.
    buffer.fill(0);
    std::size_t used = 0;
    for (Field field : streamFields(stream)) {
        std::uint8_t value = record[field];
        // Only the local copy changes: with both bytes at 1, Trioptic goes out as 0 while the
        // record still holds 1.
        if (field == triopticCode39 && record[code39] == 1) {
            value = 0;
        }
        // Each entry starts where the one before it ended, so the sum of the lengths is also the
        // next offset.
        used += engine::encodeStreamEntry(fieldInfo(field).parameter, value,
                                          std::span(buffer).subspan(used));
    }
    return used;
}

}  // namespace codewick::settings
