/*
 * Looks up a module's resources and turns their raw bytes into records. A lookup takes the lock,
 * searches the deque for its kind, and on a miss finds the bytes, checks them and appends an
 * entry. A record holds views into its own entry's names, palette or lists, so an entry must stay
 * where it was stored; a deque keeps its elements in place when it grows at the end. Failed
 * lookups are not stored and are tried afresh the next time.
 */
#include "win32/backend/resource_cache.h"

#include <cstring>
#include <string>

#include "win32/backend/dialog_template_reader.h"
#include "win32/backend/srw_guard.h"
#include "win32/backend/wide_text.h"

namespace win32 {

namespace {

// Bitmap resources: a 40-byte (or longer) info header, the palette, the rows.
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kUncompressed = 0;

// Copies the bytes out, since a field in resource data need not be aligned for a direct 32-bit
// read. The offset is not checked here: callers must first make sure that four bytes are there.
std::uint32_t readU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

std::uint16_t readU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint16_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

}  // namespace

std::span<const std::uint8_t> resourceBytes(HMODULE module, const wchar_t* name,
                                            const wchar_t* type) {
    // A null module is stopped here because FindResourceW would take it to mean the program's own
    // file and might find a resource of the same name there.
    const HRSRC found = module != nullptr ? FindResourceW(module, name, type) : nullptr;
    if (found == nullptr) {
        if (module == nullptr) {
            SetLastError(ERROR_MOD_NOT_FOUND);
        }
        return {};
    }
    // Nothing has to be released afterwards: the pointer refers to the mapped module and holds for
    // as long as that module stays loaded.
    const HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return {};
    }
    return {static_cast<const std::uint8_t*>(data), SizeofResource(module, found)};
}

ResourceCache::KeptName::KeptName(const platform::NameOrId& name)
    : ordinal(name.ordinal), isOrdinal(name.isOrdinal), text(name.name) {}

// The record of a resource looked up before, null when it is new.
template <class Kept>
const auto* keptRecord(const std::deque<Kept>& kept, HMODULE module, const platform::NameOrId& id) {
    // The handle is compared as well as the name, since two modules can use the same id for
    // different resources.
    for (const Kept& entry : kept) {
        if (entry.module == module && entry.id.matches(id)) {
            return &entry.record;
        }
    }
    // The cast gives this return the same pointer type as the one in the loop, which the deduced
    // return type requires.
    return static_cast<decltype(&kept.front().record)>(nullptr);
}

// For a text name the result points into this object's own string. Take it from the KeptName in
// its final place; a view taken before a move or from a temporary could be left dangling.
platform::NameOrId ResourceCache::KeptName::view() const {
    return isOrdinal ? platform::NameOrId(ordinal) : platform::NameOrId(std::u16string_view(text));
}

bool ResourceCache::KeptName::matches(const platform::NameOrId& name) const {
    return platform::sameName(view(), name);
}

const platform::CustomResource* ResourceCache::custom(HMODULE module, const platform::NameOrId& id,
                                                      const platform::NameOrId& type) {
    // Exclusive even for a lookup that may hit, because a miss appends to the deque. Holding it
    // from search to append also keeps two threads from adding the same resource twice.
    const ExclusiveHold hold(lock_);
    for (const Custom& kept : customs_) {
        if (kept.module == module && kept.id.matches(id) && kept.type.matches(type)) {
            return &kept.record;
        }
    }
    const ResourceName name(id);
    const ResourceName typeName(type);
    const std::span<const std::uint8_t> bytes = resourceBytes(module, name.get(), typeName.get());
    // Tests the pointer and not the size, because an empty span with a valid pointer is still a
    // resource that was found.
    if (bytes.data() == nullptr) {
        return nullptr;
    }
    // Stored first with an empty record, which is then filled from the stored names, so that its
    // views refer to the entry and not to a temporary.
    Custom& kept = customs_.emplace_back(Custom{module, KeptName(type), KeptName(id), {}});
    kept.record = {kept.type.view(), kept.id.view(), bytes};
    return &kept.record;
}

const platform::BitmapResource* ResourceCache::bitmap(HMODULE module,
                                                      const platform::NameOrId& id) {
    const ExclusiveHold hold(lock_);
    if (const auto* kept = keptRecord(bitmaps_, module, id)) {
        return kept;
    }
    const ResourceName name(id);
    const std::span<const std::uint8_t> dib = resourceBytes(module, name.get(), RT_BITMAP);
    if (dib.data() == nullptr) {
        return nullptr;
    }
    // The length test must come first, as the header reads here and below reach up to byte 35.
    if (dib.size() < kInfoHeaderSize || readU32(dib, 0) < kInfoHeaderSize ||
        readU32(dib, 16) != kUncompressed) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    const std::uint32_t headerSize = readU32(dib, 0);
    const auto width = static_cast<std::int32_t>(readU32(dib, 4));
    const auto height = static_cast<std::int32_t>(readU32(dib, 8));
    const std::uint16_t depth = readU16(dib, 14);
    std::uint32_t colours = readU32(dib, 32);
    // A count of 0 stands for a full palette at up to 8 bits a pixel: depth 4 gives 16 colours,
    // depth 8 gives 256. At greater depths it stays 0 and the palette is empty.
    if (colours == 0 && depth <= 8) {
        colours = 1u << depth;
    }
    // Widened before the sign is changed, because the lowest 32-bit value has no positive
    // counterpart in 32 bits.
    const std::int64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // is 4, so a row takes 16 bytes.
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * depth + 31) / 32 * 4;
    const std::uint64_t pixelsAt = headerSize + std::uint64_t{colours} * 4;
    // Decided before anything is stored, so a refused bitmap leaves no entry behind. A negative
    // width makes a meaningless stride above, but is refused here.
    if (width <= 0 || rows == 0 || colours > 256 ||
        pixelsAt + stride * static_cast<std::uint64_t>(rows) > dib.size()) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    Bitmap& kept = bitmaps_.emplace_back(Bitmap{module, KeptName(id), {}, {}});
    kept.palette.resize(colours);
    std::memcpy(kept.palette.data(), dib.data() + headerSize, colours * 4);
    kept.record.id = kept.id.view();
    kept.record.width = width;
    kept.record.height = static_cast<std::int32_t>(rows);
    // The stored height is positive, so this flag alone keeps what the sign said about the order
    // of the rows.
    kept.record.topDown = height < 0;
    kept.record.bitsPerPixel = depth;
    kept.record.stride = static_cast<std::uint32_t>(stride);
    kept.record.palette = kept.palette;
    kept.record.pixels = dib.subspan(pixelsAt, stride * static_cast<std::uint64_t>(rows));
    kept.record.dib = dib;
    return &kept.record;
}

const platform::IconResource* ResourceCache::icon(HMODULE module, const platform::NameOrId& id) {
    // A group: a 6-byte header with the count, then one 14-byte entry an image.
    constexpr std::size_t kGroupHeader = 6;
    constexpr std::size_t kGroupEntry = 14;
    const ExclusiveHold hold(lock_);
    if (const auto* kept = keptRecord(icons_, module, id)) {
        return kept;
    }
    const ResourceName name(id);
    const std::span<const std::uint8_t> group = resourceBytes(module, name.get(), RT_GROUP_ICON);
    if (group.data() == nullptr) {
        return nullptr;
    }
    // A group shorter than its header counts as 0 images and then fails the next test, which asks
    // for at least 6 bytes. Two images need 6 + 2 * 14 = 34.
    const std::size_t count = group.size() >= kGroupHeader ? readU16(group, 4) : 0;
    if (group.size() < kGroupHeader + count * kGroupEntry) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    std::vector<platform::IconImage> images;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kGroupHeader + i * kGroupEntry;
        platform::IconImage image;
        // The size is held in one byte, where 0 stands for 256.
        image.width = group[at] == 0 ? 256 : group[at];
        image.height = group[at + 1] == 0 ? 256 : group[at + 1];
        image.colorCount = group[at + 2];
        image.planes = readU16(group, at + 4);
        image.bitCount = readU16(group, at + 6);
        // An entry ends with the id of a separate RT_ICON resource in the same module, which holds
        // the image itself.
        image.id = readU16(group, at + 12);
        image.data = resourceBytes(module, MAKEINTRESOURCEW(image.id), RT_ICON);
        // One missing image fails the whole icon, with the error resourceBytes set. The list is
        // still local, so the cache is unchanged.
        if (image.data.data() == nullptr) {
            return nullptr;
        }
        images.push_back(image);
    }
    Icon& kept = icons_.emplace_back(Icon{module, KeptName(id), std::move(images), {}});
    kept.record = {kept.id.view(), kept.images};
    return &kept.record;
}

const platform::DialogTemplate* ResourceCache::dialog(HMODULE module,
                                                      const platform::NameOrId& id) {
    const ExclusiveHold hold(lock_);
    if (const auto* kept = keptRecord(dialogs_, module, id)) {
        return kept;
    }
    const ResourceName name(id);
    const std::span<const std::uint8_t> bytes = resourceBytes(module, name.get(), RT_DIALOG);
    if (bytes.data() == nullptr) {
        return nullptr;
    }
    // The reader writes straight into the stored entry, so the entry is added before decoding and
    // taken out again if decoding fails.
    Dialog& stored = dialogs_.emplace_back(Dialog{module, KeptName(id), {}, {}});
    if (!DialogTemplateReader::read(bytes, &stored.record, &stored.items)) {
        dialogs_.pop_back();
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    stored.record.id = stored.id.view();
    return &stored.record;
}

}  // namespace win32
