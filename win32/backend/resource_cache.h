#pragma once
// The program's and its libraries' resources as the platform's resource records: found with
// FindResource in the module's own resources, decoded once, and kept for the rest of the run,
// so a record handed out stays valid and looking the same resource up again allocates
// nothing. Pixel rows, icon images, custom data and the texts of dialog templates stay where the
// loader mapped them; the names asked for, palettes and the lists of controls are kept here.
#include <windows.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/resources.h"

namespace win32 {

class ResourceCache {
public:
    ResourceCache() = default;
    ResourceCache(const ResourceCache&) = delete;
    ResourceCache& operator=(const ResourceCache&) = delete;

    // Each is null with the last error set when the module has no such resource or its data
    // cannot be read as one.
    const platform::CustomResource* custom(HMODULE module, const platform::NameOrId& id,
                                           const platform::NameOrId& type);
    const platform::BitmapResource* bitmap(HMODULE module, const platform::NameOrId& id);
    const platform::IconResource* icon(HMODULE module, const platform::NameOrId& id);
    const platform::DialogTemplate* dialog(HMODULE module, const platform::NameOrId& id);

private:
    // A name kept with its own text, so the record's view of it stays valid.
    struct KeptName {
        std::uint16_t ordinal = 0;
        bool isOrdinal = false;
        std::u16string text;

        explicit KeptName(const platform::NameOrId& name);
        platform::NameOrId view() const;
        bool matches(const platform::NameOrId& name) const;
    };
    struct Custom {
        HMODULE module;
        KeptName type;
        KeptName id;
        platform::CustomResource record;
    };
    struct Bitmap {
        HMODULE module;
        KeptName id;
        std::vector<std::uint32_t> palette;
        platform::BitmapResource record;
    };
    struct Icon {
        HMODULE module;
        KeptName id;
        std::vector<platform::IconImage> images;
        platform::IconResource record;
    };
    struct Dialog {
        HMODULE module;
        KeptName id;
        std::vector<platform::DialogItem> items;
        platform::DialogTemplate record;
    };

    SRWLOCK lock_ = SRWLOCK_INIT;
    std::deque<Custom> customs_;
    std::deque<Bitmap> bitmaps_;
    std::deque<Icon> icons_;
    std::deque<Dialog> dialogs_;
};

// The bytes of one resource of a module, as the loader mapped them; empty (with the last error)
// when there is none.
std::span<const std::uint8_t> resourceBytes(HMODULE module, const wchar_t* name,
                                            const wchar_t* type);

}  // namespace win32
