/*
 * Answers a process's resource queries through one shared path. `lookup` enters the platform call,
 * picks the module's table, runs the search it is given and records why it failed in the calling
 * thread's last error. The public methods differ in the search and the type they pass in, and
 * `loadString` adds the copy into the caller's buffer.
 */
#include "sim/machines/resources_service.h"

#include <algorithm>

#include "platform/results.h"
#include "sim/machines/libraries_service.h"
#include "sim/machines/machine.h"
#include "sim/machines/resource_lookup.h"

namespace sim::machines {

// Null has several meanings: a program without resources, an unknown module, or a library that
// carries none. `lookup` therefore asks for the library image separately.
const platform::ResourceTable* ResourcesService::table(platform::Module module) const {
    if (module == platform::kOwnModule) {
        return own_;
    }
    const LibraryImage* image = libraries_.image(module);
    return image != nullptr ? image->resources : nullptr;
}

// `argument` only goes to the scheduler with the call's name, and `type` only selects the error
// code; the match itself is up to `find`. A successful lookup leaves the last error as it was.
template <typename Find>
auto ResourcesService::lookup(const char* call, platform::Module module, std::uint32_t argument,
                              const platform::NameOrId& type, Find find) {
    const kernel::CallScope scope = machine_.scheduler().enterCall(call, argument);
    kernel::SimThread& self = scope.thread();
    // `decltype` does not run `find`, so a null `own_` does no harm here. The value is a null
    // pointer of the type the search returns.
    decltype(find(*own_)) none{};
    // Must come before the table is fetched, because a null table alone cannot tell a bad module
    // from one without resources.
    if (module != platform::kOwnModule && libraries_.image(module) == nullptr) {
        self.lastError = platform::kErrorInvalidHandle;
        return none;
    }
    const platform::ResourceTable* resources = table(module);
    if (resources == nullptr) {
        self.lastError = platform::kErrorResourceDataNotFound;
        return none;
    }
    auto found = find(*resources);
    if (found == none) {
        // If the table has bitmaps but not number 12, the name is missing; if it has no bitmaps at
        // all, the type is missing.
        self.lastError = ResourceLookup::hasType(*resources, type)
                             ? platform::kErrorResourceNameNotFound
                             : platform::kErrorResourceTypeNotFound;
    }
    return found;
}

// The match uses the whole `id`, whether name or number; its ordinal is passed separately just as
// the call's argument.
const platform::DialogTemplate* ResourcesService::findDialog(platform::Module module,
                                                             platform::NameOrId id) {
    return lookup("findDialog", module, id.ordinal, platform::kResourceTypeDialog,
                  [&](const platform::ResourceTable& t) { return ResourceLookup::dialog(t, id); });
}

int ResourcesService::loadString(platform::Module module, std::uint32_t id, char16_t* buffer,
                                 int bufferSize) {
    // Rejected before `bufferSize - 1` is computed, since a size of 0 would turn into a huge
    // unsigned length. This path does not reach `lookup`, so it enters the platform call itself.
    if (buffer == nullptr || bufferSize <= 0) {
        const kernel::CallScope scope = machine_.scheduler().enterCall("loadString", id);
        scope.thread().lastError = platform::kErrorInvalidParameter;
        return 0;
    }
    const platform::StringEntry* entry =
        lookup("loadString", module, id, platform::kResourceTypeString,
               [&](const platform::ResourceTable& t) { return ResourceLookup::string(t, id); });
    // With a buffer of 5, "Settings" is cut to 4 characters plus the terminator, and the result is
    // 4.
    const std::size_t length =
        entry != nullptr ? std::min(entry->text.size(), static_cast<std::size_t>(bufferSize - 1))
                         : 0;
    // A missing string leaves an empty, terminated buffer and the result 0, with the last error
    // already set by `lookup`.
    std::copy_n(entry != nullptr ? entry->text.data() : u"", length, buffer);
    buffer[length] = u'\0';
    return static_cast<int>(length);
}

// An empty view can mean a missing string or an empty one; only the missing one sets the last
// error.
std::u16string_view ResourcesService::findString(platform::Module module, std::uint32_t id) {
    const platform::StringEntry* entry =
        lookup("findString", module, id, platform::kResourceTypeString,
               [&](const platform::ResourceTable& t) { return ResourceLookup::string(t, id); });
    return entry != nullptr ? entry->text : std::u16string_view{};
}

const platform::BitmapResource* ResourcesService::findBitmap(platform::Module module,
                                                             platform::NameOrId id) {
    return lookup("findBitmap", module, id.ordinal, platform::kResourceTypeBitmap,
                  [&](const platform::ResourceTable& t) { return ResourceLookup::bitmap(t, id); });
}

const platform::IconResource* ResourcesService::findIcon(platform::Module module,
                                                         platform::NameOrId id) {
    return lookup("findIcon", module, id.ordinal, platform::kResourceTypeGroupIcon,
                  [&](const platform::ResourceTable& t) { return ResourceLookup::icon(t, id); });
}

const platform::CustomResource* ResourcesService::findResource(platform::Module module,
                                                               platform::NameOrId id,
                                                               platform::NameOrId type) {
    return lookup("findResource", module, id.ordinal, type, [&](const platform::ResourceTable& t) {
        return ResourceLookup::custom(t, id, type);
    });
}

}  // namespace sim::machines
