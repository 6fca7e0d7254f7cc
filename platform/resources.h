#pragma once
// Shared contract: the resource types the programs, the window manager and tools/rc all use.
//
// A program's resources (dialog templates, string tables, bitmaps, icons, custom resources) are
// compiled from its .rc script and linked into the program as constant tables of these types,
// so looking one up never allocates: every text is a view and every list a span into static
// data. Resource-only modules (the PC's language modules) carry a table of the same shape.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/handle.h"

namespace platform {

// A resource name, a dialog's class or menu, or a control's class or text: either a 16-bit
// ordinal or a string. Neither (no ordinal, empty name) means "none" (no menu, the default
// dialog class, empty text).
struct NameOrId {
    std::uint16_t ordinal = 0;
    bool isOrdinal = false;
    std::u16string_view name;

    constexpr NameOrId() = default;
    constexpr NameOrId(std::uint16_t id) : ordinal(id), isOrdinal(true) {}
    constexpr NameOrId(std::u16string_view text) : name(text) {}
    constexpr NameOrId(const char16_t* text) : name(text) {}

    constexpr bool none() const { return !isOrdinal && name.empty(); }
};

// Resource names compare case-insensitively (ASCII letters), as the platform compares them.
constexpr bool sameName(const NameOrId& a, const NameOrId& b) {
    if (a.isOrdinal || b.isOrdinal) {
        return a.isOrdinal == b.isOrdinal && a.ordinal == b.ordinal;
    }
    if (a.name.size() != b.name.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.name.size(); ++i) {
        char16_t x = a.name[i];
        char16_t y = b.name[i];
        if (x >= u'a' && x <= u'z')
            x = static_cast<char16_t>(x - u'a' + u'A');
        if (y >= u'a' && y <= u'z')
            y = static_cast<char16_t>(y - u'a' + u'A');
        if (x != y) {
            return false;
        }
    }
    return true;
}

// The standard resource types by their platform numbers.
inline constexpr std::uint16_t kResourceTypeBitmap = 2;
inline constexpr std::uint16_t kResourceTypeIcon = 3;
inline constexpr std::uint16_t kResourceTypeDialog = 5;
inline constexpr std::uint16_t kResourceTypeString = 6;
inline constexpr std::uint16_t kResourceTypeRcData = 10;
inline constexpr std::uint16_t kResourceTypeGroupIcon = 14;

// The predefined control classes a template names by atom.
inline constexpr std::uint16_t kClassAtomButton = 0x0080;
inline constexpr std::uint16_t kClassAtomEdit = 0x0081;
inline constexpr std::uint16_t kClassAtomStatic = 0x0082;
inline constexpr std::uint16_t kClassAtomListBox = 0x0083;
inline constexpr std::uint16_t kClassAtomScrollBar = 0x0084;
inline constexpr std::uint16_t kClassAtomComboBox = 0x0085;

// One control of a dialog template. Positions and sizes are in dialog units.
struct DialogItem {
    NameOrId windowClass;  // an atom above or a class name such as u"msctls_updown32"
    NameOrId text;         // a caption, or an ordinal naming a bitmap or icon for statics
    std::uint32_t id = 0;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::uint32_t helpId = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t cx = 0;
    std::int16_t cy = 0;
    std::span<const std::uint8_t> creationData;
};

// The font of a dialog (present when the style has DS_SETFONT).
struct DialogFont {
    bool present = false;
    std::uint16_t pointSize = 0;
    std::uint16_t weight = 0;  // 0 in the older template form, which carries no weight
    bool italic = false;
    std::uint8_t charset = 0;
    std::u16string_view face;
};

struct DialogTemplate {
    NameOrId id;
    bool extended = false;  // DIALOGEX (help ids, 32-bit item ids, font weight) or DIALOG
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::uint32_t helpId = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t cx = 0;
    std::int16_t cy = 0;
    NameOrId menu;
    NameOrId windowClass;
    std::u16string_view caption;
    DialogFont font;
    std::span<const DialogItem> items;
};

// One string of a string table; a table is kept sorted by id.
struct StringEntry {
    std::uint16_t id = 0;
    std::u16string_view text;
};

// A device-independent bitmap. `dib` is the whole resource (header, palette, pixel rows);
// the other fields are read from it. Rows are padded to 4 bytes and run bottom-up unless the
// height in the header is negative (`topDown`). Palette entries are 0x00RRGGBB.
struct BitmapResource {
    NameOrId id;
    std::int32_t width = 0;
    std::int32_t height = 0;  // always positive; see topDown
    bool topDown = false;
    std::uint16_t bitsPerPixel = 0;
    std::uint32_t stride = 0;  // bytes per pixel row
    std::span<const std::uint32_t> palette;
    std::span<const std::uint8_t> pixels;
    std::span<const std::uint8_t> dib;
};

// One image of an icon: its bytes as stored (a DIB with colour and mask rows, or a PNG).
struct IconImage {
    std::uint16_t id = 0;  // the number of the image resource the group names
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint16_t colorCount = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::span<const std::uint8_t> data;
};

// An icon as a program names it: a group of images of several sizes.
struct IconResource {
    NameOrId id;
    std::span<const IconImage> images;
};

// A resource of any other type (numbered, such as 1000 or RCDATA 10, or named), as raw bytes.
struct CustomResource {
    NameOrId type;
    NameOrId id;
    std::span<const std::uint8_t> data;
};

// Everything one module carries.
struct ResourceTable {
    std::span<const DialogTemplate> dialogs;
    std::span<const StringEntry> strings;
    std::span<const BitmapResource> bitmaps;
    std::span<const IconResource> icons;
    std::span<const CustomResource> customs;
};

// The null module in every call below means the calling program's own module; any other value
// is a library loaded with Libraries::loadLibrary (a resource-only language module, say).
inline constexpr Module kOwnModule{0};

// Finding resources of a module. A missing module or resource gives null (or 0 characters)
// with the thread's last error set (kErrorModNotFound, kErrorResourceTypeNotFound,
// kErrorResourceNameNotFound).
class Resources {
public:
    virtual ~Resources() = default;

    virtual const DialogTemplate* findDialog(Module module, NameOrId id) = 0;
    // Copies the string with a terminating null into `buffer` (cut to bufferSize - 1
    // characters) and returns the characters copied, 0 when the string is missing or empty.
    virtual int loadString(Module module, std::uint32_t id, char16_t* buffer, int bufferSize) = 0;
    // The string itself, without copying; empty when missing.
    virtual std::u16string_view findString(Module module, std::uint32_t id) = 0;
    virtual const BitmapResource* findBitmap(Module module, NameOrId id) = 0;
    virtual const IconResource* findIcon(Module module, NameOrId id) = 0;
    virtual const CustomResource* findResource(Module module, NameOrId id, NameOrId type) = 0;
};

}  // namespace platform
