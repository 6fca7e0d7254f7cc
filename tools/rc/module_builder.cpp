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

bool isType(const ResEntry& entry, std::uint16_t type) {
    return entry.type.isOrdinal && entry.type.ordinal == type;
}

}  // namespace

bool ModuleBuilder::build(std::span<const ResEntry> entries, ResModule& module,
                          std::string& error) {
    module = ResModule{};
    std::set<std::pair<ResName, ResName>> seen;
    std::map<std::uint16_t, const ResEntry*> iconImages;
    for (const ResEntry& entry : entries) {
        if (!seen.emplace(entry.type, entry.name).second) {
            error = atOffset(entry.offset, "resource type " + describe(entry.type) + " name " +
                                               describe(entry.name) + " is defined twice");
            return false;
        }
        if (isType(entry, kIcon)) {
            if (!entry.name.isOrdinal) {
                error = inResource(entry, "icon image", "an icon image is numbered");
                return false;
            }
            iconImages.emplace(entry.name.ordinal, &entry);
        }
    }
    for (const ResEntry& entry : entries) {
        if (isType(entry, kDialog)) {
            DecodedDialog dialog;
            if (!DialogDecoder::decode(entry, dialog, error)) {
                return false;
            }
            module.dialogs.push_back(std::move(dialog));
        } else if (isType(entry, kString)) {
            if (!StringTableDecoder::decode(entry, module.strings, error)) {
                return false;
            }
        } else if (isType(entry, kBitmap)) {
            DecodedBitmap bitmap;
            if (!BitmapDecoder::decode(entry, bitmap, error)) {
                return false;
            }
            module.bitmaps.push_back(std::move(bitmap));
        } else if (isType(entry, kGroupIcon)) {
            DecodedIcon icon;
            if (!IconGroupDecoder::decode(entry, iconImages, icon, error)) {
                return false;
            }
            module.icons.push_back(std::move(icon));
        } else if (!isType(entry, kIcon)) {
            module.customs.push_back(DecodedCustom{entry.type, entry.name, entry.data});
        }
    }
    return true;
}

bool ModuleBuilder::fromBytes(std::span<const std::uint8_t> bytes, ResModule& module,
                              std::string& error) {
    std::vector<ResEntry> entries;
    return ResReader::read(bytes, entries, error) && build(entries, module, error);
}

}  // namespace tools::rc
