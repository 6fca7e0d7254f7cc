/*
 * Carries out file requests on the desktop. A path call first turns its path into a DesktopPath,
 * whose kind decides what happens next: filePath yields the text for the system call, or null with
 * the last error already set. createFile alone also lets serial ports through, and a port mapped
 * to a server is opened as a BridgedSerialPort instead of a system file. readFile and writeFile
 * therefore ask BridgedSerialPort about the handle before they use the system's own calls. The
 * class has no fields, so the handle value is what links an open to later reads and writes.
 */
#include "win32/backend/files_service.h"

#include <shlobj.h>
#include <windows.h>

#include "win32/backend/bridged_serial_port.h"
#include "win32/backend/desktop_path.h"
#include "win32/backend/handles.h"
#include "win32/backend/wide_text.h"

namespace win32 {

namespace {

// The path for a file call, or null with the reason as the last error.
const wchar_t* filePath(const DesktopPath& path) {
    // Callers keep the DesktopPath in a named local while they use the result, because the pointer
    // comes from it.
    switch (path.kind()) {
        case DesktopPath::Kind::File:
            return path.get();
        case DesktopPath::Kind::TooLong:
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return nullptr;
        case DesktopPath::Kind::Null:
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        case DesktopPath::Kind::SerialPort:
        case DesktopPath::Kind::MissingDevice:
            break;
    }
    // A device is no file to delete, rename or make a folder of.
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
}

// INVALID_FILE_ATTRIBUTES has all bits set, the folder bit included, so without the first test a
// path that does not exist would count as a folder.
bool isFolder(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

platform::Handle FilesService::createFile(const char16_t* path, std::uint32_t access,
                                          std::uint32_t shareMode, std::uint32_t disposition,
                                          std::uint32_t attributes) {
    const DesktopPath desktop(path);
    // Answered before filePath sees it, which would report access denied instead of file not
    // found.
    if (desktop.kind() == DesktopPath::Kind::MissingDevice) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return platform::kInvalidHandle;
    }
    if (desktop.kind() == DesktopPath::Kind::SerialPort) {
        // The lookup takes the caller's own path, not the desktop form. A port without a mapping
        // falls through to CreateFileW below.
        if (const auto server = BridgedSerialPort::mappedServer(path)) {
            return handle(BridgedSerialPort::open(*server));
        }
    }
    // A serial port skips filePath here, since that function refuses devices.
    const wchar_t* file =
        desktop.kind() == DesktopPath::Kind::SerialPort ? desktop.get() : filePath(desktop);
    if (file == nullptr) {
        return platform::kInvalidHandle;
    }
    return handle(CreateFileW(file, access, shareMode, nullptr, disposition, attributes, nullptr));
}

bool FilesService::readFile(platform::Handle file, void* buffer, std::uint32_t toRead,
                            std::uint32_t* read) {
    if (const auto port = BridgedSerialPort::find(native(file))) {
        std::uint32_t got = 0;
        const bool ok = port->read(buffer, toRead, &got);
        if (read != nullptr) {
            *read = got;
        }
        return ok;
    }
    // Without an OVERLAPPED structure ReadFile wants somewhere to put its count, so a local takes
    // it and the caller may pass null. At the end of a file the call succeeds with a count of 0.
    DWORD done = 0;
    const bool ok = ReadFile(native(file), buffer, toRead, &done, nullptr) != FALSE;
    if (read != nullptr) {
        *read = done;
    }
    return ok;
}

bool FilesService::writeFile(platform::Handle file, const void* buffer, std::uint32_t toWrite,
                             std::uint32_t* written) {
    if (const auto port = BridgedSerialPort::find(native(file))) {
        std::uint32_t put = 0;
        const bool ok = port->write(buffer, toWrite, &put);
        if (written != nullptr) {
            *written = put;
        }
        return ok;
    }
    DWORD done = 0;
    const bool ok = WriteFile(native(file), buffer, toWrite, &done, nullptr) != FALSE;
    if (written != nullptr) {
        *written = done;
    }
    return ok;
}

std::uint32_t FilesService::setFilePointer(platform::Handle file, std::int32_t distance,
                                           std::int32_t* distanceHigh, std::uint32_t method) {
    // The high half changes how distance is read. With a null distanceHigh, -1 moves back one
    // byte; with a high half of 0, the same bits are the low half of a 64-bit distance and move
    // forward 4294967295 bytes.
    LONG high = distanceHigh != nullptr ? *distanceHigh : 0;
    const DWORD low =
        SetFilePointer(native(file), distance, distanceHigh != nullptr ? &high : nullptr, method);
    if (distanceHigh != nullptr) {
        *distanceHigh = high;
    }
    return low;
}

std::uint32_t FilesService::getFileSize(platform::Handle file, std::uint32_t* sizeHigh) {
    // The size is high * 2^32 + low: a file of 5368709120 bytes gives high 1 and low 1073741824.
    DWORD high = 0;
    const DWORD low = GetFileSize(native(file), &high);
    if (sizeHigh != nullptr) {
        *sizeHigh = high;
    }
    return low;
}

bool FilesService::deleteFile(const char16_t* path) {
    const DesktopPath desktop(path);
    const wchar_t* file = filePath(desktop);
    return file != nullptr && DeleteFileW(file) != FALSE;
}

bool FilesService::deleteAndRenameFile(const char16_t* destination, const char16_t* source) {
    const DesktopPath to(destination);
    const DesktopPath from(source);
    const wchar_t* toFile = filePath(to);
    // The source is looked at only once the destination has passed, so the last error belongs to
    // the first path refused and one null test covers both.
    const wchar_t* fromFile = toFile != nullptr ? filePath(from) : nullptr;
    if (fromFile == nullptr) {
        return false;
    }
    const DWORD sourceAttributes = GetFileAttributesW(fromFile);
    if (sourceAttributes == INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    // A destination that does not exist yet is no folder to isFolder, so a move to a new name goes
    // ahead.
    if (isFolder(sourceAttributes) || isFolder(GetFileAttributesW(toFile))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // Copying is not allowed as a fallback, so a move to another volume fails and leaves the
    // source in place.
    return MoveFileExW(fromFile, toFile, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
           FALSE;
}

bool FilesService::createDirectory(const char16_t* path) {
    const DesktopPath desktop(path);
    const wchar_t* file = filePath(desktop);
    return file != nullptr && CreateDirectoryW(file, nullptr) != FALSE;
}

std::uint32_t FilesService::getFileAttributes(const char16_t* path) {
    const DesktopPath desktop(path);
    const wchar_t* file = filePath(desktop);
    return file != nullptr ? GetFileAttributesW(file) : INVALID_FILE_ATTRIBUTES;
}

bool FilesService::getProgramFilesFolder(char16_t* buffer, std::uint32_t capacity) {
    wchar_t folder[MAX_PATH];
    if (buffer == nullptr || FAILED(SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr,
                                                     SHGFP_TYPE_CURRENT, folder))) {
        return false;
    }
    std::uint32_t length = 0;
    while (folder[length] != L'\0') {
        ++length;
    }
    // Trailing backslashes are cut so that callers can append their own: "C:\Program Files\" goes
    // from 17 characters to 16.
    while (length > 0 && folder[length - 1] == L'\\') {
        --length;
    }
    // The terminator needs a place too: 16 characters take a capacity of 17. A buffer that is too
    // small is left untouched.
    if (length + 1 > capacity) {
        return false;
    }
    for (std::uint32_t i = 0; i < length; ++i) {
        buffer[i] = static_cast<char16_t>(folder[i]);
    }
    buffer[length] = u'\0';
    return true;
}

}  // namespace win32
