/*
 * Implements the file system on a tree of nodes in memory. The tree, the sharing table and the
 * fault hook all live in one MemoryVolume, which open also passes to the files it hands out. Each
 * platform call first enters the fault hook with its own operation and gives up with the error it
 * returns; it then resolves the path, runs its checks and changes the tree last. writeFile,
 * readFile, exists and setReadOnly bypass the hook, so they can prepare or inspect contents
 * without setting off a fault.
 */
#include "sim/fs/memory_file_system.h"

#include <algorithm>
#include <utility>

#include "platform/files.h"
#include "platform/results.h"
#include "sim/fs/fs_path.h"
#include "sim/fs/memory_open_file.h"
#include "sim/fs/open_rules.h"

namespace sim::fs {

namespace {

using platform::kErrorSuccess;

// A null node is how the volume's lookups say that nothing stands at a name.
EntryKind kindOf(const MemoryNode* node) {
    if (node == nullptr) {
        return EntryKind::kMissing;
    }
    return node->directory ? EntryKind::kFolder : EntryKind::kFile;
}

// Gives the same answers as the host version: a folder is only a directory, and read-only replaces
// normal instead of adding to it.
std::uint32_t attributesOf(const MemoryNode& node) {
    if (node.directory) {
        return platform::kFileAttributeDirectory;
    }
    return node.readOnly ? platform::kFileAttributeReadOnly : platform::kFileAttributeNormal;
}

}  // namespace

// The volume is held by a shared pointer because open files receive it too.
MemoryFileSystem::MemoryFileSystem() : volume_(std::make_shared<MemoryVolume>()) {}

// Resolves a path to its folder and node. A missing folder is an error, but a missing last name is
// a success with a null node, because open and createDirectory need the folder then. For the root,
// folder and node are the same, so callers must rule the root out before using its leaf.
std::uint32_t MemoryFileSystem::locate(std::u16string_view path, Location* where) const {
    if (const std::uint32_t error = FsPath::parse(path, &where->path); error != kErrorSuccess) {
        return error;
    }
    where->folder = volume_->findParent(where->path);
    if (where->folder == nullptr) {
        return platform::kErrorPathNotFound;
    }
    where->node = where->path.isRoot() ? where->folder
                                       : MemoryVolume::child(*where->folder, where->path.leaf());
    return kErrorSuccess;
}

// The fault hook is entered before even the arguments are checked, so a call with bad arguments
// passes through it as well.
std::uint32_t MemoryFileSystem::open(std::u16string_view path, std::uint32_t access,
                                     std::uint32_t share, std::uint32_t disposition,
                                     std::unique_ptr<OpenFile>* file, bool* existed) {
    if (const std::uint32_t error = volume_->faults().enter(FsOperation::kOpen);
        error != kErrorSuccess) {
        return error;
    }
    if (file == nullptr) {
        return platform::kErrorInvalidParameter;
    }
    if (const std::uint32_t error = checkDisposition(disposition); error != kErrorSuccess) {
        return error;
    }
    Location where;
    if (const std::uint32_t error = locate(path, &where); error != kErrorSuccess) {
        return error;
    }
    const FsPath& parsed = where.path;
    MemoryNode* folder = where.folder;
    MemoryNode* node = where.node;
    OpenPlan plan;
    // The read-only flag is read only when there is a node; a missing file counts as writable.
    if (const std::uint32_t error =
            planOpen(access, disposition, kindOf(node), node != nullptr && node->readOnly, &plan);
        error != kErrorSuccess) {
        return error;
    }
    // Acquired before the tree is touched: a sharing conflict neither creates a file nor empties
    // an existing one.
    SharingTable::Lease lease;
    if (const std::uint32_t error = volume_->sharing().acquire(MemoryVolume::sharingKey(parsed),
                                                               plan.sharingAccess, share, &lease);
        error != kErrorSuccess) {
        return error;
    }
    // Creation needs no truncation, since the new file has no content. Otherwise the plan concerns
    // the node that was found.
    if (plan.create) {
        node = &volume_->addChild(*folder, parsed.leaf(), false);
    } else if (plan.truncate) {
        volume_->resize(*node, 0);
    }
    *file = std::make_unique<MemoryOpenFile>(volume_, node, access, std::move(lease));
    if (existed != nullptr) {
        *existed = plan.existed;
    }
    return kErrorSuccess;
}

std::uint32_t MemoryFileSystem::remove(std::u16string_view path) {
    if (const std::uint32_t error = volume_->faults().enter(FsOperation::kRemove);
        error != kErrorSuccess) {
        return error;
    }
    Location where;
    if (const std::uint32_t error = locate(path, &where); error != kErrorSuccess) {
        return error;
    }
    // A missing folder on the way was already reported by locate as kErrorPathNotFound; this is
    // only the last name.
    if (where.node == nullptr) {
        return platform::kErrorFileNotFound;
    }
    // Turns the root away too, as its node is a directory.
    if (where.node->directory || where.node->readOnly) {
        return platform::kErrorAccessDenied;
    }
    // An open file was handed a pointer to its node, so the node must stay in the tree until the
    // lease is gone.
    if (volume_->sharing().isOpen(MemoryVolume::sharingKey(where.path))) {
        return platform::kErrorSharingViolation;
    }
    volume_->removeChild(*where.folder, where.path.leaf());
    return kErrorSuccess;
}

std::uint32_t MemoryFileSystem::replace(std::u16string_view source,
                                        std::u16string_view destination) {
    // Every check comes before the move, and the move is one step: a fault or a power cut leaves
    // both names as they were.
    if (const std::uint32_t error = volume_->faults().enter(FsOperation::kReplace);
        error != kErrorSuccess) {
        return error;
    }
    // Both paths must parse before anything else is looked at.
    FsPath checked;
    // Without this, a malformed destination would be noticed only after the source checks, and a
    // missing source would hide it. `checked` is just a place to parse into; locate parses both
    // paths again.
    if (const std::uint32_t error = FsPath::parse(source, &checked); error != kErrorSuccess) {
        return error;
    }
    if (const std::uint32_t error = FsPath::parse(destination, &checked); error != kErrorSuccess) {
        return error;
    }
    Location from;
    if (const std::uint32_t error = locate(source, &from); error != kErrorSuccess) {
        return error;
    }
    // From here the source is checked before the destination is located. Its read-only flag is not
    // looked at, so a read-only file may be moved, as on the host.
    const MemoryNode* moved = from.node;
    if (moved == nullptr) {
        return platform::kErrorFileNotFound;
    }
    if (moved->directory) {
        return platform::kErrorAccessDenied;
    }
    if (volume_->sharing().isOpen(MemoryVolume::sharingKey(from.path))) {
        return platform::kErrorSharingViolation;
    }
    Location to;
    if (const std::uint32_t error = locate(destination, &to); error != kErrorSuccess) {
        return error;
    }
    const MemoryNode* replaced = to.node;
    // Comparing nodes rather than names catches a move onto another spelling of the same file. It
    // must precede the next two checks, so that a read-only file moved onto itself succeeds.
    // `moved` is not null here, so a missing destination cannot match.
    if (replaced == moved) {
        return kErrorSuccess;  // the same file under another spelling: nothing to do
    }
    if (replaced != nullptr && (replaced->directory || replaced->readOnly)) {
        return platform::kErrorAccessDenied;
    }
    if (replaced != nullptr && volume_->sharing().isOpen(MemoryVolume::sharingKey(to.path))) {
        return platform::kErrorSharingViolation;
    }
    // Takes the destination's leaf as the new name. Anything still standing there is a writable
    // file that nobody has open.
    volume_->moveChild(*from.folder, from.path.leaf(), *to.folder, to.path.leaf());
    return kErrorSuccess;
}

std::uint32_t MemoryFileSystem::createDirectory(std::u16string_view path) {
    if (const std::uint32_t error = volume_->faults().enter(FsOperation::kCreateDirectory);
        error != kErrorSuccess) {
        return error;
    }
    Location where;
    if (const std::uint32_t error = locate(path, &where); error != kErrorSuccess) {
        return error;
    }
    if (where.node != nullptr) {  // the root too
        return platform::kErrorAlreadyExists;
    }
    // Only the last component is created; writeFile, by contrast, makes the whole chain of
    // folders.
    volume_->addChild(*where.folder, where.path.leaf(), true);
    return kErrorSuccess;
}

std::uint32_t MemoryFileSystem::removeDirectory(std::u16string_view path) {
    if (const std::uint32_t error = volume_->faults().enter(FsOperation::kRemoveDirectory);
        error != kErrorSuccess) {
        return error;
    }
    Location where;
    if (const std::uint32_t error = locate(path, &where); error != kErrorSuccess) {
        return error;
    }
    // Needs its own test: the root is a directory, so it would pass the checks below and, when
    // empty, reach removeChild without a name to remove.
    if (where.path.isRoot()) {
        return platform::kErrorAccessDenied;
    }
    if (where.node == nullptr) {
        return platform::kErrorFileNotFound;
    }
    if (!where.node->directory) {
        return platform::kErrorAccessDenied;
    }
    // Keeps removal to a single node, so no open file can lose its folder this way.
    if (!where.node->children.empty()) {
        return platform::kErrorDirNotEmpty;
    }
    volume_->removeChild(*where.folder, where.path.leaf());
    return kErrorSuccess;
}

std::uint32_t MemoryFileSystem::attributes(std::u16string_view path, std::uint32_t* attributes) {
    std::uint32_t result = volume_->faults().enter(FsOperation::kAttributes);
    // Holds the invalid value until a node is found, so a fault, a bad path and a missing name all
    // report it.
    std::uint32_t found = platform::kInvalidFileAttributes;
    FsPath parsed;
    if (result == kErrorSuccess) {
        result = FsPath::parse(path, &parsed);
    }
    if (result == kErrorSuccess) {
        // The parent is looked up separately only to tell a missing folder (kErrorPathNotFound)
        // from a missing last name (kErrorFileNotFound); `find` alone gives null for both.
        const MemoryNode* folder = volume_->findParent(parsed);
        const MemoryNode* node = volume_->find(parsed);
        if (folder == nullptr) {
            result = platform::kErrorPathNotFound;
        } else if (node == nullptr) {
            result = platform::kErrorFileNotFound;
        } else {
            found = attributesOf(*node);
        }
    }
    *attributes = found;
    return result;
}

std::uint32_t MemoryFileSystem::list(std::u16string_view folder,
                                     std::vector<DirectoryEntry>* entries) {
    if (const std::uint32_t error = volume_->faults().enter(FsOperation::kList);
        error != kErrorSuccess) {
        return error;
    }
    if (entries == nullptr) {
        return platform::kErrorInvalidParameter;
    }
    // Comes after the fault hook, so a call stopped by a fault leaves the caller's list as it was,
    // while a bad path leaves it empty.
    entries->clear();
    FsPath parsed;
    if (const std::uint32_t error = FsPath::parse(folder, &parsed); error != kErrorSuccess) {
        return error;
    }
    const MemoryNode* node = volume_->find(parsed);
    // A missing folder and a file in its place give one error, matching the host version.
    if (node == nullptr || !node->directory) {
        return platform::kErrorPathNotFound;
    }
    for (const auto& [key, child] : node->children) {
        entries->push_back(DirectoryEntry{child->name, child->directory, child->content.size(),
                                          attributesOf(*child)});
    }
    return kErrorSuccess;
}

// Puts a whole file in place, creating missing folders on the way. It takes no lease and ignores
// the read-only flag, so it can also overwrite a read-only file. An error can come up only while
// walking nodes that already exist, because below a newly made folder everything is new; a failed
// path therefore leaves no stray folders.
std::uint32_t MemoryFileSystem::writeFile(std::u16string_view path,
                                          std::span<const std::uint8_t> bytes) {
    FsPath parsed;
    if (const std::uint32_t error = FsPath::parse(path, &parsed); error != kErrorSuccess) {
        return error;
    }
    if (parsed.isRoot()) {
        return platform::kErrorAccessDenied;
    }
    MemoryNode* folder = &volume_->root();
    const auto& names = parsed.components();
    // Stops before the last component. For Data, Maps, a.bin it finds or creates Data and Maps,
    // and `folder` ends at Maps.
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        MemoryNode* next = MemoryVolume::child(*folder, names[i]);
        if (next == nullptr) {
            next = &volume_->addChild(*folder, names[i], true);
        } else if (!next->directory) {
            return platform::kErrorPathNotFound;
        }
        folder = next;
    }
    MemoryNode* file = MemoryVolume::child(*folder, parsed.leaf());
    if (file == nullptr) {
        file = &volume_->addChild(*folder, parsed.leaf(), false);
    } else if (file->directory) {
        return platform::kErrorAccessDenied;
    }
    // Emptied first so that no old tail survives: writing 4 bytes over a file of 10 leaves 4, not
    // 10.
    volume_->resize(*file, 0);
    volume_->write(*file, 0, bytes.data(), bytes.size());
    return kErrorSuccess;
}

// Stores exactly the characters of the view, with no terminator added and no line ends converted.
std::uint32_t MemoryFileSystem::writeFile(std::u16string_view path, std::string_view text) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(text.data());
    return writeFile(path, std::span<const std::uint8_t>(first, text.size()));
}

// Returns a copy, so later writes do not change it. An empty file gives an empty vector, while a
// missing file, a folder or a malformed path gives nullopt.
std::optional<std::vector<std::uint8_t>> MemoryFileSystem::readFile(
    std::u16string_view path) const {
    const MemoryNode* node = lookUp(path);
    if (node == nullptr || node->directory) {
        return std::nullopt;
    }
    const auto bytes = node->content.bytes();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// True for folders as well as files; a malformed path counts as not existing.
bool MemoryFileSystem::exists(std::u16string_view path) const {
    return lookUp(path) != nullptr;
}

// Changes only the flag, which open, remove and replace consult on their next call. A folder gets
// kErrorFileNotFound, as on the host.
std::uint32_t MemoryFileSystem::setReadOnly(std::u16string_view path, bool readOnly) {
    FsPath parsed;
    if (const std::uint32_t error = FsPath::parse(path, &parsed); error != kErrorSuccess) {
        return error;
    }
    if (volume_->findParent(parsed) == nullptr) {
        return platform::kErrorPathNotFound;
    }
    MemoryNode* node = volume_->find(parsed);
    if (node == nullptr || node->directory) {
        return platform::kErrorFileNotFound;
    }
    node->readOnly = readOnly;
    return kErrorSuccess;
}

// Folds a malformed path and a missing name into null, for callers that only need to know whether
// a node is there.
MemoryNode* MemoryFileSystem::lookUp(std::u16string_view path) const {
    FsPath parsed;
    if (FsPath::parse(path, &parsed) != kErrorSuccess) {
        return nullptr;
    }
    return volume_->find(parsed);
}

}  // namespace sim::fs
