#pragma once
// The PC's file service as the desktop's code sees it, with the two lies a real file can tell
// that the in-memory file system cannot: a size of 4 GiB or more (a high half), and a file that
// shrinks after its size was taken (extra bytes reported that reading never delivers). Every
// other call goes to the real service unchanged.
#include <cstdint>

#include "platform/files.h"

namespace desktop::testing {

class AlteredFiles final : public platform::Files {
public:
    explicit AlteredFiles(platform::Files& real) : real_(real) {}

    std::uint32_t reportedHighHalf = 0;  // added to every size's high half
    std::uint32_t missingBytes = 0;      // added to every size's low half

    platform::Handle createFile(const char16_t* path, std::uint32_t access, std::uint32_t shareMode,
                                std::uint32_t disposition, std::uint32_t attributes) override {
        return real_.createFile(path, access, shareMode, disposition, attributes);
    }
    bool readFile(platform::Handle file, void* buffer, std::uint32_t toRead,
                  std::uint32_t* read) override {
        return real_.readFile(file, buffer, toRead, read);
    }
    bool writeFile(platform::Handle file, const void* buffer, std::uint32_t toWrite,
                   std::uint32_t* written) override {
        return real_.writeFile(file, buffer, toWrite, written);
    }
    std::uint32_t setFilePointer(platform::Handle file, std::int32_t distance,
                                 std::int32_t* distanceHigh, std::uint32_t method) override {
        return real_.setFilePointer(file, distance, distanceHigh, method);
    }
    std::uint32_t getFileSize(platform::Handle file, std::uint32_t* sizeHigh) override {
        std::uint32_t high = 0;
        const std::uint32_t low = real_.getFileSize(file, &high);
        if (sizeHigh != nullptr) {
            *sizeHigh = high + reportedHighHalf;
        }
        return low + missingBytes;
    }
    bool deleteFile(const char16_t* path) override { return real_.deleteFile(path); }
    bool deleteAndRenameFile(const char16_t* destination, const char16_t* source) override {
        return real_.deleteAndRenameFile(destination, source);
    }
    bool createDirectory(const char16_t* path) override { return real_.createDirectory(path); }
    std::uint32_t getFileAttributes(const char16_t* path) override {
        return real_.getFileAttributes(path);
    }
    bool getProgramFilesFolder(char16_t* buffer, std::uint32_t capacity) override {
        return real_.getProgramFilesFolder(buffer, capacity);
    }

private:
    platform::Files& real_;
};

}  // namespace desktop::testing
