/*
 * Copies or empties a file tree by recursion from the root, listing one folder at a time and
 * building each path with child. Copying stops at the first error and reports its path and code,
 * leaving what was already copied; clearing ignores errors and goes on.
 */
#include "simulator/web/file_tree.h"

#include <vector>

#include "host/text/utf.h"
#include "platform/results.h"
#include "simulator/scenario/machine_files.h"

namespace simulator::web {

namespace {

constexpr char16_t kRoot[] = u"\\";

std::u16string child(const std::u16string& folder, const std::u16string& name) {
    return folder == kRoot ? kRoot + name : folder + u"\\" + name;
}

using host::text::utf8;

host::Result<void> copyFolder(sim::fs::FileSystem& from, sim::fs::FileSystem& to,
                              const std::u16string& folder) {
    std::vector<sim::fs::DirectoryEntry> entries;
    if (const std::uint32_t listed = from.list(folder, &entries);
        listed != platform::kErrorSuccess) {
        return host::fail("cannot list " + utf8(folder) + " (error " + std::to_string(listed) +
                          ")");
    }
    for (const auto& entry : entries) {
        const std::u16string path = child(folder, entry.name);
        if (entry.directory) {
            const std::uint32_t made = to.createDirectory(path);
            // A folder that is already there is accepted, so a copy can go into a tree that has
            // some of the same folders.
            if (made != platform::kErrorSuccess && made != platform::kErrorAlreadyExists) {
                return host::fail("cannot create " + utf8(path) + " (error " +
                                  std::to_string(made) + ")");
            }
            if (auto copied = copyFolder(from, to, path); !copied) {
                return copied;
            }
            continue;
        }
        std::string bytes;
        std::uint32_t result = readMachineFile(from, path, &bytes);
        if (result == platform::kErrorSuccess) {
            // Written only after a good read, so a failed read never replaces the target with
            // partial bytes; either error ends in the message below.
            result = writeMachineFile(to, path, bytes);
        }
        if (result != platform::kErrorSuccess) {
            return host::fail("cannot copy " + utf8(path) + " (error " + std::to_string(result) +
                              ")");
        }
    }
    return {};
}

void clearFolder(sim::fs::FileSystem& files, const std::u16string& folder) {
    std::vector<sim::fs::DirectoryEntry> entries;
    // An unlistable folder is passed over in silence, as clearTree has no result to report it
    // with.
    if (files.list(folder, &entries) != platform::kErrorSuccess) {
        return;
    }
    for (const auto& entry : entries) {
        const std::u16string path = child(folder, entry.name);
        if (entry.directory) {
            // Contents go first, so the folder is empty by the time it is removed, unless
            // something in it could not go.
            clearFolder(files, path);
            files.removeDirectory(path);
        } else {
            files.remove(path);
        }
    }
}

}  // namespace

host::Result<void> copyTree(sim::fs::FileSystem& from, sim::fs::FileSystem& to) {
    return copyFolder(from, to, kRoot);
}

void clearTree(sim::fs::FileSystem& files) {
    clearFolder(files, kRoot);
}

}  // namespace simulator::web
