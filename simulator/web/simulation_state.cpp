/*
 * Saves a simulation as a folder of plain files and restores it from one. Each machine gets a
 * subfolder under its name with its registry and file tree, the handheld's also holding the card's
 * files, while the remaining device settings go into one JSON file. Reading parses that JSON
 * first, then loads the machines, and applies the device settings last. Steps stop at the first
 * failure and nothing is rolled back, so a failed read can leave the simulation partly restored
 * and a failed write can leave a partial folder.
 */
#include "simulator/web/simulation_state.h"

#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "sim/fs/host_folder_file_system.h"
#include "simulator/screen_rotation.h"
#include "simulator/web/file_tree.h"

namespace simulator::web {

namespace {

using host::Result;
using nlohmann::json;
using sim::machines::Machine;
using sim::machines::Simulation;

// Written into the devices file and compared on reading; a folder with any other number is
// refused.
constexpr int kFormat = 1;
constexpr char kDevicesFile[] = "devices.json";
constexpr char kRegistryFile[] = "registry.txt";
constexpr char kFilesFolder[] = "files";
constexpr char kCardFolder[] = "card";
// Room for the saved files while they are copied onto the card; its free space is set after.
constexpr std::uint64_t kRoomWhileCopying = std::numeric_limits<std::uint64_t>::max() / 4;

Result<void> writeTree(sim::fs::FileSystem& from, const std::filesystem::path& folder) {
    std::error_code failure;
    // Creates missing parents too. It returns false for a folder that is there already, which is
    // no failure here, so the error code is tested instead.
    std::filesystem::create_directories(folder, failure);
    if (failure) {
        return host::fail("cannot create " + folder.string() + ": " + failure.message());
    }
    sim::fs::HostFolderFileSystem onHost(folder);
    if (auto copied = copyTree(from, onHost); !copied) {
        return host::fail(folder.string() + ": " + copied.error());
    }
    return {};
}

Result<void> readTree(const std::filesystem::path& folder, sim::fs::FileSystem& to) {
    std::error_code failure;
    // Tested before `clearTree`, so that a missing folder fails with the files in `to` still in
    // place.
    if (!std::filesystem::is_directory(folder, failure)) {
        return host::fail(folder.string() + " is missing");
    }
    sim::fs::HostFolderFileSystem onHost(folder);
    clearTree(to);
    if (auto copied = copyTree(onHost, to); !copied) {
        return host::fail(folder.string() + ": " + copied.error());
    }
    return {};
}

Result<void> writeMachineState(Machine& machine, const std::filesystem::path& folder) {
    // The files go first because writing them also creates the machine's folder, which the
    // registry file is then saved into.
    if (auto files = writeTree(machine.files(), folder / kFilesFolder); !files) {
        return files;
    }
    return machine.registry().saveFile(folder / kRegistryFile);
}

// The "pod" and "card" entries are written only when the handheld has those parts.
// `restoreDevices` requires them under the same condition, so a state must be read into a
// simulation whose handheld has no such part that the saved one lacked.
json devicesOf(Simulation& simulation) {
    Machine& handheld = simulation.handheld();
    json devices{{"format", kFormat}, {"cradled", simulation.cradleLink().cradled()}};
    for (Machine* machine : {&handheld, &simulation.pc()}) {
        // In degrees, as a person reads the file; the display knows no other turn.
        devices["rotation"][machine->name()] =
            degreesOfOrientation(machine->windows().display().orientation()).value_or(0);
    }
    if (const sim::hw::PodLines* pod = handheld.podLines(); pod != nullptr) {
        devices["pod"] = {{"fitted", pod->podFitted()},
                          {"identification", pod->podIdentification()}};
    }
    if (sim::hw::HandheldDevices* hw = handheld.devices(); hw != nullptr) {
        const sim::hw::MemoryCard& card = hw->card;
        devices["card"] = {{"present", card.present()},
                           {"readOnly", card.readOnly()},
                           {"sectorCount", card.sectorCount()},
                           {"bytesPerSector", card.bytesPerSector()},
                           {"freeBytes", card.freeBytes()}};
    }
    return devices;
}

Result<void> writeDevices(Simulation& simulation, const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << devicesOf(simulation).dump(2) << "\n";
    // Closing flushes what is still buffered, so the test after it catches a failed open, a failed
    // write and a full disk alike.
    out.close();
    if (!out) {
        return host::fail("cannot write " + path.string());
    }
    return {};
}

// The card's files and settings; its files before its free space, which counts them.
Result<void> restoreCard(const json& saved, const std::filesystem::path& files,
                         sim::hw::MemoryCard& card) {
    // The sizes are read and checked before the card is touched: a missing field throws here, and
    // a zero size is refused, with the card as it was.
    const auto sectors = saved.at("sectorCount").get<std::uint64_t>();
    const auto sectorBytes = saved.at("bytesPerSector").get<std::uint32_t>();
    const auto freeBytes = saved.at("freeBytes").get<std::uint64_t>();
    if (sectors == 0 || sectorBytes == 0) {
        return host::fail("the card has no size");
    }
    card.setFreeBytes(kRoomWhileCopying);
    if (auto read = readTree(files, card.files()); !read) {
        return read;
    }
    card.setGeometry(sectors, sectorBytes);
    card.setFreeBytes(freeBytes);
    // Set after the copy, so a card saved as read-only does not have the flag put on it while its
    // files are still being written.
    card.setReadOnly(saved.at("readOnly").get<bool>());
    if (saved.at("present").get<bool>()) {
        card.insert();
    } else {
        card.remove();
    }
    return {};
}

// Applies the settings in a fixed order: rotations, pod, card, cradle. `at` throws for a missing
// field and `get` for an unsuitable type; `readSimulationState` catches both and turns them into a
// failure.
Result<void> restoreDevices(const json& devices, const std::filesystem::path& folder,
                            Simulation& simulation) {
    if (devices.at("format").get<int>() != kFormat) {
        return host::fail("it is of another format (" + devices.at("format").dump() + ")");
    }
    Machine& handheld = simulation.handheld();
    for (Machine* machine : {&handheld, &simulation.pc()}) {
        const auto degrees = devices.at("rotation").at(machine->name()).get<std::uint32_t>();
        const auto orientation = orientationOfDegrees(degrees);
        // Two ways to fail: the number of degrees matches no orientation, or the machine's windows
        // refuse the turn.
        if (!orientation || !machine->windows().rotate(*orientation)) {
            return host::fail("the " + machine->name() + "'s screen cannot turn " +
                              std::to_string(degrees) + " degrees");
        }
    }
    if (sim::hw::PodLines* pod = handheld.podLines(); pod != nullptr) {
        const json& saved = devices.at("pod");
        const auto identification = saved.at("identification").get<std::uint32_t>();
        // Read as 32 bits so that a value too large is noticed: 256 is refused here, where the
        // cast to 8 bits below would turn it into 0.
        if (identification > 0xFF) {
            return host::fail("the pod's identification " + std::to_string(identification) +
                              " is no byte");
        }
        if (saved.at("fitted").get<bool>()) {
            pod->fitPod(static_cast<std::uint8_t>(identification));
        } else {
            pod->removePod();
        }
    }
    if (sim::hw::HandheldDevices* hw = handheld.devices(); hw != nullptr) {
        if (auto card =
                restoreCard(devices.at("card"), folder / handheld.name() / kCardFolder, hw->card);
            !card) {
            return card;
        }
    }
    if (devices.at("cradled").get<bool>()) {
        simulation.cradleLink().cradle();
    } else {
        simulation.cradleLink().uncradle();
    }
    return {};
}

}  // namespace

Result<void> writeSimulationState(Simulation& simulation, const std::filesystem::path& folder) {
    std::error_code failure;
    // Makes one level only, so the parent must exist. False without an error code means the folder
    // is already there; it is refused, so a new state is not mixed with an older one. After a
    // write that failed partway, the same path is refused until its folder is removed.
    if (!std::filesystem::create_directory(folder, failure)) {
        return host::fail("cannot create " + folder.string() + ": " +
                          (failure ? failure.message() : "it is there already"));
    }
    Machine& handheld = simulation.handheld();
    for (Machine* machine : {&handheld, &simulation.pc()}) {
        if (auto written = writeMachineState(*machine, folder / machine->name()); !written) {
            return written;
        }
    }
    if (sim::hw::HandheldDevices* hw = handheld.devices(); hw != nullptr) {
        if (auto card = writeTree(hw->card.files(), folder / handheld.name() / kCardFolder);
            !card) {
            return card;
        }
    }
    // Written last, so a folder whose writing stopped earlier has no devices file, and
    // `readSimulationState` refuses it before changing anything.
    return writeDevices(simulation, folder / kDevicesFile);
}

// Loads the registry before the files; if the registry fails, the machine's files are left as they
// were.
Result<void> readMachineState(const std::filesystem::path& folder, Machine& machine) {
    if (auto registry = machine.registry().loadFile(folder / kRegistryFile); !registry) {
        return registry;
    }
    return readTree(folder / kFilesFolder, machine.files());
}

Result<void> readSimulationState(const std::filesystem::path& folder, Simulation& simulation) {
    const std::filesystem::path devicesPath = folder / kDevicesFile;
    std::ifstream in(devicesPath, std::ios::binary);
    if (!in) {
        return host::fail(devicesPath.string() + " is missing");
    }
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions turned off, bad text gives a discarded value instead of a throw. Valid JSON
    // that is no object, such as [], is refused as well.
    const json devices = json::parse(text.str(), nullptr, false);
    if (devices.is_discarded() || !devices.is_object()) {
        return host::fail(devicesPath.string() + " is no JSON object");
    }
    for (Machine* machine : {&simulation.handheld(), &simulation.pc()}) {
        if (auto read = readMachineState(folder / machine->name(), *machine); !read) {
            return read;
        }
    }
    // The `at` and `get` calls made while restoring report bad fields by throwing; the exception
    // ends here and callers get a failure that names the devices file.
    try {
        if (auto restored = restoreDevices(devices, folder, simulation); !restored) {
            return host::fail(devicesPath.string() + ": " + restored.error());
        }
    } catch (const json::exception& fault) {
        // A field missing or of another type.
        return host::fail(devicesPath.string() + ": " + fault.what());
    }
    return {};
}

}  // namespace simulator::web
