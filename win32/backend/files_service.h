#pragma once
// The file service on the desktop's file system, with handheld paths turned into desktop ones
// (desktop_path.h).
//
// Devices: "COMn:" opens the desktop's serial port n, or the RFC 2217 port the machine's
// registry maps the name to (bridged_serial_port.h). The handheld's other stream devices
// ("PWB1:", the update hold device, among them) do not exist on a desktop: opening one fails
// with kErrorFileNotFound, so a caller that skips the device when it does not open does so.
//
// deleteAndRenameFile replaces the destination by renaming the source over it in one step
// (MoveFileEx with replacement and write-through), after refusing a missing or folder source
// and a folder destination, as the handheld's call does.
#include "platform/files.h"

namespace win32 {

class FilesService final : public platform::Files {
public:
    platform::Handle createFile(const char16_t* path, std::uint32_t access, std::uint32_t shareMode,
                                std::uint32_t disposition, std::uint32_t attributes) override;
    bool readFile(platform::Handle file, void* buffer, std::uint32_t toRead,
                  std::uint32_t* read) override;
    bool writeFile(platform::Handle file, const void* buffer, std::uint32_t toWrite,
                   std::uint32_t* written) override;
    std::uint32_t setFilePointer(platform::Handle file, std::int32_t distance,
                                 std::int32_t* distanceHigh, std::uint32_t method) override;
    std::uint32_t getFileSize(platform::Handle file, std::uint32_t* sizeHigh) override;
    bool deleteFile(const char16_t* path) override;
    bool deleteAndRenameFile(const char16_t* destination, const char16_t* source) override;
    bool createDirectory(const char16_t* path) override;
    std::uint32_t getFileAttributes(const char16_t* path) override;
    bool getProgramFilesFolder(char16_t* buffer, std::uint32_t capacity) override;
};

}  // namespace win32
