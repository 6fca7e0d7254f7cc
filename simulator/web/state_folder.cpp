#include "simulator/web/state_folder.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include "host/text/utf.h"
#include "platform/results.h"
#include "sim/fs/host_folder_file_system.h"
#include "simulator/scenario/machine_files.h"
#include "simulator/scenario/machine_text.h"

namespace simulator::web {

namespace {

constexpr char kRegistryFile[] = "registry.txt";
constexpr char kFilesFolder[] = "files";
constexpr char kSaved[] = "handheld";
constexpr char kSaving[] = "handheld.new";

std::u16string child(const std::u16string& folder, const std::u16string& name) {
    return folder == u"\\" ? u"\\" + name : folder + u"\\" + name;
}

// Copies every file and folder under `folder` of `from` into `to`.
bool copyTree(sim::fs::FileSystem& from, sim::fs::FileSystem& to, const std::u16string& folder,
              std::string& error) {
    std::vector<sim::fs::DirectoryEntry> entries;
    if (const std::uint32_t listed = from.list(folder, &entries);
        listed != platform::kErrorSuccess) {
        error =
            "cannot list " + host::text::utf8(folder) + " (error " + std::to_string(listed) + ")";
        return false;
    }
    for (const auto& entry : entries) {
        const std::u16string path = child(folder, entry.name);
        if (entry.directory) {
            to.createDirectory(path);
            if (!copyTree(from, to, path, error)) {
                return false;
            }
            continue;
        }
        std::string bytes;
        std::uint32_t result = readMachineFile(from, path, &bytes);
        if (result == platform::kErrorSuccess) {
            result = writeMachineFile(to, path, bytes);
        }
        if (result != platform::kErrorSuccess) {
            error =
                "cannot copy " + host::text::utf8(path) + " (error " + std::to_string(result) + ")";
            return false;
        }
    }
    return true;
}

// Empties `folder` of `files`, folders and all.
void clearTree(sim::fs::FileSystem& files, const std::u16string& folder) {
    std::vector<sim::fs::DirectoryEntry> entries;
    if (files.list(folder, &entries) != platform::kErrorSuccess) {
        return;
    }
    for (const auto& entry : entries) {
        const std::u16string path = child(folder, entry.name);
        if (entry.directory) {
            clearTree(files, path);
            files.removeDirectory(path);
        } else {
            files.remove(path);
        }
    }
}

}  // namespace

std::filesystem::path StateFolder::defaultRoot() {
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && *state != '\0') {
        return std::filesystem::path(state) / "talvik-sim";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "state" / "talvik-sim";
    }
    return {};
}

bool StateFolder::holdsState() const {
    std::error_code ignored;
    return std::filesystem::is_regular_file(root_ / kSaved / kRegistryFile, ignored);
}

bool StateFolder::load(sim::machines::Machine& handheld, std::string& error) const {
    const std::filesystem::path saved = root_ / kSaved;
    if (auto loaded = handheld.registry().loadFile(saved / kRegistryFile); !loaded) {
        error = loaded.error();
        return false;
    }
    sim::fs::HostFolderFileSystem host(saved / kFilesFolder);
    clearTree(handheld.files(), u"\\");
    return copyTree(host, handheld.files(), u"\\", error);
}

bool StateFolder::save(sim::machines::Machine& handheld, std::string& error) const {
    const std::filesystem::path saving = root_ / kSaving;
    const std::filesystem::path saved = root_ / kSaved;
    std::error_code failure;
    std::filesystem::remove_all(saving, failure);
    std::filesystem::create_directories(saving / kFilesFolder, failure);
    if (failure) {
        error = "cannot create " + saving.string() + ": " + failure.message();
        return false;
    }
    if (auto written = handheld.registry().saveFile(saving / kRegistryFile); !written) {
        error = written.error();
        return false;
    }
    sim::fs::HostFolderFileSystem host(saving / kFilesFolder);
    if (!copyTree(handheld.files(), host, u"\\", error)) {
        return false;
    }
    std::filesystem::remove_all(saved, failure);
    std::filesystem::rename(saving, saved, failure);
    if (failure) {
        error = "cannot replace " + saved.string() + ": " + failure.message();
        return false;
    }
    return true;
}

}  // namespace simulator::web
