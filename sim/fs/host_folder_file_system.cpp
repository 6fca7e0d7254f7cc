/*
 * Maps platform paths onto a folder of the host. A path is parsed, the root is opened afresh, and
 * openParent walks down one component at a time by folder descriptor; findEntry then matches the
 * last name against a scan of the open folder and describe classifies what it found. The
 * operations act on that descriptor and the spelling found on the host, not on a joined path
 * string. open, remove and replace also consult the sharing table, keyed by host spelling, so
 * different spellings of one name meet at one key. Host failures leave as platform errors, so
 * errno has to be read before another call can change it.
 */
#include "sim/fs/host_folder_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "host/text/utf.h"
#include "platform/files.h"
#include "platform/results.h"
#include "sim/fs/fs_name.h"
#include "sim/fs/host_error.h"
#include "sim/fs/host_open_file.h"
#include "sim/fs/open_rules.h"

namespace sim::fs {

namespace {

using platform::kErrorSuccess;

// What a name under the root stands for. kRefused: a link, pipe, device or socket; never used.
enum class HostType { kMissing, kFile, kFolder, kRefused };

// One name in a host folder, as findEntry and list see it. The default state stands for "nothing
// there", which is why findEntry resets to it before each scan.
struct HostEntry {
    // Stays kMissing until describe has looked at the entry; a lookup that matches nothing still
    // returns kErrorSuccess, so callers must test this.
    HostType type = HostType::kMissing;
    // The exact bytes on the host, which the *at calls need. Empty when nothing matched, until
    // open fills in the name it is about to create.
    std::string hostName;
    // The same name in UTF-16, used for ordering and for what a listing shows.
    std::u16string name;
    // Taken from the owner's write bit, for folders as well, though attributesOf ignores it there.
    bool readOnly = false;
    // Set for regular files only; a folder reports 0.
    std::uint64_t size = 0;
};

// Translates to the kinds planOpen understands. kRefused comes out as kMissing, so a caller must
// turn kRefused away first; otherwise a link would look like a free name that may be created.
EntryKind kindOf(HostType type) {
    switch (type) {
        case HostType::kFile:
            return EntryKind::kFile;
        case HostType::kFolder:
            return EntryKind::kFolder;
        case HostType::kMissing:
        case HostType::kRefused:
            break;
    }
    return EntryKind::kMissing;
}

// A folder reports the directory attribute alone, even when its owner may not write to it.
// kFileAttributeNormal is used only when there is nothing else to say, never combined with
// read-only.
std::uint32_t attributesOf(const HostEntry& entry) {
    if (entry.type == HostType::kFolder) {
        return platform::kFileAttributeDirectory;
    }
    return entry.readOnly ? platform::kFileAttributeReadOnly : platform::kFileAttributeNormal;
}

// True when the host name reads as one platform name, so a platform path can name it.
bool isPlatformName(std::u16string_view name) {
    // Parsing must give back one component equal to the input. A host name that the path rules
    // would split, alter or refuse could never be reached by a path, so showing it in a listing
    // would mislead.
    FsPath parsed;
    return FsPath::parse(name, &parsed) == kErrorSuccess && parsed.components().size() == 1 &&
           parsed.leaf() == name;
}

// Fills in the type of `entry->hostName` in `folder`, without following a link.
std::uint32_t describe(int folder, HostEntry* entry) {
    struct stat status {};
    // AT_SYMLINK_NOFOLLOW makes a link describe itself rather than its target, so it ends up as
    // kRefused below even when it points at a regular file.
    if (::fstatat(folder, entry->hostName.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return platformErrorFromErrno(errno, platform::kErrorFileNotFound);
    }
    if (S_ISREG(status.st_mode)) {
        entry->type = HostType::kFile;
        entry->size = static_cast<std::uint64_t>(status.st_size);
    } else if (S_ISDIR(status.st_mode)) {
        entry->type = HostType::kFolder;
    } else {
        entry->type = HostType::kRefused;
    }
    // Only the owner bit counts: mode 0644 is writable, 0444 is read-only, and 0464 is read-only
    // too, although the group may write.
    entry->readOnly = (status.st_mode & S_IWUSR) == 0;
    return kErrorSuccess;
}

// Calls `visit(hostName, name)` for each entry of `folder` whose host name is a platform name.
template <typename Visit>
std::uint32_t scanFolder(int folder, Visit visit) {
    // A descriptor of its own, so the scan starts at the beginning whatever `folder` has read.
    const int scanFd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (scanFd < 0) {
        return platformErrorFromErrno(errno, platform::kErrorPathNotFound);
    }
    // On success the stream owns scanFd and closedir closes it; only the failure branch has to
    // close it by hand.
    DIR* stream = ::fdopendir(scanFd);
    if (stream == nullptr) {
        // Saved before close, which may overwrite errno.
        const int error = errno;
        ::close(scanFd);
        return platformErrorFromErrno(error, platform::kErrorPathNotFound);
    }
    while (const dirent* item = ::readdir(stream)) {
        // This view points into the stream's own buffer, which the next readdir may overwrite, so
        // the visitor is handed a copy.
        const std::string_view hostName(item->d_name);
        if (hostName == "." || hostName == "..") {
            continue;
        }
        // A host name that is not UTF-8 has no platform spelling: it is not there.
        const auto name = host::text::exactUtf16(hostName);
        if (!name || !isPlatformName(*name)) {
            continue;
        }
        visit(std::string(hostName), *name);
    }
    ::closedir(stream);
    return kErrorSuccess;
}

// Looks `name` up in `folder` without regard to case. An exact spelling wins; among other
// spellings the lowest host name does, so the choice never depends on the scan order.
std::uint32_t findEntry(int folder, std::u16string_view name, HostEntry* entry) {
    *entry = HostEntry{};
    // Once an exact spelling is found the remaining entries are ignored; until then each better
    // candidate replaces the last. With "Save.dat" and "SAVE.DAT" on the host, asking for
    // "Save.dat" gives that one, while "save.dat" gives "SAVE.DAT", because 'A' sorts before 'a'
    // in the second position.
    bool exact = false;
    const std::uint32_t error =
        scanFolder(folder, [&](const std::string& hostName, const std::u16string& candidate) {
            if (exact || !namesEqual(candidate, name)) {
                return;
            }
            exact = candidate == name;
            if (exact || entry->hostName.empty() || hostName < entry->hostName) {
                entry->hostName = hostName;
                entry->name = candidate;
            }
        });
    // An empty hostName means no match: the result is kErrorSuccess with type kMissing, and each
    // caller decides what a missing name means to it.
    if (error != kErrorSuccess || entry->hostName.empty()) {
        return error;
    }
    // Described only after the scan, so a single stat is spent on the winner. An entry that
    // vanishes in between comes back as an error, not as kMissing.
    return describe(folder, entry);
}

// The host has no open mode without read or write, so an access that asks for neither gets
// O_RDONLY; HostOpenFile still refuses reads on it, because it checks the access bits itself.
int hostAccessFlags(std::uint32_t access) {
    const bool read = (access & platform::kGenericRead) != 0;
    const bool write = (access & platform::kGenericWrite) != 0;
    if (write) {
        return read ? O_RDWR : O_WRONLY;
    }
    return O_RDONLY;
}

// The root's key is empty, so a file "a.dat" in the root has the key "/a.dat", and one in "Saves"
// has "/Saves/a.dat". Host spellings go in, never the caller's, or two spellings of one file would
// get two keys.
std::string joinKey(const std::string& folderKey, const std::string& hostName) {
    return folderKey + "/" + hostName;
}

// True when two host names are links to one host file: a rename between them would do nothing.
bool sameHostFile(int folderA, const std::string& nameA, int folderB, const std::string& nameB) {
    // Device and inode together identify a host file. If either name cannot be examined the answer
    // is false, and replace goes on to the rename, which reports the failure.
    struct stat a {};
    struct stat b {};
    return ::fstatat(folderA, nameA.c_str(), &a, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstatat(folderB, nameB.c_str(), &b, AT_SYMLINK_NOFOLLOW) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

// Where a call that names an entry of a folder lands: the parsed path, its folder opened, the
// folder's sharing key and what stands there.
struct HostFolderFileSystem::HostLocation {
    // Must be checked for the root before leaf() is used.
    FsPath path;
    // Held open for the whole call, so the later unlinkat, renameat or mkdirat works in the very
    // folder that was searched, even if that folder is renamed meanwhile.
    UniqueFd folder;
    // Empty for the root; joined with the entry's host name it gives the sharing key.
    std::string folderKey;
    // Of type kMissing when the name is free, which is not an error here.
    HostEntry entry;
};

// Does not touch the host: each call opens the root again in openParent, so the folder may appear
// after construction.
HostFolderFileSystem::HostFolderFileSystem(std::filesystem::path root)
    : root_(std::move(root)), sharing_(SharingTable::create()) {}

// Succeeds for a missing last name, because open and createDirectory need the folder in that case;
// an error means that the path, a folder on the way or the lookup itself failed.
std::uint32_t HostFolderFileSystem::openEntry(std::u16string_view path, std::uint32_t rootError,
                                              HostLocation* where) const {
    if (const std::uint32_t error =
            openParent(path, &where->path, &where->folder, &where->folderKey);
        error != kErrorSuccess) {
        return error;
    }
    // The root has no parent and no leaf to look up. createDirectory passes kErrorAlreadyExists
    // for it, the other callers kErrorAccessDenied.
    if (where->path.isRoot()) {
        return rootError;
    }
    return findEntry(where->folder.get(), where->path.leaf(), &where->entry);
}

// Resolves every component but the last. For the components Saves, Slot1, a.dat the key grows from
// "" to "/Saves" to "/Saves/Slot1", and `folder` ends as the descriptor of Slot1. A path of one
// component, or the root itself, skips the loop and leaves the root open with an empty key.
std::uint32_t HostFolderFileSystem::openParent(std::u16string_view path, FsPath* parsed,
                                               UniqueFd* folder, std::string* folderKey) const {
    if (const std::uint32_t error = FsPath::parse(path, parsed); error != kErrorSuccess) {
        return error;
    }
    // The root itself is the one place a host link may be (it is the host's choice of folder).
    folder->reset(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder->valid()) {
        return platformErrorFromErrno(errno, platform::kErrorPathNotFound);
    }
    folderKey->clear();
    const auto& names = parsed->components();
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        HostEntry entry;
        if (const std::uint32_t error = findEntry(folder->get(), names[i], &entry);
            error != kErrorSuccess) {
            return error;
        }
        // Tested before the folder check so that a link on the way gives kErrorAccessDenied, while
        // a missing name or a plain file gives kErrorPathNotFound.
        if (entry.type == HostType::kRefused) {
            return platform::kErrorAccessDenied;
        }
        if (entry.type != HostType::kFolder) {
            return platform::kErrorPathNotFound;
        }
        // O_NOFOLLOW is needed although describe saw a folder: the name may have become a link
        // since. The new descriptor goes into `next` first because the open is relative to the one
        // it replaces.
        const int next = ::openat(folder->get(), entry.hostName.c_str(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            return platformErrorFromErrno(errno, platform::kErrorPathNotFound);
        }
        folder->reset(next);
        *folderKey = joinKey(*folderKey, entry.hostName);
    }
    return kErrorSuccess;
}

// Checks run from cheapest to most binding: arguments, path, open rules, sharing, and only then
// the host file. Nothing on the host is created or emptied until all the earlier ones have passed.
std::uint32_t HostFolderFileSystem::open(std::u16string_view path, std::uint32_t access,
                                         std::uint32_t share, std::uint32_t disposition,
                                         std::unique_ptr<OpenFile>* file, bool* existed) {
    if (file == nullptr) {
        return platform::kErrorInvalidParameter;
    }
    if (const std::uint32_t error = checkDisposition(disposition); error != kErrorSuccess) {
        return error;
    }
    HostLocation where;
    if (const std::uint32_t error = openEntry(path, platform::kErrorAccessDenied, &where);
        error != kErrorSuccess) {
        return error;
    }
    const FsPath& parsed = where.path;
    const UniqueFd& folder = where.folder;
    const std::string& folderKey = where.folderKey;
    HostEntry& entry = where.entry;
    // Has to precede planOpen, since kindOf would present the entry as missing.
    if (entry.type == HostType::kRefused) {
        return platform::kErrorAccessDenied;
    }
    // planOpen turns disposition, access and what stands there into three answers: create,
    // truncate, and whether the file existed. MemoryFileSystem uses the same function, so both
    // follow one set of rules.
    OpenPlan plan;
    if (const std::uint32_t error =
            planOpen(access, disposition, kindOf(entry.type), entry.readOnly, &plan);
        error != kErrorSuccess) {
        return error;
    }
    // A missing entry has no host name yet. The caller's spelling becomes the name on disk and
    // also the sharing key just below.
    if (plan.create) {
        entry.hostName = host::text::utf8(parsed.leaf());  // parsed names are well-formed
    }
    // Taken before the host open, so a sharing conflict cannot leave behind a new or emptied file.
    // It stays local until HostOpenFile takes it over, so the early returns below drop it.
    SharingTable::Lease lease;
    if (const std::uint32_t error = sharing_->acquire(joinKey(folderKey, entry.hostName),
                                                      plan.sharingAccess, share, &lease);
        error != kErrorSuccess) {
        return error;
    }
    // O_NONBLOCK: should a pipe or device slip in between the check and the open, opening it must
    // not hang; it is refused below. It changes nothing for a regular file.
    int flags = hostAccessFlags(access) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    // O_EXCL makes the open fail if something took the name after the lookup, rather than quietly
    // opening a file the plan believed absent.
    if (plan.create) {
        flags |= O_CREAT | O_EXCL;
    }
    // Mode 0666 is reduced by the process umask, and matters only when the file is created.
    UniqueFd opened(::openat(folder.get(), entry.hostName.c_str(), flags, 0666));
    if (!opened.valid()) {
        return platformErrorFromErrno(errno, platform::kErrorFileNotFound);
    }
    // Asks the descriptor, not the name, so the answer is about what was really opened.
    struct stat status {};
    if (::fstat(opened.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return platform::kErrorAccessDenied;
    }
    if (plan.truncate) {
        // An open that only reads still empties the file; it needs a descriptor that may write.
        UniqueFd writable;
        // Normally the descriptor just opened; replaced by a second, write-only one when the
        // caller did not ask for write access, as ftruncate fails on a descriptor opened
        // read-only.
        int target = opened.get();
        if ((access & platform::kGenericWrite) == 0) {
            writable.reset(::openat(folder.get(), entry.hostName.c_str(),
                                    O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            if (!writable.valid()) {
                return platformErrorFromErrno(errno, platform::kErrorFileNotFound);
            }
            target = writable.get();
        }
        if (::ftruncate(target, 0) != 0) {
            return platformErrorFromErrno(errno, platform::kErrorWriteFault);
        }
    }
    *file = std::make_unique<HostOpenFile>(std::move(opened), access, std::move(lease));
    if (existed != nullptr) {
        *existed = plan.existed;
    }
    return kErrorSuccess;
}

// Removes a file; a folder gets kErrorAccessDenied and must go through removeDirectory.
std::uint32_t HostFolderFileSystem::remove(std::u16string_view path) {
    HostLocation where;
    if (const std::uint32_t error = openEntry(path, platform::kErrorAccessDenied, &where);
        error != kErrorSuccess) {
        return error;
    }
    const UniqueFd& folder = where.folder;
    const std::string& folderKey = where.folderKey;
    const HostEntry& entry = where.entry;
    if (entry.type == HostType::kMissing) {
        return platform::kErrorFileNotFound;
    }
    // The read-only test has to be made here: on the host, unlinking depends on the permissions of
    // the folder, not on those of the file.
    if (entry.type != HostType::kFile || entry.readOnly) {
        return platform::kErrorAccessDenied;
    }
    // The host would let an open file be unlinked, so this check alone enforces the sharing rule.
    if (sharing_->isOpen(joinKey(folderKey, entry.hostName))) {
        return platform::kErrorSharingViolation;
    }
    if (::unlinkat(folder.get(), entry.hostName.c_str(), 0) != 0) {
        return platformErrorFromErrno(errno, platform::kErrorFileNotFound);
    }
    return kErrorSuccess;
}

// The source is checked completely before the destination is looked up, so when both are at fault
// the source's error is reported. A read-only source may be moved; a read-only destination may not
// be replaced.
std::uint32_t HostFolderFileSystem::replace(std::u16string_view source,
                                            std::u16string_view destination) {
    HostLocation fromLocation;
    if (const std::uint32_t error = openEntry(source, platform::kErrorAccessDenied, &fromLocation);
        error != kErrorSuccess) {
        return error;
    }
    const UniqueFd& fromFolder = fromLocation.folder;
    const std::string& fromKey = fromLocation.folderKey;
    const HostEntry& moved = fromLocation.entry;
    if (moved.type == HostType::kMissing) {
        return platform::kErrorFileNotFound;
    }
    if (moved.type != HostType::kFile) {
        return platform::kErrorAccessDenied;
    }
    const std::string movedKey = joinKey(fromKey, moved.hostName);
    if (sharing_->isOpen(movedKey)) {
        return platform::kErrorSharingViolation;
    }
    HostLocation toLocation;
    if (const std::uint32_t error =
            openEntry(destination, platform::kErrorAccessDenied, &toLocation);
        error != kErrorSuccess) {
        return error;
    }
    const FsPath& to = toLocation.path;
    const UniqueFd& toFolder = toLocation.folder;
    const std::string& toKey = toLocation.folderKey;
    const HostEntry& replaced = toLocation.entry;
    const std::string given = host::text::utf8(to.leaf());  // parsed names are well-formed
    // Rename onto the spelling the host already has. Using the given one would, on a
    // case-sensitive host, leave both "save.dat" and "SAVE.DAT" behind.
    const std::string& onto = replaced.type == HostType::kMissing ? given : replaced.hostName;
    if (replaced.type != HostType::kMissing) {
        const std::string replacedKey = joinKey(toKey, replaced.hostName);
        // Must come before the checks on the destination: a file moved onto itself succeeds even
        // when it is read-only. Replacing "a.txt" with "A.TXT", where only "a.txt" exists, ends
        // here and the host spelling stays as it was.
        if (replacedKey == movedKey) {
            return kErrorSuccess;  // the same file under another spelling: nothing to do
        }
        if (replaced.type != HostType::kFile || replaced.readOnly) {
            return platform::kErrorAccessDenied;
        }
        if (sharing_->isOpen(replacedKey)) {
            return platform::kErrorSharingViolation;
        }
    }
    // Reached with two different keys, so this is the case of two hard links, say "a.dat" and
    // "b.dat" on one inode. The host's rename would report success and leave both names in place.
    if (replaced.type != HostType::kMissing &&
        sameHostFile(fromFolder.get(), moved.hostName, toFolder.get(), onto)) {
        // Both names are one host file already; only the source name must go.
        if (::unlinkat(fromFolder.get(), moved.hostName.c_str(), 0) != 0) {
            return platformErrorFromErrno(errno, platform::kErrorFileNotFound);
        }
    } else if (::renameat(fromFolder.get(), moved.hostName.c_str(), toFolder.get(), onto.c_str()) !=
               0) {
        // EXDEV can occur inside the root when one of its folders is a mount point of another file
        // system.
        const int error = errno;
        return error == EXDEV ? platform::kErrorNotSameDevice
                              : platformErrorFromErrno(error, platform::kErrorFileNotFound);
    }
    // Equal when the destination was missing or already spelled as asked, and then there is
    // nothing to respell.
    if (onto != given) {
        // The new content is in place, whole; only its spelling is left to change. A host that
        // refuses that (or already holds the new spelling) keeps the old one: the file is no less
        // replaced.
        ::renameat2(toFolder.get(), onto.c_str(), toFolder.get(), given.c_str(), RENAME_NOREPLACE);
    }
    return kErrorSuccess;
}

// Creates one level only: a missing folder on the way fails in openParent with kErrorPathNotFound.
std::uint32_t HostFolderFileSystem::createDirectory(std::u16string_view path) {
    HostLocation where;
    if (const std::uint32_t error = openEntry(path, platform::kErrorAlreadyExists, &where);
        error != kErrorSuccess) {
        return error;
    }
    const FsPath& parsed = where.path;
    const UniqueFd& folder = where.folder;
    const HostEntry& entry = where.entry;
    if (entry.type != HostType::kMissing) {
        return platform::kErrorAlreadyExists;
    }
    const std::string hostName = host::text::utf8(parsed.leaf());
    if (::mkdirat(folder.get(), hostName.c_str(), 0777) != 0) {
        // EEXIST means the name was taken between the lookup and mkdirat, and gets the same answer
        // as if the lookup had seen it.
        const int error = errno;
        return error == EEXIST ? platform::kErrorAlreadyExists
                               : platformErrorFromErrno(error, platform::kErrorPathNotFound);
    }
    return kErrorSuccess;
}

std::uint32_t HostFolderFileSystem::removeDirectory(std::u16string_view path) {
    HostLocation where;
    if (const std::uint32_t error = openEntry(path, platform::kErrorAccessDenied, &where);
        error != kErrorSuccess) {
        return error;
    }
    const UniqueFd& folder = where.folder;
    const HostEntry& entry = where.entry;
    if (entry.type == HostType::kMissing) {
        return platform::kErrorFileNotFound;
    }
    if (entry.type != HostType::kFolder) {
        return platform::kErrorAccessDenied;
    }
    // AT_REMOVEDIR makes this an rmdir, which refuses a folder with any entry in it. Entries that
    // listings leave out count too, so a folder that lists as empty may still fail here.
    if (::unlinkat(folder.get(), entry.hostName.c_str(), AT_REMOVEDIR) != 0) {
        const int error = errno;
        // Some hosts say EEXIST for a folder that is not empty.
        return error == EEXIST ? platform::kErrorDirNotEmpty
                               : platformErrorFromErrno(error, platform::kErrorFileNotFound);
    }
    return kErrorSuccess;
}

// Runs as a chain on `result`: each step happens only while the earlier ones succeeded, so the
// output is written in one place, with kInvalidFileAttributes for any failure.
std::uint32_t HostFolderFileSystem::attributes(std::u16string_view path,
                                               std::uint32_t* attributes) {
    FsPath parsed;
    UniqueFd folder;
    std::string folderKey;
    HostEntry entry;
    std::uint32_t result = openParent(path, &parsed, &folder, &folderKey);
    // The root has no entry to look up and is reported as a plain folder.
    if (result == kErrorSuccess && parsed.isRoot()) {
        entry.type = HostType::kFolder;
    } else if (result == kErrorSuccess) {
        result = findEntry(folder.get(), parsed.leaf(), &entry);
    }
    if (result == kErrorSuccess && entry.type == HostType::kMissing) {
        result = platform::kErrorFileNotFound;
    } else if (result == kErrorSuccess && entry.type == HostType::kRefused) {
        result = platform::kErrorAccessDenied;
    }
    *attributes = result == kErrorSuccess ? attributesOf(entry) : platform::kInvalidFileAttributes;
    return result;
}

std::uint32_t HostFolderFileSystem::list(std::u16string_view folderPath,
                                         std::vector<DirectoryEntry>* entries) {
    if (entries == nullptr) {
        return platform::kErrorInvalidParameter;
    }
    // Cleared before the path is examined, so a failure after this point leaves an empty list, not
    // old entries.
    entries->clear();
    FsPath parsed;
    UniqueFd folder;
    std::string folderKey;
    if (const std::uint32_t error = openParent(folderPath, &parsed, &folder, &folderKey);
        error != kErrorSuccess) {
        return error;
    }
    if (!parsed.isRoot()) {
        HostEntry entry;
        if (const std::uint32_t error = findEntry(folder.get(), parsed.leaf(), &entry);
            error != kErrorSuccess) {
            return error;
        }
        if (entry.type == HostType::kRefused) {
            return platform::kErrorAccessDenied;
        }
        // A missing name and a file both give kErrorPathNotFound here, whereas attributes reports
        // a missing last name as kErrorFileNotFound.
        if (entry.type != HostType::kFolder) {
            return platform::kErrorPathNotFound;
        }
        // The argument is evaluated before reset runs, so the parent's descriptor is still held
        // while openat uses it.
        folder.reset(::openat(folder.get(), entry.hostName.c_str(),
                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!folder.valid()) {
            return platformErrorFromErrno(errno, platform::kErrorPathNotFound);
        }
    }
    // Gathered as HostEntry first because the sort needs the host name, which DirectoryEntry is
    // not given.
    std::vector<HostEntry> found;
    const int folderFd = folder.get();
    const std::uint32_t error =
        scanFolder(folderFd, [&](const std::string& hostName, const std::u16string& name) {
            HostEntry entry;
            entry.hostName = hostName;
            entry.name = name;
            // An entry that disappears between the scan and this look is left out rather than
            // failing the whole listing.
            if (describe(folderFd, &entry) == kErrorSuccess && entry.type != HostType::kRefused) {
                found.push_back(std::move(entry));
            }
        });
    if (error != kErrorSuccess) {
        return error;
    }
    // Sorted so the result does not depend on the host's scan order. Names that compare equal fall
    // back to the host bytes: "A.txt" comes before "a.txt", and both are listed even though a
    // lookup picks one.
    std::sort(found.begin(), found.end(), [](const HostEntry& a, const HostEntry& b) {
        const int order = compareNames(a.name, b.name);
        return order != 0 ? order < 0 : a.hostName < b.hostName;
    });
    for (const HostEntry& entry : found) {
        entries->push_back(DirectoryEntry{entry.name, entry.type == HostType::kFolder, entry.size,
                                          attributesOf(entry)});
    }
    return kErrorSuccess;
}

// Works on files only: the root, a folder and a missing name all give kErrorFileNotFound. The root
// gets there because its entry is never looked up and stays kMissing.
std::uint32_t HostFolderFileSystem::setReadOnly(std::u16string_view path, bool readOnly) {
    FsPath parsed;
    UniqueFd folder;
    std::string folderKey;
    if (const std::uint32_t error = openParent(path, &parsed, &folder, &folderKey);
        error != kErrorSuccess) {
        return error;
    }
    HostEntry entry;
    if (!parsed.isRoot()) {
        if (const std::uint32_t error = findEntry(folder.get(), parsed.leaf(), &entry);
            error != kErrorSuccess) {
            return error;
        }
    }
    if (entry.type == HostType::kRefused) {
        return platform::kErrorAccessDenied;
    }
    if (entry.type != HostType::kFile) {
        return platform::kErrorFileNotFound;
    }
    // Examined again because HostEntry keeps only the read-only flag, and the other permission
    // bits must be preserved.
    struct stat status {};
    if (::fstatat(folder.get(), entry.hostName.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return platformErrorFromErrno(errno, platform::kErrorFileNotFound);
    }
    // Setting clears all three write bits, but clearing restores only the owner's, so a round trip
    // can narrow the mode: 0664 becomes 0444, then 0644. The mask 07777 on the call below drops
    // the file type bits that st_mode also carries.
    const mode_t mode = readOnly ? (status.st_mode & ~mode_t{S_IWUSR | S_IWGRP | S_IWOTH})
                                 : (status.st_mode | S_IWUSR);
    // describe() has just seen a regular file, not a link, at this name.
    if (::fchmodat(folder.get(), entry.hostName.c_str(), mode & 07777, 0) != 0) {
        return platformErrorFromErrno(errno, platform::kErrorFileNotFound);
    }
    return kErrorSuccess;
}

}  // namespace sim::fs
