/*
 * Keeps the tree of nodes, keyed by folded name, together with a running total of the content
 * bytes in it. Lookups walk a path's components down from the root, folding each name on the way.
 * Resizing, writing, removing and replacing adjust usedBytes_ in the same step as the tree;
 * changing a node's content directly would leave the total, and with it the answer of fits, wrong.
 * Neither resize nor write tests the capacity, so a caller asks fits beforehand.
 */
#include "sim/fs/memory_volume.h"

#include <utility>

#include "host/text/utf.h"
#include "sim/fs/fs_name.h"

namespace sim::fs {

namespace {

// Recursive, because dropping a folder destroys its whole subtree and every file in it must leave
// the total.
std::uint64_t bytesUnder(const MemoryNode& node) {
    std::uint64_t total = node.content.size();
    for (const auto& [key, childNode] : node.children) {
        total += bytesUnder(*childNode);
    }
    return total;
}

}  // namespace

MemoryVolume::MemoryVolume() : sharing_(SharingTable::create()) {
    root_.directory = true;
}

MemoryNode* MemoryVolume::findParent(const FsPath& path) {
    MemoryNode* folder = &root_;
    const auto& names = path.components();
    // Stops before the last component: for \a\b\c it steps through a and b. Written as i + 1
    // because the root has no components, and size() - 1 would wrap.
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        folder = child(*folder, names[i]);
        if (folder == nullptr || !folder->directory) {
            return nullptr;
        }
    }
    return folder;
}

MemoryNode* MemoryVolume::find(const FsPath& path) {
    if (path.isRoot()) {
        return &root_;
    }
    MemoryNode* folder = findParent(path);
    return folder == nullptr ? nullptr : child(*folder, path.leaf());
}

MemoryNode* MemoryVolume::child(MemoryNode& folder, std::u16string_view name) {
    const auto found = folder.children.find(foldName(name));
    return found == folder.children.end() ? nullptr : found->second.get();
}

MemoryNode& MemoryVolume::addChild(MemoryNode& folder, std::u16string_view name, bool directory) {
    auto node = std::make_unique<MemoryNode>();
    node->name = std::u16string(name);
    node->directory = directory;
    MemoryNode& added = *node;
    // The name must be free in the folder: assigning over an existing key would destroy that node
    // without taking its bytes off the total.
    folder.children[foldName(name)] = std::move(node);
    return added;
}

void MemoryVolume::removeChild(MemoryNode& folder, std::u16string_view name) {
    const auto found = folder.children.find(foldName(name));
    if (found != folder.children.end()) {
        // Counted before the erase, which destroys the node.
        usedBytes_ -= bytesUnder(*found->second);
        folder.children.erase(found);
    }
}

void MemoryVolume::moveChild(MemoryNode& from, std::u16string_view fromName, MemoryNode& to,
                             std::u16string_view toName) {
    const auto found = from.children.find(foldName(fromName));
    if (found == from.children.end()) {
        return;
    }
    std::u16string key = foldName(toName);
    std::u16string name(toName);
    auto moved = from.children.extract(found);
    // Looked up after the extraction, so a rename that only changes case within one folder finds
    // nothing here and does not destroy the node being moved.
    if (const auto replaced = to.children.find(key); replaced != to.children.end()) {
        usedBytes_ -= bytesUnder(*replaced->second);
        to.children.erase(replaced);
    }
    // Swapping hands over the strings built above without allocating. The node itself stays where
    // it is in memory, so pointers to it remain valid.
    moved.mapped()->name.swap(name);
    moved.key().swap(key);
    to.children.insert(std::move(moved));
}

void MemoryVolume::resize(MemoryNode& file, std::uint64_t size) {
    usedBytes_ = usedBytes_ - file.content.size() + size;
    file.content.resize(static_cast<std::size_t>(size));
}

void MemoryVolume::write(MemoryNode& file, std::uint64_t offset, const void* bytes,
                         std::size_t count) {
    const std::uint64_t before = file.content.size();
    file.content.write(static_cast<std::size_t>(offset), bytes, count);
    // Uses the size after the write, so overwriting adds nothing: 20 bytes at offset 90 of a
    // 100-byte file raise the total by 10.
    usedBytes_ = usedBytes_ - before + file.content.size();
}

bool MemoryVolume::fits(std::uint64_t growth) const {
    // Subtracting instead of adding growth to the total avoids overflow, and the first test keeps
    // the subtraction from wrapping when the capacity was set below what is already held. In that
    // state even a growth of 0 does not fit.
    return !capacity_ || (usedBytes_ <= *capacity_ && growth <= *capacity_ - usedBytes_);
}

std::string MemoryVolume::sharingKey(const FsPath& path) {
    return host::text::utf8(foldName(path.text()));  // parsed paths are well-formed
}

}  // namespace sim::fs
