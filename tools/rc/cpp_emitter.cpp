/*
 * Turns a decoded module into the text of one C++ source file. Each kind of resource has a
 * function that returns the rows of its table and, where rows need arrays of their own, appends
 * those to a shared string. The emit method then writes the supporting arrays, the tables and the
 * final symbol in that order, so a name is defined before it is used. Array names come from an
 * entry's position in its list, not from its resource name, which keeps them valid and distinct.
 */
#include "tools/rc/cpp_emitter.h"

#include "tools/rc/cpp_literals.h"

namespace tools::rc {
namespace {

// Taking long long lets one function serve fields of different width and sign: an 8-bit character
// set comes out as digits, and a negative coordinate keeps its minus.
std::string number(long long value) {
    return std::to_string(value);
}

std::string boolean(bool value) {
    return value ? "true" : "false";
}

// "constexpr T name[] = {...};" for a non-empty list; nothing for an empty one.
std::string array(const std::string& type, const std::string& name, const std::string& body) {
    return "constexpr " + type + " " + name + "[] = {" + body + "};\n\n";
}

// The span member of a table: the array, or {} when the list is empty.
std::string spanOf(bool empty, const std::string& name) {
    return empty ? "{}" : name;
}

// Returns the rows of one dialog's item table and appends to `before` the byte arrays those rows
// name. Item 1 of dialog 0 gets kDialog0Item1Data, so the two indexes keep names apart across
// dialogs.
std::string items(const DecodedDialog& dialog, const std::string& prefix, std::string& before) {
    std::string body;
    for (std::size_t i = 0; i < dialog.items.size(); ++i) {
        const DecodedItem& item = dialog.items[i];
        std::string data = "{}";
        // C++ has no arrays of length zero, so an item without creation data gets {} in its row
        // and no array.
        if (!item.creationData.empty()) {
            data = prefix + "Item" + number(static_cast<long long>(i)) + "Data";
            before += array("std::uint8_t", data, byteList(item.creationData));
        }
        body += "\n    {.windowClass = " + nameLiteral(item.windowClass) +
                ",\n     .text = " + nameLiteral(item.text) + ",\n     .id = " + number(item.id) +
                ", .style = " + hex32(item.style) + ", .exStyle = " + hex32(item.exStyle) +
                ", .helpId = " + number(item.helpId) + ",\n     .x = " + number(item.x) +
                ", .y = " + number(item.y) + ", .cx = " + number(item.cx) +
                ", .cy = " + number(item.cy) + ", .creationData = " + data + "},";
    }
    return body + "\n";
}

std::string dialogs(const ResModule& module, std::string& before) {
    std::string body;
    for (std::size_t d = 0; d < module.dialogs.size(); ++d) {
        const DecodedDialog& dialog = module.dialogs[d];
        const std::string prefix = "kDialog" + number(static_cast<long long>(d));
        const std::string itemsName = prefix + "Items";
        if (!dialog.items.empty()) {
            // The rows are built first because items() appends the creation data arrays to
            // `before`; the item table names those arrays and has to come after them in the
            // generated text.
            std::string itemBody = items(dialog, prefix, before);
            before += array("platform::DialogItem", itemsName, itemBody);
        }
        // Designated initialisers must follow the order in which the platform type declares its
        // members, so a field added here belongs at the place it has there. The same holds for the
        // other tables written this way.
        body += "\n    {.id = " + nameLiteral(dialog.id) +
                ",\n     .extended = " + boolean(dialog.extended) +
                ", .style = " + hex32(dialog.style) + ", .exStyle = " + hex32(dialog.exStyle) +
                ", .helpId = " + number(dialog.helpId) + ",\n     .x = " + number(dialog.x) +
                ", .y = " + number(dialog.y) + ", .cx = " + number(dialog.cx) +
                ", .cy = " + number(dialog.cy) + ",\n     .menu = " + nameLiteral(dialog.menu) +
                ", .windowClass = " + nameLiteral(dialog.windowClass) +
                ",\n     .caption = " + u16Literal(dialog.caption) +
                ",\n     .font = {.present = " + boolean(dialog.hasFont) +
                ", .pointSize = " + number(dialog.pointSize) +
                ", .weight = " + number(dialog.weight) + ", .italic = " + boolean(dialog.italic) +
                ", .charset = " + number(dialog.charset) + ", .face = " + u16Literal(dialog.face) +
                "},\n     .items = " + spanOf(dialog.items.empty(), itemsName) + "},";
    }
    return body + "\n";
}

// Takes no `before`, as each text is a literal inside its own row. Rows keep the iteration order
// of module.strings.
std::string strings(const ResModule& module) {
    std::string body;
    for (const auto& [id, text] : module.strings) {
        body += "\n    {" + number(id) + ", " + u16Literal(text) + "},";
    }
    return body + "\n";
}

// Writes the whole DIB of each bitmap once. The pixels member of the row points into that array
// instead of repeating the bytes.
std::string bitmaps(const ResModule& module, std::string& before) {
    std::string body;
    for (std::size_t b = 0; b < module.bitmaps.size(); ++b) {
        const DecodedBitmap& bitmap = module.bitmaps[b];
        const std::string prefix = "kBitmap" + number(static_cast<long long>(b));
        before += array("std::uint8_t", prefix + "Dib", byteList(bitmap.dib));
        if (!bitmap.palette.empty()) {
            std::string colours;
            for (std::size_t i = 0; i < bitmap.palette.size(); ++i) {
                // Eight colours go on a line: indexes 0, 8, 16 and so on start a new one.
                colours += (i % 8 == 0) ? "\n    " : " ";
                colours += hex32(bitmap.palette[i]) + ",";
            }
            before += array("std::uint32_t", prefix + "Palette", colours + "\n");
        }
        // For bitmap 0 with a pixel offset of 1064 and a pixel size of 4096, the pixels span is
        // written as (kBitmap0Dib + 1064, 4096). Both numbers are used as they come, so the range
        // they describe has to lie inside the DIB.
        body += "\n    {.id = " + nameLiteral(bitmap.id) + ", .width = " + number(bitmap.width) +
                ", .height = " + number(bitmap.height) + ", .topDown = " + boolean(bitmap.topDown) +
                ",\n     .bitsPerPixel = " + number(bitmap.bitsPerPixel) +
                ", .stride = " + number(bitmap.stride) +
                ", .palette = " + spanOf(bitmap.palette.empty(), prefix + "Palette") +
                ",\n     .pixels = std::span<const std::uint8_t>(" + prefix + "Dib + " +
                number(static_cast<long long>(bitmap.pixelOffset)) + ", " +
                number(static_cast<long long>(bitmap.pixelSize)) + "), .dib = " + prefix + "Dib},";
    }
    return body + "\n";
}

// Arrays nest two deep here: the bytes of each image, then the table of images that names them,
// then the icon's row that names the table. They are appended in that order.
std::string icons(const ResModule& module, std::string& before) {
    std::string body;
    for (std::size_t g = 0; g < module.icons.size(); ++g) {
        const DecodedIcon& icon = module.icons[g];
        const std::string prefix = "kIcon" + number(static_cast<long long>(g));
        std::string images;
        for (std::size_t i = 0; i < icon.images.size(); ++i) {
            const DecodedIconImage& image = icon.images[i];
            const std::string data = prefix + "Image" + number(static_cast<long long>(i));
            before += array("std::uint8_t", data, byteList(image.data));
            images += "\n    {.id = " + number(image.id) + ", .width = " + number(image.width) +
                      ", .height = " + number(image.height) +
                      ", .colorCount = " + number(image.colorCount) +
                      ", .planes = " + number(image.planes) +
                      ", .bitCount = " + number(image.bitCount) + ", .data = " + data + "},";
        }
        // An icon from IconGroupDecoder has at least one image, since a directory listing none is
        // refused there. A module filled in another way must keep to that, or this array would
        // have no elements.
        before += array("platform::IconImage", prefix + "Images", images + "\n");
        body += "\n    {.id = " + nameLiteral(icon.id) + ", .images = " + prefix + "Images},";
    }
    return body + "\n";
}

// Both type and id go through nameLiteral, since either may be a number or a string. A resource
// with no bytes still gets its row, with {} for the data.
std::string customs(const ResModule& module, std::string& before) {
    std::string body;
    for (std::size_t c = 0; c < module.customs.size(); ++c) {
        const DecodedCustom& custom = module.customs[c];
        const std::string data = "kCustom" + number(static_cast<long long>(c)) + "Data";
        if (!custom.data.empty()) {
            before += array("std::uint8_t", data, byteList(custom.data));
        }
        body += "\n    {.type = " + nameLiteral(custom.type) + ", .id = " + nameLiteral(custom.id) +
                ", .data = " + spanOf(custom.data.empty(), data) + "},";
    }
    return body + "\n";
}

}  // namespace

std::string CppEmitter::emit(const ResModule& module, std::string_view qualifiedSymbol,
                             std::string_view source) {
    // The last "::" divides the namespace from the name: "app::ui::kRes" gives "app::ui" and
    // "kRes". A symbol without "::" is used whole, and no namespace is written around it.
    const std::size_t split = qualifiedSymbol.rfind("::");
    const std::string space(split == std::string_view::npos ? std::string_view{}
                                                            : qualifiedSymbol.substr(0, split));
    const std::string symbol(split == std::string_view::npos ? qualifiedSymbol
                                                             : qualifiedSymbol.substr(split + 2));
    // `data` takes the arrays that rows refer to, `lists` the tables of rows. Kept apart, they let
    // the tables follow all of the arrays, whichever kind of resource is handled first.
    std::string data;
    std::string lists;
    // Leaves out the table of a kind that has no entries. The body cannot show this by being
    // empty, as it holds a line break even without rows, so the caller passes the answer in.
    auto table = [&](bool empty, const std::string& type, const std::string& name,
                     const std::string& body) {
        if (!empty) {
            lists += array(type, name, body);
        }
    };
    const std::string dialogBody = dialogs(module, data);
    table(module.dialogs.empty(), "platform::DialogTemplate", "kDialogs", dialogBody);
    table(module.strings.empty(), "platform::StringEntry", "kStrings", strings(module));
    const std::string bitmapBody = bitmaps(module, data);
    table(module.bitmaps.empty(), "platform::BitmapResource", "kBitmaps", bitmapBody);
    const std::string iconBody = icons(module, data);
    table(module.icons.empty(), "platform::IconResource", "kIcons", iconBody);
    const std::string customBody = customs(module, data);
    table(module.customs.empty(), "platform::CustomResource", "kCustoms", customBody);

    std::string out = "// Generated from " + std::string(source) +
                      " by res_to_cpp; edit the resource script, not this file.\n"
                      "#include <cstdint>\n#include <span>\n#include <string_view>\n\n"
                      "#include \"platform/resources.h\"\n\n";
    if (!space.empty()) {
        out += "namespace " + space + " {\n";
    }
    // The unnamed namespace keeps names such as kDialogs local to the generated file, so several
    // generated files can be linked into one program.
    out += "namespace {\n\n" + data + lists + "}  // namespace\n\n";
    // A const object at namespace scope has internal linkage unless it is declared extern; this
    // declaration ahead of the definition lets other source files refer to the symbol.
    out += "extern const platform::ResourceTable " + symbol + ";\n";
    // Each spanOf test has to match the one given to `table` above, or the initialiser would name
    // an array that was not written.
    out += "const platform::ResourceTable " + symbol +
           "{\n    .dialogs = " + spanOf(module.dialogs.empty(), "kDialogs") +
           ",\n    .strings = " + spanOf(module.strings.empty(), "kStrings") +
           ",\n    .bitmaps = " + spanOf(module.bitmaps.empty(), "kBitmaps") +
           ",\n    .icons = " + spanOf(module.icons.empty(), "kIcons") +
           ",\n    .customs = " + spanOf(module.customs.empty(), "kCustoms") + ",\n};\n";
    if (!space.empty()) {
        out += "}  // namespace " + space + "\n";
    }
    return out;
}

}  // namespace tools::rc
