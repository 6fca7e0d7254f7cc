/*
 * Keeps the live opens of each key and admits a new one only if its access and share mode agree
 * with theirs. acquire adds a Holder and gives its id to a Lease; when the lease is released,
 * destroyed or assigned over, it reaches back through its weak table pointer and removes that
 * Holder. A key stays in the map only while it has a holder, which is what isOpen relies on.
 */
#include "sim/fs/sharing_table.h"

#include <algorithm>
#include <utility>

#include "platform/files.h"
#include "platform/results.h"

namespace sim::fs {

namespace {

// True when an open sharing `share` lets another open use `access`.
bool allows(std::uint32_t share, std::uint32_t access) {
    if ((access & platform::kGenericRead) != 0 && (share & platform::kFileShareRead) == 0) {
        return false;
    }
    if ((access & platform::kGenericWrite) != 0 && (share & platform::kFileShareWrite) == 0) {
        return false;
    }
    return true;
}

}  // namespace

SharingTable::Lease::Lease(Lease&& other) noexcept
    : table_(std::move(other.table_)), key_(std::move(other.key_)), id_(other.id_) {
    // Id 0 marks an empty lease, so the source's destructor returns at once.
    other.id_ = 0;
}

SharingTable::Lease& SharingTable::Lease::operator=(Lease&& other) noexcept {
    // Without this test a self-move would release the holder the lease still stands for.
    if (this != &other) {
        release();
        table_ = std::move(other.table_);
        key_ = std::move(other.key_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

SharingTable::Lease::~Lease() {
    release();
}

void SharingTable::Lease::release() {
    if (id_ == 0) {
        return;
    }
    if (const std::shared_ptr<SharingTable> table = table_.lock()) {
        table->release(key_, id_);
    }
    table_.reset();
    key_.clear();
    id_ = 0;
}

std::shared_ptr<SharingTable> SharingTable::create() {
    return std::shared_ptr<SharingTable>(new SharingTable());
}

std::uint32_t SharingTable::acquire(const std::string& key, std::uint32_t access,
                                    std::uint32_t share, Lease* lease) {
    access &= platform::kGenericRead | platform::kGenericWrite;
    std::vector<Holder>& holders = holders_[key];
    // Attributes-only opens stand outside sharing, on either side.
    const bool conflicts =
        access != 0 && std::any_of(holders.begin(), holders.end(), [&](const Holder& holder) {
            // Both directions must pass. Against a holder that reads and shares reading, a new
            // reader that shares nothing passes the first test and fails the second.
            return holder.access != 0 &&
                   (!allows(holder.share, access) || !allows(share, holder.access));
        });
    if (conflicts) {
        return platform::kErrorSharingViolation;  // a conflict needs a holder: no empty entry left
    }
    const std::uint64_t id = nextId_++;
    holders.push_back(Holder{id, access, share});
    // Whatever *lease held before goes only now, after the conflict check and the new entry. A
    // refused acquire therefore leaves the old lease alone, and the old open still counts as a
    // possible conflict.
    lease->release();
    lease->table_ = weak_from_this();
    lease->key_ = key;
    lease->id_ = id;
    return platform::kErrorSuccess;
}

bool SharingTable::isOpen(const std::string& key) const {
    return holders_.contains(key);
}

void SharingTable::release(const std::string& key, std::uint64_t id) {
    const auto found = holders_.find(key);
    if (found == holders_.end()) {
        return;
    }
    std::erase_if(found->second, [id](const Holder& holder) { return holder.id == id; });
    if (found->second.empty()) {
        holders_.erase(found);
    }
}

}  // namespace sim::fs
