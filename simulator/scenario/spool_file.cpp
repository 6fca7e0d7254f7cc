/*
 * Keeps a growing run of bytes in a file through one buffered stream and reads it back without
 * moving that stream. size_ counts the bytes appended and bounds both reading and cutting, so the
 * operations that go to the descriptor directly settle the buffer first. A failed write, flush,
 * cut or read sets failed_, which nothing resets, so settle() then stops every later read or cut.
 */
#include "simulator/scenario/spool_file.h"

#include <unistd.h>

#include <vector>

namespace simulator {
namespace {

constexpr std::size_t kPieceBytes = 256 * 1024;

}  // namespace

SpoolFile::SpoolFile(std::filesystem::path path) : path_(std::move(path)) {
    file_ = std::fopen(path_.c_str(), "w+b");
    if (file_ != nullptr) {
        std::setvbuf(file_, nullptr, _IOFBF, kPieceBytes);
    }
}

SpoolFile::~SpoolFile() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void SpoolFile::append(std::string_view bytes) {
    if (file_ == nullptr || bytes.empty()) {
        return;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        failed_ = true;
    }
    // Counted even after a short write; failed_ then keeps read() from relying on the count.
    size_ += bytes.size();
}

bool SpoolFile::settle() {
    if (file_ == nullptr || std::fflush(file_) != 0) {
        failed_ = true;
    }
    return ok();
}

void SpoolFile::removeLast() {
    if (size_ == 0 || !settle()) {
        return;
    }
    --size_;
    // The stream's position still lies past the cut, so without the seek the next append would
    // leave a gap of zero bytes.
    if (ftruncate(fileno(file_), static_cast<off_t>(size_)) != 0 ||
        std::fseek(file_, 0, SEEK_END) != 0) {
        failed_ = true;
    }
}

void SpoolFile::clear() {
    if (!settle()) {
        return;
    }
    size_ = 0;
    if (ftruncate(fileno(file_), 0) != 0 || std::fseek(file_, 0, SEEK_SET) != 0) {
        failed_ = true;
    }
}

bool SpoolFile::read(const std::function<void(std::string_view)>& piece) {
    if (!settle()) {
        return false;
    }
    std::vector<char> buffer(kPieceBytes);
    std::uint64_t at = 0;
    while (at < size_) {
        // pread leaves the stream's own position at the end, where the next append goes.
        const ssize_t got = pread(fileno(file_), buffer.data(), buffer.size(), static_cast<off_t>(at));
        // size_ promises more bytes here, so an early end of file is a failure just like an error.
        if (got <= 0) {
            failed_ = true;
            return false;
        }
        piece(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
        at += static_cast<std::uint64_t>(got);
    }
    return true;
}

bool SpoolFile::readLines(const std::function<void(std::string_view)>& line) {
    std::string partial;
    const bool read = this->read([&](std::string_view piece) {
        std::size_t start = 0;
        for (std::size_t end = piece.find('\n'); end != std::string_view::npos;
             end = piece.find('\n', start)) {
            // A line inside one piece is passed on without a copy; one that crosses pieces is
            // gathered in partial. "ab\ncd" then "e\nf" gives "ab", "cde" and, after the last
            // piece, "f".
            if (partial.empty()) {
                line(piece.substr(start, end - start));
            } else {
                partial.append(piece.substr(start, end - start));
                line(partial);
                partial.clear();
            }
            start = end + 1;
        }
        partial.append(piece.substr(start));
    });
    if (read && !partial.empty()) {
        line(partial);
    }
    return read;
}

}  // namespace simulator
