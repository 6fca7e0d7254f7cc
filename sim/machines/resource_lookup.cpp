/*
 * Searches one module's resource table and returns pointers into it, or null when nothing matches.
 * Strings are found by binary search and so must be sorted by id; the other kinds are scanned from
 * the front and may be in any order. `hasType` supports the callers that must tell a missing
 * resource from a missing type.
 */
#include "sim/machines/resource_lookup.h"

#include <algorithm>

namespace sim::machines {
namespace {

// If two entries have the same id, the first one wins. The result points into the list and lives
// as long as the table's data.
template <typename T>
const T* byId(std::span<const T> list, const platform::NameOrId& id) {
    for (const T& entry : list) {
        if (platform::sameName(entry.id, id)) {
            return &entry;
        }
    }
    return nullptr;
}

// A type given by name never matches here, so it is looked for only among the custom resources.
bool isType(const platform::NameOrId& type, std::uint16_t number) {
    return type.isOrdinal && type.ordinal == number;
}

}  // namespace

const platform::DialogTemplate* ResourceLookup::dialog(const platform::ResourceTable& table,
                                                       const platform::NameOrId& id) {
    return byId(table.dialogs, id);
}

const platform::StringEntry* ResourceLookup::string(const platform::ResourceTable& table,
                                                    std::uint32_t id) {
    // A larger id counts as absent and is not cut to 16 bits: 0x10005 does not find string 5.
    if (id > 0xFFFF) {
        return nullptr;
    }
    // Finds the first entry whose id is not below `id`. With ids 3, 7 and 9, a search for 5 stops
    // at 7, which the comparison after it turns into null.
    auto found = std::lower_bound(
        table.strings.begin(), table.strings.end(), id,
        [](const platform::StringEntry& entry, std::uint32_t key) { return entry.id < key; });
    return found != table.strings.end() && found->id == id ? &*found : nullptr;
}

const platform::BitmapResource* ResourceLookup::bitmap(const platform::ResourceTable& table,
                                                       const platform::NameOrId& id) {
    return byId(table.bitmaps, id);
}

const platform::IconResource* ResourceLookup::icon(const platform::ResourceTable& table,
                                                   const platform::NameOrId& id) {
    return byId(table.icons, id);
}

const platform::CustomResource* ResourceLookup::custom(const platform::ResourceTable& table,
                                                       const platform::NameOrId& id,
                                                       const platform::NameOrId& type) {
    // Both parts must match, since the same id may appear under several types.
    for (const platform::CustomResource& entry : table.customs) {
        if (platform::sameName(entry.type, type) && platform::sameName(entry.id, id)) {
            return &entry;
        }
    }
    return nullptr;
}

// For the four built-in types only their own list counts; entries in `customs` are consulted for
// other types alone.
bool ResourceLookup::hasType(const platform::ResourceTable& table, const platform::NameOrId& type) {
    if (isType(type, platform::kResourceTypeDialog)) {
        return !table.dialogs.empty();
    }
    if (isType(type, platform::kResourceTypeString)) {
        return !table.strings.empty();
    }
    if (isType(type, platform::kResourceTypeBitmap)) {
        return !table.bitmaps.empty();
    }
    if (isType(type, platform::kResourceTypeGroupIcon)) {
        return !table.icons.empty();
    }
    return std::any_of(table.customs.begin(), table.customs.end(),
                       [&](const auto& entry) { return platform::sameName(entry.type, type); });
}

}  // namespace sim::machines
