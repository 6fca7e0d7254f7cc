#pragma once
// Finding one resource in a module's table. Names compare as the platform compares them
// (ordinals exactly, strings without regard to ASCII case).
#include <cstdint>
#include <string_view>

#include "platform/resources.h"

namespace sim::machines {

class ResourceLookup {
public:
    static const platform::DialogTemplate* dialog(const platform::ResourceTable& table,
                                                  const platform::NameOrId& id);
    // Null when the table has no string of that id (an empty string is the same as none).
    static const platform::StringEntry* string(const platform::ResourceTable& table,
                                               std::uint32_t id);
    static const platform::BitmapResource* bitmap(const platform::ResourceTable& table,
                                                  const platform::NameOrId& id);
    static const platform::IconResource* icon(const platform::ResourceTable& table,
                                              const platform::NameOrId& id);
    static const platform::CustomResource* custom(const platform::ResourceTable& table,
                                                  const platform::NameOrId& id,
                                                  const platform::NameOrId& type);
    // Whether the table has any resource of `type` (for the platform's two "not found" codes).
    static bool hasType(const platform::ResourceTable& table, const platform::NameOrId& type);
};

}  // namespace sim::machines
