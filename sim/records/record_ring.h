#pragma once
// The newest records of a log that grows as long as a session runs (key events, debug lines,
// beeps, ...): at most `capacity` of them, the oldest overwritten first, so a log's memory stays
// bounded however long the simulator runs. Every record is numbered in the order added (from 0
// at the last clear), and the count of all records added stays exact when old ones have gone,
// so "how many" can still be answered exactly and a reader can follow new records by number.
//
// A record about to be overwritten can first be handed to a spill (a scenario run writes them
// to a file), so the whole log is the spilled records followed by the ones kept here.
//
// The slots grow by doubling up to the capacity and are then reused: a full ring adds without
// allocating. Indexes count from the oldest record kept.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace sim::records {

template <class T>
class RecordRing {
public:
    using value_type = T;
    using Spill = std::function<void(const T&)>;

    explicit RecordRing(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}

    std::size_t capacity() const { return capacity_; }
    // A new bound; the newest records are kept (handed to the spill when one is set).
    void setCapacity(std::size_t capacity) {
        RecordRing larger(capacity);
        while (size_ > larger.capacity_) {
            dropOldest();
        }
        for (std::size_t i = 0; i < size_; ++i) {
            larger.push((*this)[i]);
        }
        larger.spill_ = std::move(spill_);
        larger.total_ = total_;
        *this = std::move(larger);
    }
    void setSpill(Spill spill) { spill_ = std::move(spill); }

    // Adds a record, overwriting the oldest when full; returns the record as kept.
    T& add(T record) {
        ++total_;
        if (size_ == capacity_) {
            dropOldest();
        }
        return push(std::move(record));
    }

    // Forgets every record and the count; the slots stay for the records to come.
    void clear() {
        head_ = 0;
        size_ = 0;
        total_ = 0;
    }

    // Lets the oldest kept record go (through the spill), for a log that bounds more than the
    // count of its records. Not on an empty ring.
    void dropOldest() {
        if (spill_) {
            spill_(slots_[head_]);
        }
        head_ = head_ + 1 == slots_.size() ? 0 : head_ + 1;
        --size_;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Records added since the last clear, kept or not.
    std::uint64_t total() const { return total_; }
    // Records no longer kept (spilled or dropped).
    std::uint64_t dropped() const { return total_ - size_; }

    T& operator[](std::size_t index) { return slots_[slot(index)]; }
    const T& operator[](std::size_t index) const { return slots_[slot(index)]; }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[size_ - 1]; }
    T& back() { return (*this)[size_ - 1]; }

    // The record numbered `number` (0 is the first added since the last clear), or null when it
    // is no longer kept or not yet added.
    const T* numbered(std::uint64_t number) const {
        if (number < dropped() || number >= total_) {
            return nullptr;
        }
        return &(*this)[static_cast<std::size_t>(number - dropped())];
    }
    T* numbered(std::uint64_t number) {
        return const_cast<T*>(std::as_const(*this).numbered(number));
    }

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const_iterator(const RecordRing* ring, std::size_t index) : ring_(ring), index_(index) {}
        reference operator*() const { return (*ring_)[index_]; }
        pointer operator->() const { return &(*ring_)[index_]; }
        reference operator[](difference_type n) const {
            return (*ring_)[index_ + static_cast<std::size_t>(n)];
        }
        const_iterator& operator++() { return ++index_, *this; }
        const_iterator operator++(int) { return {ring_, index_++}; }
        const_iterator& operator--() { return --index_, *this; }
        const_iterator operator--(int) { return {ring_, index_--}; }
        const_iterator& operator+=(difference_type n) {
            index_ += static_cast<std::size_t>(n);
            return *this;
        }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.index_ == b.index_;
        }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
            return a.index_ <=> b.index_;
        }

    private:
        const RecordRing* ring_ = nullptr;
        std::size_t index_ = 0;
    };

    using iterator = const_iterator;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

    // The records kept, oldest first.
    std::vector<T> toVector() const { return std::vector<T>(begin(), end()); }
    friend bool operator==(const RecordRing& ring, const std::vector<T>& records) {
        return ring.size_ == records.size() && std::equal(ring.begin(), ring.end(), records.begin());
    }

private:
    std::size_t slot(std::size_t index) const {
        const std::size_t at = head_ + index;
        return at < slots_.size() ? at : at - slots_.size();
    }

    T& push(T record) {
        if (size_ == slots_.size()) {
            grow();
        }
        T& kept = (*this)[size_];
        kept = std::move(record);
        ++size_;
        return kept;
    }

    // Only while not yet at the capacity: the oldest moves to the first slot.
    void grow() {
        std::size_t count = slots_.empty() ? 16 : slots_.size() * 2;
        count = count < capacity_ ? count : capacity_;
        std::vector<T> larger(count);
        for (std::size_t i = 0; i < size_; ++i) {
            larger[i] = std::move((*this)[i]);
        }
        slots_ = std::move(larger);
        head_ = 0;
    }

    std::size_t capacity_;
    std::vector<T> slots_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
    std::uint64_t total_ = 0;
    Spill spill_;
};

}  // namespace sim::records
