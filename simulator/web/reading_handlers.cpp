/*
 * Answers the web API's reading requests with the simulation's present state as JSON, plain text
 * or PNG. Handlers with a machine in their path look it up first and answer noSuchMachine if there
 * is none. Those for the handheld's devices treat an absent device as nothing to show, with empty
 * values or a key left out, and not as an error. getTextFile and getWireFile call the plain text
 * handlers and add a file name to the reply. Pixels come from getScreenPng as a whole screen, or
 * from getFrame as what changed since a version the caller names.
 */
#include "simulator/web/reading_handlers.h"

#include <vector>

#include "host/text/utf.h"
#include "platform/results.h"
#include "sim/hw/engine/engine_symbologies.h"
#include "sim/ui/driver/base64.h"
#include "sim/ui/driver/operator.h"
#include "sim/ui/gdi/png_codec.h"
#include "sim/ui/window_station.h"
#include "simulator/scenario/machine_text.h"

namespace simulator::web {

namespace {

using sim::machines::Machine;
using sim::machines::Simulation;

// Every file and folder under `folder`, depth first.
void listTree(sim::fs::FileSystem& files, const std::u16string& folder,
              nlohmann::ordered_json& out) {
    std::vector<sim::fs::DirectoryEntry> entries;
    // A folder that cannot be listed adds nothing below it; its own entry, added by the caller,
    // stays in the list.
    if (files.list(folder, &entries) != platform::kErrorSuccess) {
        return;
    }
    for (const auto& entry : entries) {
        // The root already ends in its separator: "\" and "Temp" give "\Temp", then "\Temp" and
        // "a.txt" give "\Temp\a.txt". Without the test, paths under the root would start with two.
        const std::u16string path = (folder == u"\\" ? folder : folder + u"\\") + entry.name;
        out.push_back({{"path", host::text::utf8(path)},
                       {"directory", entry.directory},
                       {"size", entry.size},
                       {"attributes", entry.attributes}});
        if (entry.directory) {
            listTree(files, path, out);
        }
    }
}

}  // namespace

ApiReply getSnapshot(Simulation& simulation, const ApiRequest& request) {
    Machine* machine = machineNamed(simulation, request.path[0]);
    if (machine == nullptr) {
        return noSuchMachine(request.path[0]);
    }
    // What every window and control is and shows; the pixels come as frames (see getFrame).
    nlohmann::ordered_json snapshot =
        sim::ui::Operator(*machine).snapshot(sim::ui::SnapshotImages::None);
    snapshot["time"] = simulation.scheduler().now() / 1000;
    return ApiReply::json(snapshot);
}

ApiReply getScreenPng(Simulation& simulation, const ApiRequest& request) {
    Machine* machine = machineNamed(simulation, request.path[0]);
    if (machine == nullptr) {
        return noSuchMachine(request.path[0]);
    }
    // Encodes the composed screen as it stands; a failure is 500 because the request had nothing
    // wrong with it.
    const auto png = sim::ui::gdi::PngCodec::encode(machine->windows().composer().screen());
    if (!png) {
        return ApiReply::error(500, "the screen cannot be encoded: " + png.error());
    }
    // The string only carries bytes here. Building it from the iterators keeps the full length,
    // zero bytes included.
    return {200, std::string(png->begin(), png->end()), "image/png"};
}

ApiReply getFrame(Simulation& simulation, const ApiRequest& request) {
    Machine* machine = machineNamed(simulation, request.path[0]);
    if (machine == nullptr) {
        return noSuchMachine(request.path[0]);
    }
    sim::ui::ScreenComposer& composer = machine->windows().composer();
    sim::ui::ScreenFrames& frames = composer.frames();
    // Version 0 means that no frame has been taken yet, so one is taken before since() is asked.
    // Later requests take none here and are answered from the frames already held.
    if (frames.version() == 0) {
        composer.takeFrame();  // the first page to look
    }
    const std::uint64_t since = std::stoull(request.path[1]);
    const sim::ui::ScreenFrames::Patch patch = frames.since(since);
    // x, y, width and height place the patch within the screen, whose own size goes along in each
    // answer, as does the orientation, so a rotation shows up even to a page that knew the old
    // size.
    nlohmann::ordered_json frame{{"machine", machine->name()},
                                 {"version", patch.version},
                                 {"whole", patch.whole},
                                 {"x", patch.area.left},
                                 {"y", patch.area.top},
                                 {"width", patch.area.width()},
                                 {"height", patch.area.height()},
                                 {"screenWidth", patch.screenWidth},
                                 {"screenHeight", patch.screenHeight},
                                 {"orientation", machine->windows().display().orientation()},
                                 {"time", simulation.scheduler().now() / 1000}};
    // The key is left out when the patch has no pixels, so the page must test for it before it
    // decodes.
    if (!patch.png.empty()) {
        frame["png"] = sim::ui::Base64::encode(patch.png);
    }
    return ApiReply::json(frame);
}

ApiReply getDebug(Simulation& simulation, const ApiRequest& request) {
    Machine* machine = machineNamed(simulation, request.path[0]);
    if (machine == nullptr) {
        return noSuchMachine(request.path[0]);
    }
    return ApiReply::text(debugText(machine->debugLog()));
}

ApiReply getRegistry(Simulation& simulation, const ApiRequest& request) {
    Machine* machine = machineNamed(simulation, request.path[0]);
    if (machine == nullptr) {
        return noSuchMachine(request.path[0]);
    }
    return ApiReply::text(machine->registry().saveText());
}

ApiReply getTextFile(Simulation& simulation, const ApiRequest& request) {
    // Anything but "debug" gives the registry, so a third kind of text needs its own case here.
    ApiReply shown = request.path[1] == "debug" ? getDebug(simulation, request)
                                                : getRegistry(simulation, request);
    // Only a successful text gets a file name; an error such as an unknown machine stays an
    // ordinary reply and is not offered as a download.
    if (shown.status == 200) {
        shown.attachment = request.path[0] + "-" + request.path[1] + ".txt";
    }
    return shown;
}

ApiReply getWireFile(Simulation& simulation, const ApiRequest& request) {
    // No status check is needed as in getTextFile: getWire has no failing answer, and without a
    // serial line the file is empty.
    ApiReply shown = getWire(simulation, request);
    shown.attachment = "handheld-wire.txt";
    return shown;
}

ApiReply getFiles(Simulation& simulation, const ApiRequest& request) {
    Machine* machine = machineNamed(simulation, request.path[0]);
    if (machine == nullptr) {
        return noSuchMachine(request.path[0]);
    }
    nlohmann::ordered_json files = nlohmann::ordered_json::array();
    // Starts at the root, so the paths in the answer are absolute.
    listTree(machine->mountedFiles(), u"\\", files);
    return ApiReply::json({{"machine", machine->name()}, {"files", files}});
}

// Without a notes application this answers an empty text of length 0, whereas postClearNotes
// refuses with 409.
ApiReply getNotes(Simulation& simulation, const ApiRequest& /*request*/) {
    const sim::hw::NotesApp* notes = simulation.handheld().notes();
    // The text is the newest part the application keeps; the length counts all that was typed.
    return ApiReply::json({{"text", notes != nullptr ? notes->typedText() : std::string()},
                           {"length", notes != nullptr ? notes->length() : 0}});
}

ApiReply getWire(Simulation& simulation, const ApiRequest& /*request*/) {
    const sim::hw::SerialLine* line = simulation.handheld().serialLine();
    return ApiReply::text(line != nullptr ? line->traceText() : std::string());
}

// The time, power and cradle state are always there; the other keys appear only if the handheld
// has the device. The page can so tell a handheld without pod lines, which has no "pod", from one
// with no pod fitted, which has {"fitted": false}.
ApiReply getDevices(Simulation& simulation, const ApiRequest& /*request*/) {
    Machine& handheld = simulation.handheld();
    nlohmann::ordered_json devices{{"time", simulation.scheduler().now() / 1000},
                                   {"poweredOn", handheld.poweredOn()},
                                   {"cradled", simulation.cradleLink().cradled()}};
    if (const sim::hw::HandheldDevices* hw = handheld.devices(); hw != nullptr) {
        devices["card"] = {{"present", hw->card.present()},
                           {"readOnly", hw->card.readOnly()},
                           {"sizeBytes", hw->card.totalBytes()},
                           {"freeBytes", hw->card.freeBytes()}};
    }
    if (sim::hw::PodLines* pod = handheld.podLines(); pod != nullptr) {
        devices["pod"] = {{"fitted", pod->podFitted()}};
    }
    if (sim::hw::KeyboardDriver* keys = handheld.keys(); keys != nullptr) {
        nlohmann::ordered_json down = nlohmann::ordered_json::array();
        // The position in the array is the key index postKey takes in its path: with keys 0 to 3
        // and only key 2 held, the answer is [false, false, true, false].
        for (std::uint32_t key = 0; key < sim::hw::kHardwareKeyCount; ++key) {
            down.push_back(keys->isDown(key));
        }
        devices["keysDown"] = down;
    }
    if (sim::hw::ScanEngine* engine = handheld.scanEngine(); engine != nullptr) {
        devices["barcodePresented"] = engine->barcodePresented();
    }
    return ApiReply::json(devices);
}

// Gives the code types to choose from for postBarcode. A listed type is no promise, as the engine
// may still turn down the barcode itself.
ApiReply getCodeTypes(Simulation& /*simulation*/, const ApiRequest& /*request*/) {
    nlohmann::ordered_json types = nlohmann::ordered_json::array();
    // What the engine can be shown: its own table, names and all.
    for (const sim::hw::Symbology& type : sim::hw::symbologies()) {
        types.push_back({{"code", type.codeType}, {"name", type.name}});
    }
    return ApiReply::json({{"codeTypes", types}});
}

}  // namespace simulator::web
