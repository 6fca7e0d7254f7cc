#pragma once
// The handheld's memory card: present or not, read-only or not, of any size and free space, with
// the store name the storage manager reports and the folder under which its file system is
// reached ("\Storage Card").
//
// The card's content is an in-memory file system of its own, mounted into the handheld's file
// system at its folder while the card is present, so files written there land on the card. Its
// free space is enforced: writes beyond it fail with kErrorDiskFull. The size (sectors × bytes
// per sector) is what the card reports; it need not be backed by memory.
//
// The card's registry profile, HKLM "System\StorageManager\Profiles\SDMemory" with "Name" (the
// store name) and "Folder", follows the card's settings once attached; tests that want the two
// to disagree change the registry afterwards.
#include <cstdint>
#include <string>
#include <string_view>

#include "sim/fs/memory_file_system.h"
#include "sim/fs/mounting_file_system.h"
#include "sim/registry/registry_store.h"

namespace sim::hw {

class MemoryCard {
public:
    static constexpr std::u16string_view kDefaultStoreName = u"SD Memory Card";
    static constexpr std::u16string_view kDefaultFolder = u"Storage Card";
    static constexpr std::u16string_view kProfileKey =
        u"System\\StorageManager\\Profiles\\SDMemory";
    static constexpr std::uint32_t kDefaultBytesPerSector = 512;
    // 2 GiB, half of it free.
    static constexpr std::uint64_t kDefaultSectorCount = 4 * 1024 * 1024;
    static constexpr std::uint64_t kDefaultFreeBytes = 1024ull * 1024 * 1024;

    MemoryCard();

    // Wiring: the handheld's file system view and registry. Mounts the card when present.
    void attach(fs::MountingFileSystem& view, registry::RegistryStore& registry);
    // Writes the registry profile (the factory does this once).
    void writeProfile();

    // Control face.
    void insert();
    void remove();
    bool present() const { return present_; }
    void setReadOnly(bool readOnly);
    bool readOnly() const { return readOnly_; }
    void setStoreName(std::u16string_view name);
    const std::u16string& storeName() const { return storeName_; }
    void setFolder(std::u16string_view folder);
    const std::u16string& folder() const { return folder_; }

    void setGeometry(std::uint64_t sectorCount, std::uint32_t bytesPerSector);
    // A size in bytes: 512-byte sectors where they divide it, else 1-byte sectors.
    void setTotalBytes(std::uint64_t bytes);
    std::uint64_t sectorCount() const { return sectorCount_; }
    std::uint32_t bytesPerSector() const { return bytesPerSector_; }
    std::uint64_t totalBytes() const { return sectorCount_ * bytesPerSector_; }
    // The bytes that may still be written from now on.
    void setFreeBytes(std::uint64_t bytes);
    std::uint64_t freeBytes() const;

    // The card's content: set-up, reading back and faults.
    fs::MemoryFileSystem& files() { return files_; }

private:
    void remount();

    fs::MemoryFileSystem files_;
    fs::MountingFileSystem* view_ = nullptr;
    registry::RegistryStore* registry_ = nullptr;
    bool present_ = true;
    bool readOnly_ = false;
    std::u16string storeName_{kDefaultStoreName};
    std::u16string folder_{kDefaultFolder};
    std::u16string mountedAs_;
    std::uint64_t sectorCount_ = kDefaultSectorCount;
    std::uint32_t bytesPerSector_ = kDefaultBytesPerSector;
    std::uint64_t capacity_ = kDefaultFreeBytes;  // bytes the file system may hold
};

}  // namespace sim::hw
