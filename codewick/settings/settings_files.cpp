/*
 * Builds the paths of the settings files and moves the record to and from them as one block of raw
 * bytes of fixed size. buildPaths fills the table that path reads from, and leaves an empty string
 * for a path that does not fit; reading and writing both refuse an empty path. A write goes to a
 * temporary file first and replaces the target only once complete.
 */
#include "codewick/settings/settings_files.h"

#include <algorithm>

namespace codewick::settings {

namespace {

constexpr char16_t kFallbackFolder[] = u"\\Program Files";
constexpr char16_t kSubFolder[] = u"\\Codewick\\";
// The order must match the SettingsFile values, because path uses them as the index.
constexpr const char16_t* kFileNames[kSettingsFileCount] = {
    u"defaults.cfg", u"LastUser.cfg", u"Profile1.cfg",
    u"Profile2.cfg", u"Profile3.cfg", u"Profile4.cfg",
};
constexpr char16_t kTemporaryExtension[] = u".tmp";

std::size_t length(const char16_t* text) {
    std::size_t n = 0;
    while (text[n] != u'\0') {
        ++n;
    }
    return n;
}

// Appends `text` at `*used` when it fits with its terminator; false (and nothing changed
// beyond the terminator already there) when it does not.
bool append(char16_t* buffer, std::size_t capacity, std::size_t* used, const char16_t* text) {
    const std::size_t n = length(text);
    // The 1 is for the terminator: with capacity 8 and 5 used, a text of 2 fits and one of 3 does
    // not.
    if (*used + n + 1 > capacity) {
        return false;
    }
    std::copy(text, text + n + 1, buffer + *used);
    *used += n;
    return true;
}

// The temporary file beside `path`: its extension replaced by ".tmp", or ".tmp" appended.
bool temporaryPathFor(const char16_t* path, char16_t* buffer, std::size_t capacity) {
    std::size_t n = length(path);
    std::size_t stem = n;
    // Searches backwards and stops at the first backslash, so a dot in a folder name is not taken
    // for an extension: \a.b\file becomes \a.b\file.tmp, and \a\x.cfg becomes \a\x.tmp.
    for (std::size_t i = n; i > 0; --i) {
        if (path[i - 1] == u'.') {
            stem = i - 1;
            break;
        }
        if (path[i - 1] == u'\\') {
            break;
        }
    }
    // The array size counts the terminator, so ".tmp" needs 5 places after the stem.
    if (stem + sizeof kTemporaryExtension / sizeof(char16_t) > capacity) {
        return false;
    }
    std::copy(path, path + stem, buffer);
    std::size_t used = stem;
    buffer[used] = u'\0';
    return append(buffer, capacity, &used, kTemporaryExtension);
}

}  // namespace

void SettingsFiles::buildPaths() {
    char16_t folder[kPathCapacity];
    if (!system_.files().getProgramFilesFolder(folder, kPathCapacity)) {
        // The end of the array lies past its terminator, so that is copied too.
        std::copy(std::begin(kFallbackFolder), std::end(kFallbackFolder), folder);
    }
    for (std::size_t i = 0; i < kSettingsFileCount; ++i) {
        PathBuffer& path = paths_[i];
        std::size_t used = 0;
        path[0] = u'\0';
        if (!append(path.data(), kPathCapacity, &used, folder) ||
            !append(path.data(), kPathCapacity, &used, kSubFolder) ||
            !append(path.data(), kPathCapacity, &used, kFileNames[i])) {
            // Drops a partly built path, which could otherwise name just the folder.
            path[0] = u'\0';
        }
    }
}

const char16_t* SettingsFiles::path(SettingsFile file) const {
    return paths_[static_cast<std::size_t>(file)].data();
}

bool SettingsFiles::readSettingsFile(const char16_t* path, SettingsRecord& record) {
    if (path == nullptr || path[0] == u'\0') {
        return false;
    }
    auto& files = system_.files();
    platform::Handle file = files.createFile(path, platform::kGenericRead, 0,
                                             platform::kOpenExisting,
                                             platform::kFileAttributeNormal);
    if (!file.valid()) {
        return false;
    }
    // Read into a local copy first, so a failed or short read leaves the caller's record as it
    // was.
    std::array<std::uint8_t, kSettingsRecordSize> bytes;
    std::uint32_t read = 0;
    const bool ok = files.readFile(file, bytes.data(), kSettingsRecordSize, &read) &&
                    read == kSettingsRecordSize;
    system_.kernel().closeHandle(file);
    if (ok) {
        record.bytes = bytes;
    }
    return ok;
}

bool SettingsFiles::writeSettingsFile(const char16_t* path, const SettingsRecord& record) {
    if (path == nullptr || path[0] == u'\0') {
        return false;
    }
    char16_t temporary[kPathCapacity];
    if (!temporaryPathFor(path, temporary, kPathCapacity)) {
        return false;
    }
    auto& files = system_.files();
    platform::Handle file = files.createFile(temporary, platform::kGenericWrite, 0,
                                             platform::kCreateAlways,
                                             platform::kFileAttributeNormal);
    if (!file.valid()) {
        return false;
    }
    std::uint32_t written = 0;
    const bool ok = files.writeFile(file, record.bytes.data(), kSettingsRecordSize, &written) &&
                    written == kSettingsRecordSize;
    // Closed before the delete or rename below, since the file was opened without sharing.
    system_.kernel().closeHandle(file);
    if (!ok) {
        files.deleteFile(temporary);
        return false;
    }
    // The target comes first, the source second. Up to this call the old settings file is
    // untouched, so an earlier failure costs only the new values.
    if (!files.deleteAndRenameFile(path, temporary)) {
        files.deleteFile(temporary);
        return false;
    }
    return true;
}

}  // namespace codewick::settings
