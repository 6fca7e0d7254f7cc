#include "tools/rc/res_reader.h"

#include "tools/rc/byte_reader.h"
#include "tools/rc/res_error.h"

namespace tools::rc {
namespace {

// Header size, data size, two ordinal names and the 16 bytes of fields that follow them.
constexpr std::uint32_t kSmallestHeader = 32;

}  // namespace

bool ResReader::readEntry(std::span<const std::uint8_t> bytes, std::size_t offset, ResEntry& entry,
                          std::size_t& next, std::string& error) {
    ByteReader sizes(bytes.subspan(offset));
    std::uint32_t dataSize = 0;
    std::uint32_t headerSize = 0;
    if (!sizes.u32(dataSize) || !sizes.u32(headerSize)) {
        error = atOffset(offset, "the resource header is cut short");
        return false;
    }
    if (headerSize < kSmallestHeader || headerSize % 4 != 0) {
        error = atOffset(offset, "header size " + std::to_string(headerSize) + " is not valid");
        return false;
    }
    const std::uint64_t end = std::uint64_t{offset} + headerSize + dataSize;
    if (headerSize > bytes.size() - offset || end > bytes.size()) {
        error = atOffset(offset, "the resource runs past the end of the file (" +
                                     std::to_string(dataSize) + " data bytes)");
        return false;
    }
    ByteReader header(bytes.subspan(offset + 8, headerSize - 8));
    if (!header.headerName(entry.type) || !header.headerName(entry.name)) {
        error = atOffset(offset, "the resource type or name runs past its header");
        return false;
    }
    std::uint32_t languageAndFlags = 0;
    if (!header.align(4) || !header.u32(entry.dataVersion) || !header.u32(languageAndFlags) ||
        !header.u32(entry.version) || !header.u32(entry.characteristics)) {
        error = atOffset(offset, "the resource header is too short for its fields");
        return false;
    }
    entry.memoryFlags = static_cast<std::uint16_t>(languageAndFlags & 0xFFFF);
    entry.language = static_cast<std::uint16_t>(languageAndFlags >> 16);
    const std::size_t dataStart = offset + headerSize;
    entry.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(dataStart),
                      bytes.begin() + static_cast<std::ptrdiff_t>(dataStart + dataSize));
    entry.offset = offset;
    // The next entry starts at the next multiple of 4; the last may omit its padding.
    next = static_cast<std::size_t>((end + 3) / 4 * 4);
    if (next > bytes.size()) {
        next = bytes.size();
    }
    return true;
}

bool ResReader::read(std::span<const std::uint8_t> bytes, std::vector<ResEntry>& entries,
                     std::string& error) {
    entries.clear();
    ResEntry first;
    std::size_t offset = 0;
    if (bytes.empty()) {
        error = "the file is empty";
        return false;
    }
    if (!readEntry(bytes, 0, first, offset, error)) {
        return false;
    }
    const bool emptyFirst = first.data.empty() && first.type == ResName::fromOrdinal(0) &&
                            first.name == ResName::fromOrdinal(0);
    if (!emptyFirst) {
        error = "not a 32-bit .res file: the empty first entry is missing";
        return false;
    }
    while (offset < bytes.size()) {
        ResEntry entry;
        if (!readEntry(bytes, offset, entry, offset, error)) {
            entries.clear();
            return false;
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

}  // namespace tools::rc
