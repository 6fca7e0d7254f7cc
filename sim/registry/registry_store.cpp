/*
 * Holds the registry as two trees of nodes, one per root, with an index from key id to node beside
 * them. Calls by id look the node up in the index and walk down from it; calls by root and path
 * first turn these into an id and then use the same calls. The trees own the nodes and the index
 * only points at them, so both must change together whenever a key is made or deleted. Saving
 * writes the trees out as text, and loading fills a second store whose contents then replace this
 * one's.
 */
#include "sim/registry/registry_store.h"

#include <fstream>
#include <map>
#include <system_error>

#include "platform/registry.h"
#include "platform/results.h"
#include "sim/registry/registry_names.h"
#include "sim/registry/registry_text_format.h"
#include "sim/registry/registry_text_reader.h"
#include "sim/registry/registry_text_writer.h"

namespace sim::registry {

// Owned through unique_ptr, so a node keeps its address while the maps around it change; the raw
// pointers in liveKeys_ rely on that.
struct RegistryStore::Node {
    KeyId id = kNoKey;
    // Names between the root and this key, 0 for a root. Kept here so that validPath need not walk
    // upwards.
    std::uint32_t depth = 0;
    std::map<std::u16string, std::unique_ptr<Node>, NameLess> subkeys;
    std::map<std::u16string, RegistryValue, NameLess> values;
};

namespace {

using platform::kErrorFileNotFound;
using platform::kErrorInvalidParameter;
using platform::kErrorSuccess;

// Root ids are the root's index plus one; every other key is numbered from here on.
constexpr RegistryStore::KeyId kFirstSubkeyId = 3;

// Drops the one leading and one trailing backslash callers may write around a path.
std::u16string_view trimPath(std::u16string_view path) {
    // Only one backslash goes from each end. A second one stays and makes an empty name, which
    // validPath refuses.
    if (!path.empty() && path.front() == u'\\') {
        path.remove_prefix(1);
    }
    // Empty is tested again because a path of a single backslash is used up by the first step.
    if (!path.empty() && path.back() == u'\\') {
        path.remove_suffix(1);
    }
    return path;
}

// Calls `visit(name)` for each name of a trimmed path, stopping early when it returns false.
template <typename Visit>
bool forEachName(std::u16string_view path, Visit&& visit) {
    // Without this the loop would visit one empty name, and validPath would refuse the empty path
    // that stands for the parent itself.
    if (path.empty()) {
        return true;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t cut = path.find(u'\\', start);
        // Passing npos as the count takes the rest of the path. For A\B the first cut is 1, giving
        // A, and the second search starts at 2 and gives B.
        if (!visit(path.substr(start, cut == std::u16string_view::npos ? cut : cut - start))) {
            return false;
        }
        if (cut == std::u16string_view::npos) {
            return true;
        }
        start = cut + 1;
    }
}

// A path is usable when every name is non-empty and short enough and it does not nest too deep
// below a key at `depth`. Checked before anything is created, so no call builds half a path.
bool validPath(std::u16string_view path, std::uint32_t depth) {
    std::uint32_t names = 0;
    const bool namesValid = forEachName(path, [&](std::u16string_view name) {
        ++names;
        return !name.empty() && name.size() <= kMaxKeyNameLength;
    });
    // An early stop leaves names too low, but namesValid is then false and decides the result.
    // From a key at depth 3, A\B reaches depth 5, and a depth equal to kMaxKeyDepth is still
    // allowed.
    return namesValid && depth + names <= kMaxKeyDepth;
}

// Lowest byte first whatever the host's byte order: 0x01020304 in four bytes becomes 04 03 02 01.
// At most 8 bytes may be asked for, as a wider shift is undefined.
std::vector<std::uint8_t> littleEndian(std::uint64_t value, std::size_t bytes) {
    std::vector<std::uint8_t> data(bytes);
    for (std::size_t i = 0; i < bytes; ++i) {
        data[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    return data;
}

// Starts at the last byte, so 04 03 02 01 builds up 0x01, 0x0102, 0x010203 and 0x01020304. More
// than eight bytes would push the top ones out; callers check the size first.
std::uint64_t fromLittleEndian(const std::vector<std::uint8_t>& data) {
    std::uint64_t value = 0;
    // The test comes before the decrement, so the unsigned index ends after 0 without wrapping
    // inside the loop.
    for (std::size_t i = data.size(); i-- > 0;) {
        value = (value << 8) | data[i];
    }
    return value;
}

}  // namespace

RegistryStore::RegistryStore() : RegistryStore(kFirstSubkeyId) {}

// The roots take ids 1 and 2, as rootKey computes them, so firstId must lie above both. loadText
// uses this form to carry the numbering on.
RegistryStore::RegistryStore(KeyId firstId) : nextId_(firstId) {
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        roots_[i] = std::make_unique<Node>();
        roots_[i]->id = static_cast<KeyId>(i + 1);
        liveKeys_.emplace(roots_[i]->id, roots_[i].get());
    }
}

// Defined here because destroying the unique_ptrs needs the complete Node type.
RegistryStore::~RegistryStore() = default;

// The added one keeps the first root's id apart from kNoKey.
RegistryStore::KeyId RegistryStore::rootKey(RegistryRoot root) const {
    return static_cast<KeyId>(root) + 1;
}

bool RegistryStore::keyExists(KeyId key) const {
    return liveKeys_.contains(key);
}

// The one place that tells live ids from stale ones. kNoKey is never in the index, so it gives
// null like a deleted key.
RegistryStore::Node* RegistryStore::findNode(KeyId key) const {
    const auto found = liveKeys_.find(key);
    return found == liveKeys_.end() ? nullptr : found->second;
}

std::uint32_t RegistryStore::openKey(KeyId parent, std::u16string_view path, KeyId* result) const {
    const Node* at = findNode(parent);
    if (at == nullptr) {
        return kErrorKeyDeleted;
    }
    path = trimPath(path);
    if (!validPath(path, at->depth)) {
        return kErrorInvalidParameter;
    }
    // The walk moves `at` down one key for each name. An empty path visits nothing and leaves it
    // at the parent, which counts as found.
    const bool found = forEachName(path, [&](std::u16string_view name) {
        const auto child = at->subkeys.find(name);
        if (child == at->subkeys.end()) {
            return false;
        }
        at = child->second.get();
        return true;
    });
    if (!found) {
        return kErrorFileNotFound;
    }
    *result = at->id;
    return kErrorSuccess;
}

std::uint32_t RegistryStore::createKey(KeyId parent, std::u16string_view path, KeyId* result,
                                       bool* created) {
    Node* at = findNode(parent);
    if (at == nullptr) {
        return kErrorKeyDeleted;
    }
    path = trimPath(path);
    if (!validPath(path, at->depth)) {
        return kErrorInvalidParameter;
    }
    // Overwritten for each name, so the last one decides: with A present and B missing, A\B ends
    // as true. An empty path leaves it false and returns the parent.
    bool madeLast = false;
    forEachName(path, [&](std::u16string_view name) {
        auto child = at->subkeys.find(name);
        madeLast = child == at->subkeys.end();
        if (madeLast) {
            auto node = std::make_unique<Node>();
            // The counter only goes up, even when keys are deleted, which is what keeps old ids
            // stale.
            node->id = nextId_++;
            node->depth = at->depth + 1;
            // Must come before the move below, which leaves `node` null. The node itself does not
            // move, so the indexed pointer stays right.
            liveKeys_.emplace(node->id, node.get());
            child = at->subkeys.emplace(std::u16string(name), std::move(node)).first;
        }
        at = child->second.get();
        return true;
    });
    *result = at->id;
    if (created != nullptr) {
        *created = madeLast;
    }
    return kErrorSuccess;
}

std::uint32_t RegistryStore::deleteKey(KeyId parent, std::u16string_view path) {
    Node* at = findNode(parent);
    if (at == nullptr) {
        return kErrorKeyDeleted;
    }
    path = trimPath(path);
    // An empty path would name the parent itself. Refusing it also keeps the roots from being
    // deleted, as no subkeys map holds them.
    if (path.empty() || !validPath(path, at->depth)) {
        return kErrorInvalidParameter;
    }
    // Walk to the parent of the last name, then unlink the last one.
    const std::size_t lastCut = path.rfind(u'\\');
    // For A\B\C the last name is C and the walk below opens A\B. With a single name, `at` is
    // already the owner.
    const std::u16string_view last =
        lastCut == std::u16string_view::npos ? path : path.substr(lastCut + 1);
    if (lastCut != std::u16string_view::npos) {
        KeyId owner = kNoKey;
        const std::uint32_t opened = openKey(at->id, path.substr(0, lastCut), &owner);
        if (opened != kErrorSuccess) {
            return opened;
        }
        // Cannot be null, as openKey has just found this id.
        at = findNode(owner);
    }
    const auto child = at->subkeys.find(last);
    if (child == at->subkeys.end()) {
        return kErrorFileNotFound;
    }
    // Must run before the erase, which destroys the whole subtree: forget reads those nodes, and
    // any index entry left behind would dangle.
    forget(*child->second);
    at->subkeys.erase(child);
    return kErrorSuccess;
}

// Removes a key and everything below it from the index but destroys nothing. The recursion is
// bounded because createKey refuses paths beyond kMaxKeyDepth.
void RegistryStore::forget(const Node& node) {
    for (const auto& [name, child] : node.subkeys) {
        forget(*child);
    }
    liveKeys_.erase(node.id);
}

const RegistryValue* RegistryStore::findValue(KeyId key, std::u16string_view name) const {
    const Node* node = findNode(key);
    if (node == nullptr) {
        return nullptr;
    }
    const auto value = node->values.find(name);
    return value == node->values.end() ? nullptr : &value->second;
}

std::uint32_t RegistryStore::setValue(KeyId key, std::u16string_view name, std::uint32_t type,
                                      std::span<const std::uint8_t> data) {
    Node* node = findNode(key);
    if (node == nullptr) {
        return kErrorKeyDeleted;
    }
    // The length is checked only where a value can be added; looking up or deleting an overlong
    // name simply finds nothing.
    if (name.size() > kMaxValueNameLength) {
        return kErrorInvalidParameter;
    }
    auto value = node->values.find(name);
    // Only a new value takes the caller's spelling. Writing to an existing one replaces type and
    // data and keeps the first spelling.
    if (value == node->values.end()) {
        RegistryValue added;
        added.name = name;
        value = node->values.emplace(std::u16string(name), std::move(added)).first;
    }
    value->second.type = type;
    // Copies the bytes, so the caller's buffer is free afterwards. The span must not point into
    // this same value's data.
    value->second.data.assign(data.begin(), data.end());
    // Runs last, so the observer sees the finished value, and before the caller gets its result.
    // Deleting a value does not call it.
    if (valueWritten_) {
        valueWritten_(key, value->second);
    }
    return kErrorSuccess;
}

std::uint32_t RegistryStore::deleteValue(KeyId key, std::u16string_view name) {
    Node* node = findNode(key);
    if (node == nullptr) {
        return kErrorKeyDeleted;
    }
    const auto value = node->values.find(name);
    if (value == node->values.end()) {
        return kErrorFileNotFound;
    }
    node->values.erase(value);
    return kErrorSuccess;
}

// Returns copies, so a caller can create or delete keys while going through the list.
std::vector<std::u16string> RegistryStore::subkeyNames(KeyId key) const {
    std::vector<std::u16string> names;
    if (const Node* node = findNode(key)) {
        names.reserve(node->subkeys.size());
        for (const auto& entry : node->subkeys) {
            names.push_back(entry.first);
        }
    }
    return names;
}

std::vector<RegistryValue> RegistryStore::values(KeyId key) const {
    std::vector<RegistryValue> list;
    if (const Node* node = findNode(key)) {
        list.reserve(node->values.size());
        for (const auto& entry : node->values) {
            list.push_back(entry.second);
        }
    }
    return list;
}

// Turns every failure, a malformed path as well as a missing key, into kNoKey. Callers pass that
// on unchecked, and the calls by id treat it as a deleted key.
RegistryStore::KeyId RegistryStore::pathKey(RegistryRoot root, std::u16string_view path) const {
    KeyId key = kNoKey;
    return openKey(rootKey(root), path, &key) == kErrorSuccess ? key : kNoKey;
}

bool RegistryStore::keyExists(RegistryRoot root, std::u16string_view path) const {
    return pathKey(root, path) != kNoKey;
}

// Also true when the key was there already.
bool RegistryStore::createKey(RegistryRoot root, std::u16string_view path) {
    KeyId key = kNoKey;
    return createKey(rootKey(root), path, &key, nullptr) == kErrorSuccess;
}

bool RegistryStore::deleteKey(RegistryRoot root, std::u16string_view path) {
    return deleteKey(rootKey(root), path) == kErrorSuccess;
}

bool RegistryStore::setValue(RegistryRoot root, std::u16string_view path, std::u16string_view name,
                             std::uint32_t type, std::span<const std::uint8_t> data) {
    KeyId key = kNoKey;
    // The second call runs only when the first gave a key id. Both overloads end in the setValue
    // by id, so the observer sees these writes too.
    return createKey(rootKey(root), path, &key, nullptr) == kErrorSuccess &&
           setValue(key, name, type, data) == kErrorSuccess;
}

std::optional<RegistryValue> RegistryStore::getValue(RegistryRoot root, std::u16string_view path,
                                                     std::u16string_view name) const {
    const RegistryValue* value = findValue(pathKey(root, path), name);
    // Hands out a copy, which stays good after the value changes or goes.
    return value == nullptr ? std::nullopt : std::optional<RegistryValue>(*value);
}

bool RegistryStore::deleteValue(RegistryRoot root, std::u16string_view path,
                                std::u16string_view name) {
    return deleteValue(pathKey(root, path), name) == kErrorSuccess;
}

bool RegistryStore::setDword(RegistryRoot root, std::u16string_view path, std::u16string_view name,
                             std::uint32_t value) {
    return setValue(root, path, name, platform::kRegDword, littleEndian(value, 4));
}

std::optional<std::uint32_t> RegistryStore::getDword(RegistryRoot root, std::u16string_view path,
                                                     std::u16string_view name) const {
    const RegistryValue* value = findValue(pathKey(root, path), name);
    // Type and size are both tested because setValue accepts any bytes under any type, so a double
    // word may hold three bytes.
    if (value == nullptr || value->type != platform::kRegDword || value->data.size() != 4) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(fromLittleEndian(value->data));
}

bool RegistryStore::setQword(RegistryRoot root, std::u16string_view path, std::u16string_view name,
                             std::uint64_t value) {
    return setValue(root, path, name, platform::kRegQword, littleEndian(value, 8));
}

std::optional<std::uint64_t> RegistryStore::getQword(RegistryRoot root, std::u16string_view path,
                                                     std::u16string_view name) const {
    const RegistryValue* value = findValue(pathKey(root, path), name);
    if (value == nullptr || value->type != platform::kRegQword || value->data.size() != 8) {
        return std::nullopt;
    }
    return fromLittleEndian(value->data);
}

// Stores each UTF-16 unit low byte first and then a zero unit: AB becomes 41 00 42 00 00 00, the
// six bytes reserved. A zero inside the text is stored too, but getString stops there.
bool RegistryStore::setString(RegistryRoot root, std::u16string_view path, std::u16string_view name,
                              std::u16string_view text) {
    std::vector<std::uint8_t> data;
    data.reserve(2 * (text.size() + 1));
    for (const char16_t unit : text) {
        data.push_back(static_cast<std::uint8_t>(unit));
        data.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    data.insert(data.end(), 2, 0);
    return setValue(root, path, name, platform::kRegSz, data);
}

std::optional<std::u16string> RegistryStore::getString(RegistryRoot root, std::u16string_view path,
                                                       std::u16string_view name) const {
    const RegistryValue* value = findValue(pathKey(root, path), name);
    if (value == nullptr ||
        (value->type != platform::kRegSz && value->type != platform::kRegExpandSz)) {
        return std::nullopt;
    }
    std::u16string text;
    // Takes whole pairs only, so an odd last byte is ignored and a missing terminator just ends
    // the text with the data. Empty data gives an empty string, not nullopt.
    for (std::size_t i = 0; i + 1 < value->data.size(); i += 2) {
        const auto unit = static_cast<char16_t>(value->data[i] | (value->data[i + 1] << 8));
        if (unit == u'\0') {
            break;
        }
        text.push_back(unit);
    }
    return text;
}

std::vector<std::u16string> RegistryStore::subkeyNames(RegistryRoot root,
                                                       std::u16string_view path) const {
    return subkeyNames(pathKey(root, path));
}

std::vector<RegistryValue> RegistryStore::values(RegistryRoot root,
                                                 std::u16string_view path) const {
    return values(pathKey(root, path));
}

std::string RegistryStore::saveText() const {
    return writeRegistryText(*this);
}

host::Result<void> RegistryStore::loadText(std::string_view text) {
    // Build the new registry apart and take it over only when all of it read well. Its ids
    // continue this store's numbering, so ids handed out before the load stay stale for good.
    RegistryStore loaded(nextId_);
    if (auto read = RegistryTextReader(loaded).read(text); !read) {
        return read;
    }
    // The three members belong together: the moved index points at nodes owned by the moved roots.
    // The first assignment destroys the old trees while liveKeys_ still points into them, so
    // nothing may look up a key before the next line. The observer is not replaced and hears
    // nothing of the loaded values.
    roots_ = std::move(loaded.roots_);
    liveKeys_ = std::move(loaded.liveKeys_);
    nextId_ = loaded.nextId_;
    return {};
}

host::Result<void> RegistryStore::saveFile(const std::filesystem::path& path) const {
    const auto fail = [&](const std::string& what) {
        return host::fail(path.string() + ": " + what);
    };
    std::filesystem::path temporary = path;
    // Appended to the full name, so the temporary file lies in the same directory and the rename
    // does not cross file systems.
    temporary += ".tmp";
    {
        // The enclosing block closes the stream before the rename, as Windows may refuse to rename
        // a file that is still open.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            return fail("cannot create " + temporary.string());
        }
        const std::string text = saveText();
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Brings out write errors while they can still be tested; a failure during the
        // destructor's close would go unseen.
        out.flush();
        if (!out) {
            return fail("cannot write " + temporary.string());
        }
    }
    std::error_code renamed;
    std::filesystem::rename(temporary, path, renamed);
    if (renamed) {
        // A separate code, so that a failed clean-up does not overwrite the rename error reported
        // below.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return fail("cannot replace the file: " + renamed.message());
    }
    return {};
}

host::Result<void> RegistryStore::loadFile(const std::filesystem::path& path) {
    const auto fail = [&](const std::string& what) {
        return host::fail(path.string() + ": " + what);
    };
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
    if (sizeError) {
        return fail("cannot read the file: " + sizeError.message());
    }
    // Checked before reading, so a huge file never turns into a huge buffer.
    if (size > kMaxRegistryTextSize) {
        return fail("file of " + std::to_string(size) + " bytes is larger than the " +
                    std::to_string(kMaxRegistryTextSize) + " a registry file may have");
    }
    // Binary mode keeps newline translation from making the bytes read differ from the file size.
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file that has shrunk since its size was taken reads short and is refused here instead of
    // being parsed with zero bytes at its end.
    if (!in || in.gcount() != static_cast<std::streamsize>(text.size())) {
        return fail("cannot read the file");
    }
    if (auto loaded = loadText(text); !loaded) {
        // Puts the file's path before the reader's message. The store is unchanged in this case,
        // as loadText takes over only a complete read.
        return fail(loaded.error());
    }
    return {};
}

}  // namespace sim::registry
