/*
 * Walks the machine's windows and gathers their state and pictures into one JSON tree. Both public
 * ways in build an ImageSink and hand it to the private `take`, which adds the screen, then each
 * top-level window through `windowJson`, which calls itself for children. The sink travels down
 * the whole walk, and `imageJson` looks at its mode to decide whether a picture is embedded, set
 * aside as a file or reduced to its size. `write` saves the pictures set aside before it saves the
 * JSON that names them.
 */
#include "sim/ui/driver/screen_snapshot.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "host/text/utf.h"
#include "sim/ui/driver/base64.h"
#include "sim/ui/driver/screen_image.h"
#include "sim/ui/driver/window_inspector.h"
#include "sim/ui/gdi/png_codec.h"
#include "sim/ui/window_station.h"

namespace sim::ui {

// With Files the copied surfaces go away with this local sink: the JSON names
// "snapshot-screen.png" and the like, but only `write` puts pictures on disk.
SnapshotJson ScreenSnapshot::take(SnapshotImages images) const {
    ImageSink sink{images, "snapshot", {}};
    return take(sink);
}

SnapshotJson ScreenSnapshot::take(ImageSink& sink) const {
    WindowInspector inspector(station_);
    WindowManager& windows = station_.windows();
    Display& display = station_.display();

    SnapshotJson screen = {{"width", display.width()},
                           {"height", display.height()},
                           {"orientation", display.orientation()},
                           {"taskBarVisible", inspector.taskBarVisible()}};
    // The mode is switched to Embedded once the whole screen has been passed over, so the windows
    // that follow still embed their surfaces. In this mode "image" is absent, while with None it
    // is present and holds the sizes.
    if (sink.mode == SnapshotImages::SurfacesEmbedded) {
        sink.mode = SnapshotImages::Embedded;
    } else {
        screen["image"] = imageJson(ScreenImage(station_).compose(), "screen", sink);
    }

    SnapshotJson tops = SnapshotJson::array();
    for (platform::Hwnd h : inspector.topLevelWindows()) {
        // `windowJson` dereferences the state it looks up without testing it, so handles that no
        // longer resolve and dead windows are dropped here, and again in its own loop over
        // children.
        if (const Window* w = windows.find(h); w != nullptr && !w->dead) {
            tops.push_back(windowJson(*w, sink));
        }
    }
    SnapshotJson boxes = SnapshotJson::array();
    for (const MessageBoxRecord& box : inspector.messageBoxes()) {
        boxes.push_back(messageBoxJson(box));
    }
    SnapshotJson beeps = SnapshotJson::array();
    for (const BeepRecord& beep : inspector.beeps()) {
        beeps.push_back(beepJson(beep));
    }
    return {{"machine", station_.machineName()},
            {"time", station_.scheduler().now()},
            {"screen", std::move(screen)},
            {"foreground", handleJson(inspector.foreground())},
            {"focus", handleJson(inspector.focus())},
            {"windows", std::move(tops)},
            {"messageBoxes", std::move(boxes)},
            {"beeps", std::move(beeps)}};
}

SnapshotJson ScreenSnapshot::windowJson(const Window& window, ImageSink& sink) const {
    const auto s = WindowInspector(station_).state(window.handle);
    SnapshotJson out = {{"handle", window.handle.value},
                        {"class", host::text::utf8(s->className)},
                        {"kind", s->kind},
                        {"text", host::text::utf8(s->text)},
                        {"id", s->id},
                        {"style", s->style},
                        {"exStyle", s->exStyle},
                        {"rect", rectJson(s->rect)},
                        {"client", rectJson(s->client)},
                        {"visible", s->visible},
                        {"onScreen", s->onScreen},
                        {"enabled", s->enabled},
                        {"minimised", s->minimised},
                        {"topmost", s->topmost},
                        {"foreground", s->foreground},
                        {"focused", s->focused},
                        {"owner", handleJson(s->owner)},
                        {"parent", handleJson(s->parent)},
                        {"process", s->processId},
                        {"thread", s->threadId},
                        {"font", fontJson(s->font)},
                        {"titleButton", titleButtonName(s->titleButton)},
                        {"fullScreenState", s->fullScreenState}};
    // An empty kind marks a window that is not a known control; it gets no "state" key at all.
    if (!s->control.kind.empty()) {
        out["state"] = controlStateJson(s->control);
    }
    // Only windows that are not children carry a picture, and an empty surface is left out, so a
    // reader must allow for a missing "surface". The handle names the picture, which keeps file
    // names apart within one snapshot.
    if (!window.isChild() && window.surface.width() > 0 && window.surface.height() > 0) {
        out["surface"] = imageJson(window.surface, std::to_string(window.handle.value), sink);
    }
    if (!window.texts.empty()) {
        SnapshotJson texts = SnapshotJson::array();
        for (const gdi::TextRecord& t : window.texts) {
            texts.push_back(textRecordJson(t));
        }
        out["texts"] = std::move(texts);
    }
    // Unlike "texts", "controls" is written even when empty. The order is that of the window's
    // child list.
    SnapshotJson children = SnapshotJson::array();
    WindowManager& windows = station_.windows();
    for (platform::Hwnd h : window.children) {
        if (const Window* c = windows.find(h); c != nullptr && !c->dead) {
            children.push_back(windowJson(*c, sink));
        }
    }
    out["controls"] = std::move(children);
    return out;
}

SnapshotJson ScreenSnapshot::imageJson(const gdi::Surface& surface, const std::string& name,
                                       ImageSink& sink) {
    // The size goes in first, whatever the mode or the outcome of encoding.
    SnapshotJson out = {{"width", surface.width()}, {"height", surface.height()}};
    switch (sink.mode) {
        case SnapshotImages::Embedded:
        // `take` has already turned this mode into Embedded; the label keeps the switch complete.
        case SnapshotImages::SurfacesEmbedded: {
            const auto png = gdi::PngCodec::encode(surface);
            if (png) {
                out["png"] = Base64::encode(*png);
            } else {
                // A picture that cannot be encoded leaves its error in its own place, and the rest
                // of the snapshot goes on.
                out["error"] = png.error();
            }
            break;
        }
        case SnapshotImages::Files: {
            // With stem "a" and window handle 12 this gives "a-12.png".
            std::string file = sink.stem + "-" + name + ".png";
            out["file"] = file;
            // The surface is copied, so encoding can wait until the walk is over.
            sink.files.emplace_back(std::move(file), surface);
            break;
        }
        case SnapshotImages::None:
            break;
    }
    return out;
}

// Indents by two spaces and leaves non-ASCII characters as UTF-8 instead of escaping them. With
// the replace handler a bad byte becomes a replacement character, where the default handler would
// throw.
std::string ScreenSnapshot::text(const SnapshotJson& snapshot) {
    return snapshot.dump(2, ' ', false, SnapshotJson::error_handler_t::replace) + "\n";
}

// For "out/a.json" the stem is "a" and pictures land in "out". The first picture that fails ends
// the call before the JSON is opened; pictures written earlier stay.
host::Result<void> ScreenSnapshot::write(const std::string& path, SnapshotImages images) const {
    const std::filesystem::path target(path);
    ImageSink sink{images, target.stem().string(), {}};
    const SnapshotJson snapshot = take(sink);
    for (const auto& [name, surface] : sink.files) {
        const std::string file = (target.parent_path() / name).string();
        const auto written = gdi::PngCodec::writeFile(surface, file);
        if (!written) {
            return host::fail(file + ": " + written.error());
        }
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << text(snapshot);
    // Closing flushes the buffer, so the test below catches a failed open, a failed write and a
    // failed flush alike.
    out.close();
    if (!out) {
        return host::fail(path + ": cannot write the snapshot");
    }
    return {};
}

}  // namespace sim::ui
