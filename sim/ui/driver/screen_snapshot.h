#pragma once
// A snapshot of everything on a machine's screen, as JSON a test can compare and the web page
// can draw: the screen (size, orientation, task bar, the whole picture), every top-level window
// front to back with its state and, nested in creation order, the controls and windows it
// contains with theirs; the drawn texts and surfaces of windows that have them; the message
// boxes and beeps so far. The same screen always gives the same JSON.
//
// Surfaces go in as PNG: embedded as base64 ("png"), written as files beside the JSON ("file",
// a name relative to the JSON), or left out (sizes only). Call it from the driver between runs.
#include <string>
#include <vector>

#include "host/result.h"
#include "sim/ui/driver/snapshot_json.h"
#include "sim/ui/gdi/surface.h"

namespace sim::ui {

class Window;
class WindowStation;

// Embedded and Files hold every surface and the whole screen composed; SurfacesEmbedded leaves
// the whole screen out, for a client that draws the screen itself.
enum class SnapshotImages { Embedded, SurfacesEmbedded, Files, None };

class ScreenSnapshot {
public:
    explicit ScreenSnapshot(WindowStation& station) : station_(station) {}

    // Images as Files are named as `write` names them beside "snapshot.json".
    SnapshotJson take(SnapshotImages images = SnapshotImages::Embedded) const;
    // Writes the JSON to `path`; with Files, each surface goes to "<stem>-<handle>.png" and the
    // whole screen to "<stem>-screen.png" in the same folder. Fails when a file cannot be
    // written.
    host::Result<void> write(const std::string& path, SnapshotImages images) const;
    // The JSON as text, indented; texts that are not valid UTF-8 cannot occur (see
    // host/text/utf.h).
    static std::string text(const SnapshotJson& snapshot);

private:
    // Where the images go while one snapshot is taken.
    struct ImageSink {
        SnapshotImages mode;
        std::string stem;  // file names start with it
        std::vector<std::pair<std::string, gdi::Surface>> files;
    };

    SnapshotJson take(ImageSink& sink) const;
    SnapshotJson windowJson(const Window& window, ImageSink& sink) const;
    static SnapshotJson imageJson(const gdi::Surface& surface, const std::string& name,
                                  ImageSink& sink);

    WindowStation& station_;
};

}  // namespace sim::ui
