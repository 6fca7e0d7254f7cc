#pragma once
// Small helpers shared by the file system tests.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/results.h"
#include "sim/fs/file_system.h"
#include "tests/support/temp_folder.h"

namespace sim::fs::test_support {

inline constexpr std::uint32_t kReadWrite = platform::kGenericRead | platform::kGenericWrite;
inline constexpr std::uint32_t kShareAll = platform::kFileShareRead | platform::kFileShareWrite;

// Opens with `disposition` and writes `text` from the start through the FileSystem interface.
inline std::uint32_t putFile(FileSystem& fs, std::u16string_view path, std::string_view text,
                             std::uint32_t disposition = platform::kCreateAlways) {
    std::unique_ptr<OpenFile> file;
    if (const std::uint32_t error = fs.open(path, kReadWrite, 0, disposition, &file, nullptr);
        error != platform::kErrorSuccess) {
        return error;
    }
    std::uint32_t done = 0;
    return file->write(text.data(), static_cast<std::uint32_t>(text.size()), &done);
}

// The attributes of what is at `path`; kInvalidFileAttributes when nothing is.
inline std::uint32_t attributesOf(FileSystem& fs, std::u16string_view path) {
    std::uint32_t attributes = 0;
    return fs.attributes(path, &attributes) == platform::kErrorSuccess
               ? attributes
               : platform::kInvalidFileAttributes;
}

// The whole content of the file at `path`, read through the FileSystem interface.
inline std::optional<std::string> fileText(FileSystem& fs, std::u16string_view path) {
    std::unique_ptr<OpenFile> file;
    if (fs.open(path, platform::kGenericRead, kShareAll, platform::kOpenExisting, &file, nullptr) !=
        platform::kErrorSuccess) {
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(file->size()), '\0');
    std::uint32_t done = 0;
    if (file->read(text.data(), static_cast<std::uint32_t>(text.size()), &done) !=
        platform::kErrorSuccess) {
        return std::nullopt;
    }
    text.resize(done);
    return text;
}

inline std::string readAll(OpenFile& file) {
    std::string text(static_cast<std::size_t>(file.size()), '\0');
    std::uint64_t position = 0;
    std::uint32_t done = 0;
    file.seek(0, platform::kFileBegin, &position);
    file.read(text.data(), static_cast<std::uint32_t>(text.size()), &done);
    text.resize(done);
    return text;
}

}  // namespace sim::fs::test_support
