/*
 * Holds a file's bytes in one realloc block whose room may exceed its size. Bytes between size_
 * and room_ can be leftovers from before a shrink, so whatever grows the file zeroes or overwrites
 * them.
 */
#include "sim/fs/file_bytes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace sim::fs {
namespace {

constexpr std::size_t kFirstRoom = 64;

}  // namespace

FileBytes::FileBytes(const FileBytes& other) {
    reserve(other.size_);
    if (other.size_ != 0) {
        std::memcpy(bytes_, other.bytes_, other.size_);
    }
    size_ = other.size_;
}

FileBytes& FileBytes::operator=(const FileBytes& other) {
    if (this != &other) {
        size_ = 0;
        write(0, other.bytes_, other.size_);
    }
    return *this;
}

FileBytes::~FileBytes() { std::free(bytes_); }

void FileBytes::reserve(std::size_t size) {
    if (size <= room_) {
        return;
    }
    // From a room of 64, a need for 65 gives 128, while a need for 1000 gives exactly 1000.
    const std::size_t room = std::max({size, room_ * 2, kFirstRoom});
    void* grown = std::realloc(bytes_, room);
    // A failed realloc leaves the old block valid, so bytes_ and room_ change only after this
    // check.
    if (grown == nullptr) {
        throw std::bad_alloc();
    }
    bytes_ = static_cast<std::uint8_t*>(grown);
    room_ = room;
}

void FileBytes::resize(std::size_t size) {
    if (size > size_) {
        reserve(size);
        std::memset(bytes_ + size_, 0, size - size_);
    }
    size_ = size;
}

void FileBytes::write(std::size_t offset, const void* bytes, std::size_t count) {
    if (count == 0) {
        return;
    }
    const std::size_t end = offset + count;
    if (end > size_) {
        reserve(end);
        // With size 4 and offset 10, bytes 4 to 9 are zeroed here.
        if (offset > size_) {
            std::memset(bytes_ + size_, 0, offset - size_);
        }
        size_ = end;
    }
    std::memcpy(bytes_ + offset, bytes, count);
}

}  // namespace sim::fs
