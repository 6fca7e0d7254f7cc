#pragma once
// The opens that are alive on each file of one file system, and the sharing rule between them.
//
// A new open is admitted only when its access is allowed by the share mode of every open alive on
// the file, and its own share mode allows the access of each of them. An open without read or
// write access (attributes only) stands outside this rule: it is never refused and refuses no
// one. Each admitted open holds a Lease; the open is forgotten when its lease goes (when the
// OpenFile that owns it is destroyed).
//
// Files are named by a key the file system chooses, one key per file (a folded path, a host path).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sim::fs {

class SharingTable : public std::enable_shared_from_this<SharingTable> {
public:
    class Lease {
    public:
        Lease() = default;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&& other) noexcept;
        ~Lease();

        void release();

    private:
        friend class SharingTable;

        // Weak: an OpenFile may outlive its file system, and then there is nothing to release.
        std::weak_ptr<SharingTable> table_;
        std::string key_;
        std::uint64_t id_ = 0;
    };

    // Must be owned by a shared_ptr (leases refer back to it).
    static std::shared_ptr<SharingTable> create();

    // Admits an open of `key` with `access` (kGenericRead | kGenericWrite) and `share`
    // (kFileShareRead | kFileShareWrite) and stores its lease in `*lease`, or returns
    // kErrorSharingViolation.
    std::uint32_t acquire(const std::string& key, std::uint32_t access, std::uint32_t share,
                          Lease* lease);
    bool isOpen(const std::string& key) const;

private:
    struct Holder {
        std::uint64_t id = 0;
        std::uint32_t access = 0;
        std::uint32_t share = 0;
    };

    SharingTable() = default;
    void release(const std::string& key, std::uint64_t id);

    std::map<std::string, std::vector<Holder>> holders_;
    std::uint64_t nextId_ = 1;
};

}  // namespace sim::fs
