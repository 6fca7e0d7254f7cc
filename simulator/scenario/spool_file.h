#pragma once
// A file that takes the oldest part of a trace as it leaves its ring in memory: appended to as
// the run goes, read back from the start when a command wants the whole trace. Writes are
// buffered; a read first hands the buffer to the file.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace simulator {

class SpoolFile {
public:
    // Creates (or empties) the file at `path`; ok() says whether it could.
    explicit SpoolFile(std::filesystem::path path);
    ~SpoolFile();
    SpoolFile(const SpoolFile&) = delete;
    SpoolFile& operator=(const SpoolFile&) = delete;

    bool ok() const { return file_ != nullptr && !failed_; }
    const std::filesystem::path& path() const { return path_; }
    std::uint64_t size() const { return size_; }

    void append(std::string_view bytes);
    // Takes back the last byte appended (a Backspace past what memory keeps).
    void removeLast();
    void clear();
    // Hands the file's bytes to `piece` from the start, a piece at a time (the last line of a
    // piece may go on in the next); false when the file cannot be read.
    bool read(const std::function<void(std::string_view)>& piece);
    // The same, a line at a time without its "\n"; false when the file cannot be read.
    bool readLines(const std::function<void(std::string_view)>& line);

private:
    // Hands what the buffer holds to the file.
    bool settle();

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    std::uint64_t size_ = 0;
    bool failed_ = false;
};

}  // namespace simulator
