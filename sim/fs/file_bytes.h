#pragma once
// The bytes of one file of the in-memory file system.
//
// A file written to its end a block at a time (a staging copies 256 MiB in 256 KiB blocks) must
// not cost more than its bytes: the room grows by doubling through realloc, which for a large
// block has the host move its pages (mremap) rather than copy them, and a write past the end
// copies its bytes straight in, zeroing only a gap it leaves. So each byte of the file is
// touched once, as a plain copy into fresh memory touches it. Shrinking keeps the room, so a
// file rewritten from the start (truncated, then written again) reuses it.
#include <cstddef>
#include <cstdint>
#include <span>

namespace sim::fs {

class FileBytes {
public:
    FileBytes() = default;
    FileBytes(const FileBytes& other);
    FileBytes& operator=(const FileBytes& other);
    ~FileBytes();

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::uint8_t* data() { return bytes_; }
    const std::uint8_t* data() const { return bytes_; }
    std::span<const std::uint8_t> bytes() const { return {bytes_, size_}; }

    // A new size: the bytes past the old end read as zero.
    void resize(std::size_t size);
    // Copies `count` bytes in at `offset`, the file growing to hold them; a gap between the old
    // end and `offset` reads as zero.
    void write(std::size_t offset, const void* bytes, std::size_t count);

private:
    // Room for at least `size` bytes; throws std::bad_alloc when the host has none.
    void reserve(std::size_t size);

    std::uint8_t* bytes_ = nullptr;
    std::size_t size_ = 0;
    std::size_t room_ = 0;
};

}  // namespace sim::fs
