/*
 * Walks the windows of a JSON snapshot and adds a base64 PNG to the bitmap and icon controls it
 * can draw. addTo starts at the top windows, addToWindow goes down through nested controls, and
 * paint turns a handle, a resource id and a size into PNG bytes. Handles are looked up in the live
 * machine, so the snapshot must be of that machine and still match its windows. A failure is not
 * reported: paint returns no bytes and the control goes without a "picture".
 */
#include "simulator/web/picture_painter.h"

#include "sim/machines/process.h"
#include "sim/machines/resource_lookup.h"
#include "sim/machines/resources_service.h"
#include "sim/ui/driver/base64.h"
#include "sim/ui/gdi/png_codec.h"
#include "sim/ui/gdi/resource_painter.h"
#include "sim/ui/gdi/surface.h"
#include "sim/ui/window_station.h"

namespace simulator::web {

namespace {

// Dialogs are white; a picture smaller than its control shows that around it.
constexpr std::uint32_t kBackground = 0xFFFFFF;
// Controls larger than the screen are surely damaged; no picture for them.
constexpr std::int32_t kLargestSide = 4096;

}  // namespace

void PicturePainter::addTo(nlohmann::ordered_json& snapshot) const {
    // Tested first because operator[] on a JSON object that is not const would add a null
    // "windows" to the snapshot.
    if (!snapshot.contains("windows")) {
        return;
    }
    for (auto& window : snapshot["windows"]) {
        addToWindow(window);
    }
}

void PicturePainter::addToWindow(nlohmann::ordered_json& window) const {
    const std::string kind = window.value("kind", "");
    if ((kind == "bitmap" || kind == "icon") && window.contains("state")) {
        const auto& rect = window["rect"];
        // The size is the difference of the edges: left 10 and right 58 give a width of 48.
        const std::int32_t width =
            rect["right"].get<std::int32_t>() - rect["left"].get<std::int32_t>();
        const std::int32_t height =
            rect["bottom"].get<std::int32_t>() - rect["top"].get<std::int32_t>();
        // 0 stands for a control that names no image.
        const auto resource = window["state"].value("imageResource", 0u);
        if (resource != 0) {
            const std::vector<std::uint8_t> png = paint(window["handle"].get<std::uint32_t>(),
                                                        kind == "icon", resource, width, height);
            if (!png.empty()) {
                window["picture"] = sim::ui::Base64::encode(png);
            }
        }
    }
    // Done for windows of every kind, so a picture deep inside nested controls is reached as well.
    if (window.contains("controls")) {
        for (auto& control : window["controls"]) {
            addToWindow(control);
        }
    }
}

std::vector<std::uint8_t> PicturePainter::paint(std::uint32_t handle, bool icon,
                                                std::uint32_t resource, std::int32_t width,
                                                std::int32_t height) const {
    // Checked before the surface is created, which bounds it to 4096 by 4096 pixels. The resource
    // limit protects the 16-bit cast below, which would turn 0x10001 into resource 1.
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide ||
        resource > 0xFFFF) {
        return {};
    }
    const sim::ui::Window* window = machine_.windows().windows().find(platform::Hwnd{handle});
    if (window == nullptr) {
        return {};
    }
    const platform::ResourceTable* table = nullptr;
    for (const auto& process : machine_.processes()) {
        if (process->id() == window->processId) {
            // The owning process gives the resources, and the window's instance picks the module
            // in it. If the process has another kind of resources the cast gives null and no
            // picture is drawn.
            if (auto* resources =
                    dynamic_cast<sim::machines::ResourcesService*>(&process->resources())) {
                table = resources->table(window->instance);
            }
        }
    }
    if (table == nullptr) {
        return {};
    }
    const platform::NameOrId id(static_cast<std::uint16_t>(resource));
    sim::ui::gdi::Surface surface(width, height, kBackground);
    if (icon) {
        const platform::IconResource* found = sim::machines::ResourceLookup::icon(*table, id);
        const platform::IconImage* image =
            found != nullptr ? sim::ui::gdi::ResourcePainter::pickImage(*found, width, height)
                             : nullptr;
        if (image == nullptr || !sim::ui::gdi::ResourcePainter::drawIcon(surface, *image, 0, 0)) {
            return {};
        }
    } else {
        const platform::BitmapResource* found = sim::machines::ResourceLookup::bitmap(*table, id);
        if (found == nullptr) {
            return {};
        }
        sim::ui::gdi::ResourcePainter::drawBitmap(surface, *found, 0, 0);
    }
    std::vector<std::uint8_t> png;
    std::string error;
    if (!sim::ui::gdi::PngCodec::encode(surface, png, error)) {
        return {};
    }
    return png;
}

}  // namespace simulator::web
