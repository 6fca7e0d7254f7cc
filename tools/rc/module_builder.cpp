/*
 * Sorts resource entries by type and hands them to the matching decoders, gathering the results in
 * one module. It goes through the entries twice: first to refuse duplicates and index the icon
 * images, then to decode, because an icon group may come before the images it names. The first
 * failure ends the build, so a caller gets a whole module or a reason.
 */
#include "tools/rc/module_builder.h"

#include <map>
#include <set>
#include <utility>

#include "tools/rc/bitmap_decoder.h"
#include "tools/rc/dialog_decoder.h"
#include "tools/rc/icon_group_decoder.h"
#include "tools/rc/res_error.h"
#include "tools/rc/res_reader.h"
#include "tools/rc/string_table_decoder.h"

namespace tools::rc {
namespace {

constexpr std::uint16_t kBitmap = 2;
constexpr std::uint16_t kIcon = 3;
constexpr std::uint16_t kDialog = 5;
constexpr std::uint16_t kString = 6;
constexpr std::uint16_t kGroupIcon = 14;

// A type given as a string does not match any number, so such an entry ends up among the customs.
bool isType(const ResEntry& entry, std::uint16_t type) {
    return entry.type.isOrdinal && entry.type.ordinal == type;
}

}  // namespace

host::Result<ResModule> ModuleBuilder::build(std::span<const ResEntry> entries) {
    ResModule module;
    // Type and name together form the key, so a dialog 101 and a bitmap 101 can both be present.
    std::set<std::pair<ResName, ResName>> seen;
    std::map<std::uint16_t, const ResEntry*> iconImages;
    for (const ResEntry& entry : entries) {
        if (!seen.emplace(entry.type, entry.name).second) {
            return atOffset(entry.offset, "resource type " + describe(entry.type) + " name " +
                                              describe(entry.name) + " is defined twice");
        }
        if (isType(entry, kIcon)) {
            if (!entry.name.isOrdinal) {
                return inResource(entry, "icon image", "an icon image is numbered");
            }
            // The map points into `entries`, which must stay in place until the second pass is
            // done.
            iconImages.emplace(entry.name.ordinal, &entry);
        }
    }
    for (const ResEntry& entry : entries) {
        if (isType(entry, kDialog)) {
            auto dialog = DialogDecoder::decode(entry);
            if (!dialog) {
                return dialog.failure();
            }
            module.dialogs.push_back(std::move(*dialog));
        } else if (isType(entry, kString)) {
            // Each string entry is decoded against the module's one string collection, so there is
            // no separate result to append.
            if (auto strings = StringTableDecoder::decode(entry, module.strings); !strings) {
                return strings.failure();
            }
        } else if (isType(entry, kBitmap)) {
            auto bitmap = BitmapDecoder::decode(entry);
            if (!bitmap) {
                return bitmap.failure();
            }
            module.bitmaps.push_back(std::move(*bitmap));
        } else if (isType(entry, kGroupIcon)) {
            auto icon = IconGroupDecoder::decode(entry, iconImages);
            if (!icon) {
                return icon.failure();
            }
            module.icons.push_back(std::move(*icon));
        } else if (!isType(entry, kIcon)) {
            // Icon images are left out here, as their data reaches the module through the groups.
            // Other types without a decoder are kept as raw data.
            module.customs.push_back(DecodedCustom{entry.type, entry.name, entry.data});
        }
    }
    return module;
}

host::Result<ResModule> ModuleBuilder::fromBytes(std::span<const std::uint8_t> bytes) {
    auto entries = ResReader::read(bytes);
    if (!entries) {
        return entries.failure();
    }
    return build(*entries);
}

}  // namespace tools::rc
