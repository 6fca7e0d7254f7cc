/*
 * Sends each file system call either to the base or to the mount named by the path's first
 * component. Every call first has route split the path into a mount and an inner path, then
 * answers for the mount's own folder here, applies the read-only rule, and forwards what is left.
 * A listing of the root is the one result that is merged from the base and the mount table. Opened
 * files are handed over as the target file system made them, so later reads and writes do not pass
 * through here.
 */
#include "sim/fs/mounting_file_system.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/results.h"
#include "sim/fs/fs_name.h"
#include "sim/fs/fs_path.h"

namespace sim::fs {

namespace {

using platform::kErrorSuccess;

// kOpenAlways is left out because whether it changes anything depends on the file being there;
// open deals with it separately.
bool changesContent(std::uint32_t access, std::uint32_t disposition) {
    return (access & platform::kGenericWrite) != 0 || disposition == platform::kCreateNew ||
           disposition == platform::kCreateAlways || disposition == platform::kTruncateExisting;
}

}  // namespace

const MountingFileSystem::Mount* MountingFileSystem::findMount(std::u16string_view name) const {
    for (const Mount& m : mounts_) {
        if (namesEqual(m.name, name)) {
            return &m;
        }
    }
    return nullptr;
}

void MountingFileSystem::route(std::u16string_view path, Route* result) const {
    *result = Route{};
    FsPath parsed;
    // An unparsable path goes on unchanged, so the error comes from the base. The root has no
    // first component to look up, so it must leave here before front() is called.
    if (mounts_.empty() || FsPath::parse(path, &parsed) != kErrorSuccess || parsed.isRoot()) {
        result->inner = std::u16string(path);  // the base gives its own answer
        return;
    }
    const Mount* mount = findMount(parsed.components().front());
    if (mount == nullptr) {
        result->inner = std::u16string(path);
        return;
    }
    result->mount = mount;
    result->mountFolder = parsed.components().size() == 1;
    for (std::size_t i = 1; i < parsed.components().size(); ++i) {
        result->inner += u'\\';
        result->inner += parsed.components()[i];
    }
    // Only the mount's own folder leaves this empty; it stands for the root of the mounted file
    // system.
    if (result->inner.empty()) {
        result->inner = u"\\";
    }
}

std::uint32_t MountingFileSystem::open(std::u16string_view path, std::uint32_t access,
                                       std::uint32_t share, std::uint32_t disposition,
                                       std::unique_ptr<OpenFile>* file, bool* existed) {
    Route r;
    route(path, &r);
    if (r.mount == nullptr) {
        return base_.open(r.inner, access, share, disposition, file, existed);
    }
    if (r.mountFolder) {
        return platform::kErrorAccessDenied;
    }
    if (!r.mount->readOnly) {
        return r.mount->files->open(r.inner, access, share, disposition, file, existed);
    }
    // Decided without asking the mount, so opening a missing file for writing gives
    // kErrorWriteProtect, not kErrorFileNotFound.
    if (changesContent(access, disposition)) {
        return platform::kErrorWriteProtect;
    }
    if (disposition == platform::kOpenAlways) {
        // Reading an existing file is fine; creating a missing one is not.
        const std::uint32_t error =
            r.mount->files->open(r.inner, access, share, platform::kOpenExisting, file, existed);
        // Only the missing file itself is translated, since that is where kOpenAlways would have
        // created one. Other errors, such as a missing folder on the way, pass through.
        return error == platform::kErrorFileNotFound ? platform::kErrorWriteProtect : error;
    }
    return r.mount->files->open(r.inner, access, share, disposition, file, existed);
}

std::uint32_t MountingFileSystem::remove(std::u16string_view path) {
    Route r;
    route(path, &r);
    if (r.mount == nullptr) {
        return base_.remove(r.inner);
    }
    if (r.mountFolder) {
        return platform::kErrorAccessDenied;
    }
    return r.mount->readOnly ? platform::kErrorWriteProtect : r.mount->files->remove(r.inner);
}

std::uint32_t MountingFileSystem::replace(std::u16string_view source,
                                          std::u16string_view destination) {
    Route from;
    Route to;
    route(source, &from);
    route(destination, &to);
    // Tested before the mounts are compared, so replacing a base file onto a mount's folder gives
    // kErrorAccessDenied, not kErrorNotSameDevice.
    if (from.mountFolder || to.mountFolder) {
        return platform::kErrorAccessDenied;  // a mount's own folder is a folder
    }
    // Both routes were taken from the same unchanged table, so equal pointers mean the same mount,
    // and two nulls mean both paths lie on the base.
    if (from.mount != to.mount) {
        return platform::kErrorNotSameDevice;
    }
    if (from.mount == nullptr) {
        return base_.replace(from.inner, to.inner);
    }
    return from.mount->readOnly ? platform::kErrorWriteProtect
                                : from.mount->files->replace(from.inner, to.inner);
}

std::uint32_t MountingFileSystem::createDirectory(std::u16string_view path) {
    Route r;
    route(path, &r);
    if (r.mount == nullptr) {
        return base_.createDirectory(r.inner);
    }
    // Comes before the read-only test: the folder exists on a read-only mount as well, and that is
    // the answer given.
    if (r.mountFolder) {
        return platform::kErrorAlreadyExists;
    }
    return r.mount->readOnly ? platform::kErrorWriteProtect
                             : r.mount->files->createDirectory(r.inner);
}

std::uint32_t MountingFileSystem::removeDirectory(std::u16string_view path) {
    Route r;
    route(path, &r);
    if (r.mount == nullptr) {
        return base_.removeDirectory(r.inner);
    }
    if (r.mountFolder) {
        return platform::kErrorAccessDenied;
    }
    return r.mount->readOnly ? platform::kErrorWriteProtect
                             : r.mount->files->removeDirectory(r.inner);
}

std::uint32_t MountingFileSystem::attributes(std::u16string_view path, std::uint32_t* attributes) {
    Route r;
    route(path, &r);
    if (r.mount == nullptr) {
        return base_.attributes(r.inner, attributes);
    }
    // Answered here because the base need not hold anything under the mount's name.
    if (r.mountFolder) {
        *attributes = platform::kFileAttributeDirectory;
        return kErrorSuccess;
    }
    return r.mount->files->attributes(r.inner, attributes);
}

std::uint32_t MountingFileSystem::list(std::u16string_view folder,
                                       std::vector<DirectoryEntry>* entries) {
    Route r;
    route(folder, &r);
    // The mount's own folder needs no special case, as its inner path is already the root of the
    // mounted file system.
    if (r.mount != nullptr) {
        return r.mount->files->list(r.inner, entries);
    }
    const std::uint32_t error = base_.list(r.inner, entries);
    FsPath parsed;
    // Parsed again because a Route does not tell the root from any other path on the base. Mounts
    // are top-level only, so deeper listings of the base are returned as they are.
    if (error != kErrorSuccess || FsPath::parse(folder, &parsed) != kErrorSuccess ||
        !parsed.isRoot()) {
        return error;
    }
    // The root shows each mount as a folder, in place of anything of the same name.
    for (const Mount& m : mounts_) {
        // A base entry of this name cannot be reached by path while the mount is there, and
        // leaving it in would show the name twice.
        std::erase_if(*entries,
                      [&](const DirectoryEntry& e) { return namesEqual(e.name, m.name); });
        entries->push_back({m.name, true, 0, platform::kFileAttributeDirectory});
    }
    // The mounts were appended at the end, so the whole list is put back in name order.
    std::sort(entries->begin(), entries->end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) {
                  return compareNames(a.name, b.name) < 0;
              });
    return kErrorSuccess;
}

void MountingFileSystem::mount(std::u16string_view name, FileSystem& files, bool readOnly) {
    // Removing the old mount first keeps names unique, so findMount has at most one match.
    unmount(name);
    mounts_.push_back({std::u16string(name), &files, readOnly});
}

// Does nothing when no mount has the name. The mounted file system itself is left untouched.
void MountingFileSystem::unmount(std::u16string_view name) {
    std::erase_if(mounts_, [&](const Mount& m) { return namesEqual(m.name, name); });
}

std::u16string MountingFileSystem::mountOf(std::u16string_view path) const {
    Route r;
    route(path, &r);
    return r.mount != nullptr ? r.mount->name : std::u16string();
}

}  // namespace sim::fs
