/*
 * Walks a .res file entry by entry, checking each size before it is used. readEntry decodes one
 * entry and works out where the next begins; read calls it first for the empty entry that marks
 * the format, then until the bytes run out. The first failure ends the walk, and no partial list
 * is returned.
 */
#include "tools/rc/res_reader.h"

#include "tools/rc/byte_reader.h"
#include "tools/rc/res_error.h"

namespace tools::rc {
namespace {

// Header size, data size, two ordinal names and the 16 bytes of fields that follow them.
constexpr std::uint32_t kSmallestHeader = 32;

}  // namespace

host::Result<ResReader::ReadEntry> ResReader::readEntry(std::span<const std::uint8_t> bytes,
                                                        std::size_t offset) {
    ReadEntry read;
    ResEntry& entry = read.entry;
    ByteReader sizes(bytes.subspan(offset));
    std::uint32_t dataSize = 0;
    std::uint32_t headerSize = 0;
    if (!sizes.u32(dataSize) || !sizes.u32(headerSize)) {
        return atOffset(offset, "the resource header is cut short");
    }
    if (headerSize < kSmallestHeader || headerSize % 4 != 0) {
        return atOffset(offset, "header size " + std::to_string(headerSize) + " is not valid");
    }
    // Summed in 64 bits, since two 32-bit sizes near their maximum would wrap and pass the check
    // below.
    const std::uint64_t end = std::uint64_t{offset} + headerSize + dataSize;
    if (headerSize > bytes.size() - offset || end > bytes.size()) {
        return atOffset(offset, "the resource runs past the end of the file (" +
                                    std::to_string(dataSize) + " data bytes)");
    }
    // The header's own reader stops at the header's end, so an unterminated name cannot run on
    // into the data. It starts after the two sizes, 8 bytes in, which keeps the alignment to 4.
    ByteReader header(bytes.subspan(offset + 8, headerSize - 8));
    if (!header.headerName(entry.type) || !header.headerName(entry.name)) {
        return atOffset(offset, "the resource type or name runs past its header");
    }
    std::uint32_t languageAndFlags = 0;
    if (!header.align(4) || !header.u32(entry.dataVersion) || !header.u32(languageAndFlags) ||
        !header.u32(entry.version) || !header.u32(entry.characteristics)) {
        return atOffset(offset, "the resource header is too short for its fields");
    }
    // One little-endian word holds both: 0x04091030 gives flags 0x1030 and language 0x0409.
    entry.memoryFlags = static_cast<std::uint16_t>(languageAndFlags & 0xFFFF);
    entry.language = static_cast<std::uint16_t>(languageAndFlags >> 16);
    const std::size_t dataStart = offset + headerSize;
    entry.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(dataStart),
                      bytes.begin() + static_cast<std::ptrdiff_t>(dataStart + dataSize));
    entry.offset = offset;
    // The next entry starts at the next multiple of 4; the last may omit its padding.
    read.next = static_cast<std::size_t>((end + 3) / 4 * 4);
    // With 45 bytes in the file and end at 45, rounding gives 48; the clamp to 45 lets the loop in
    // read stop exactly at the end.
    if (read.next > bytes.size()) {
        read.next = bytes.size();
    }
    return read;
}

host::Result<std::vector<ResEntry>> ResReader::read(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return host::fail("the file is empty");
    }
    auto first = readEntry(bytes, 0);
    if (!first) {
        return first.failure();
    }
    const ResEntry& empty = first->entry;
    const bool emptyFirst = empty.data.empty() && empty.type == ResName::fromOrdinal(0) &&
                            empty.name == ResName::fromOrdinal(0);
    if (!emptyFirst) {
        return host::fail("not a 32-bit .res file: the empty first entry is missing");
    }
    std::vector<ResEntry> entries;
    std::size_t offset = first->next;
    // Each entry moves the offset on by at least its 32-byte header, so the loop ends.
    while (offset < bytes.size()) {
        auto read = readEntry(bytes, offset);
        if (!read) {
            return read.failure();
        }
        entries.push_back(std::move(read->entry));
        offset = read->next;
    }
    return entries;
}

}  // namespace tools::rc
