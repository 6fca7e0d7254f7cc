/*
 * Holds the card's settings and content and passes changes on to the file system view and the
 * registry. Presence, read-only state and folder take effect through remount, the store name and
 * folder through writeProfile; each does nothing until attach has supplied its pointer.
 */
#include "sim/hw/devices/memory_card.h"

namespace sim::hw {

MemoryCard::MemoryCard() {
    files_.setCapacity(capacity_);
}

void MemoryCard::attach(fs::MountingFileSystem& view, registry::RegistryStore& registry) {
    view_ = &view;
    registry_ = &registry;
    remount();
}

void MemoryCard::writeProfile() {
    if (registry_ == nullptr) {
        return;
    }
    const auto root = registry::RegistryRoot::kLocalMachine;
    registry_->setString(root, kProfileKey, u"Name", storeName_);
    registry_->setString(root, kProfileKey, u"Folder", folder_);
}

void MemoryCard::remount() {
    if (view_ == nullptr) {
        return;
    }
    // The old mount is undone by mountedAs_, because setFolder has already overwritten folder_
    // when it gets here. An empty mountedAs_ means nothing is mounted.
    if (!mountedAs_.empty()) {
        view_->unmount(mountedAs_);
        mountedAs_.clear();
    }
    if (present_) {
        view_->mount(folder_, files_, readOnly_);
        mountedAs_ = folder_;
    }
}

void MemoryCard::insert() {
    present_ = true;
    remount();
}

void MemoryCard::remove() {
    present_ = false;
    remount();
}

void MemoryCard::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    remount();
}

void MemoryCard::setStoreName(std::u16string_view name) {
    storeName_ = name;
    writeProfile();
}

void MemoryCard::setFolder(std::u16string_view folder) {
    folder_ = folder;
    remount();
    writeProfile();
}

void MemoryCard::setGeometry(std::uint64_t sectorCount, std::uint32_t bytesPerSector) {
    sectorCount_ = sectorCount;
    bytesPerSector_ = bytesPerSector;
}

void MemoryCard::setTotalBytes(std::uint64_t bytes) {
    // 1024 bytes become 2 sectors of 512; 1000 bytes become 1000 sectors of 1, so totalBytes gives
    // the exact figure back.
    if (bytes % kDefaultBytesPerSector == 0) {
        setGeometry(bytes / kDefaultBytesPerSector, kDefaultBytesPerSector);
    } else {
        setGeometry(bytes, 1);
    }
}

void MemoryCard::setFreeBytes(std::uint64_t bytes) {
    // The file system's limit is a total, so the bytes in use are added: 300 used and 1000 free
    // give a capacity of 1300.
    capacity_ = files_.usedBytes() + bytes;
    files_.setCapacity(capacity_);
}

std::uint64_t MemoryCard::freeBytes() const {
    const std::uint64_t used = files_.usedBytes();
    // The comparison keeps the unsigned subtraction from wrapping when more is used than the
    // capacity.
    return used < capacity_ ? capacity_ - used : 0;
}

}  // namespace sim::hw
