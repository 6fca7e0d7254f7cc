/*
 * Builds the report as one string, appended to section by section in a fixed order: files, memory
 * card, registry keys, barcode pod, processes, debug lines. Folders and keys are walked depth
 * first, each level indented two more spaces. The card and pod sections appear only where the
 * machine returns a non-null pointer for them.
 */
#include "simulator/machine_report.h"

#include <cstdio>

#include "host/text/utf.h"
#include "sim/hw/devices/handheld_devices.h"
#include "sim/machines/process.h"

namespace simulator {

namespace {

// The root is the empty path, so its children get paths that start with a backslash. A folder that
// cannot be listed adds nothing and the report goes on, so it reads like an empty one.
void listFolder(sim::fs::FileSystem& files, const std::u16string& folder, int depth,
                std::string& out) {
    std::vector<sim::fs::DirectoryEntry> entries;
    if (files.list(folder, &entries) != platform::kErrorSuccess) {
        return;
    }
    for (const auto& entry : entries) {
        out += std::string(static_cast<std::size_t>(2 * depth + 4), ' ');
        out += host::text::utf8(entry.name);
        if (entry.directory) {
            out += "\\\n";
            listFolder(files, folder + u"\\" + entry.name, depth + 1, out);
        } else {
            out += "  (" + std::to_string(entry.size) + " bytes)\n";
        }
    }
}

// Registry paths carry no leading backslash, unlike the file paths above: a top key is passed on
// as A, its subkey as A\B. Key names are listed, not their values.
void listKeys(sim::registry::RegistryStore& registry, sim::registry::RegistryRoot root,
              const std::u16string& path, int depth, std::string& out) {
    for (const auto& name : registry.subkeyNames(root, path)) {
        out += std::string(static_cast<std::size_t>(2 * depth + 4), ' ') + host::text::utf8(name) +
               "\n";
        listKeys(registry, root, path.empty() ? name : path + u"\\" + name, depth + 1, out);
    }
}

// The card's state and its own files; they are reached under its folder while it is in.
void reportCard(sim::hw::MemoryCard& card, std::string& out) {
    out += "  memory card: " + std::string(card.present() ? "present" : "absent") + ", folder \\" +
           host::text::utf8(card.folder()) + ", " + std::to_string(card.totalBytes()) + " bytes, " +
           std::to_string(card.freeBytes()) + " free" + (card.readOnly() ? ", read-only" : "") +
           "\n";
    out += "  card files:\n";
    listFolder(card.files(), u"", 0, out);
}

}  // namespace

std::string reportMachine(sim::machines::Machine& machine) {
    std::string out = "machine " + machine.name() + " (" +
                      (machine.kind() == sim::machines::MachineKind::Handheld ? "handheld" : "PC") +
                      ")\n";
    const auto& folder = machine.programFilesFolder();
    out +=
        "  program-files folder: " + (folder ? host::text::utf8(*folder) : std::string("(none)")) +
        "\n";
    out += "  files:\n";
    listFolder(machine.files(), u"", 0, out);
    if (sim::hw::HandheldDevices* devices = machine.devices()) {
        reportCard(devices->card, out);
    }
    out += "  registry, HKEY_LOCAL_MACHINE:\n";
    listKeys(machine.registry(), sim::registry::RegistryRoot::kLocalMachine, u"", 0, out);
    if (sim::hw::PodLines* pod = machine.podLines()) {
        // The longer text comes to 49 characters even with eight hex digits, so it fits with its
        // terminating zero.
        char line[64];
        if (pod->podFitted()) {
            std::snprintf(line, sizeof line, "  barcode pod: fitted, identification 0x%02X\n",
                          pod->podIdentification());
        } else {
            std::snprintf(line, sizeof line, "  barcode pod: none\n");
        }
        out += line;
    }
    std::size_t running = 0;
    for (const auto& process : machine.processes()) {
        // Ended processes in the list count as started but not as running: five entries, two of
        // them ended, give 3 running, 5 started.
        running += process->ended() ? 0 : 1;
    }
    out += "  processes: " + std::to_string(running) + " running, " +
           std::to_string(machine.processes().size()) + " started\n";
    out += "  debug lines: " + std::to_string(machine.debugLog().lines().size()) + "\n";
    return out;
}

}  // namespace simulator
