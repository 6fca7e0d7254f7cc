#pragma once
// One machine's registry: the keys under HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER with their
// typed values, held in memory and saved to or loaded from a text file of our own format.
//
// Keys are named by KeyId numbers that are never reused, so whoever keeps one (the registry
// service's open handles) finds out that its key was deleted meanwhile: every call with such an
// id fails with kErrorKeyDeleted. The two roots keep their ids for the store's lifetime, also
// across a load, which replaces every other key (so ids of other keys go stale on a load).
//
// Sub-key paths use backslashes; one leading and one trailing backslash are tolerated, an empty
// name between two backslashes is not. Names compare with ASCII case folding and keep the case
// of their first creation. Value data is the raw bytes given, whatever the type.
//
// Calls return platform error codes and nothing throws (beyond the host running out of memory).
// Not thread-safe: the simulation's kernel lets one thread run at a time.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/result.h"
#include "platform/results.h"
#include "sim/registry/registry_value.h"

namespace sim::registry {

using platform::kErrorKeyDeleted;

enum class RegistryRoot : std::uint8_t { kLocalMachine, kCurrentUser };

class RegistryStore {
public:
    using KeyId = std::uint64_t;
    static constexpr KeyId kNoKey = 0;

    RegistryStore();
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    // --- Keys by id, as the registry service uses them. ---

    KeyId rootKey(RegistryRoot root) const;
    bool keyExists(KeyId key) const;
    // kErrorFileNotFound when a name on the path is missing; an empty path names `parent` itself.
    std::uint32_t openKey(KeyId parent, std::u16string_view path, KeyId* result) const;
    // Creates every missing key on the path; `created` (may be null) says whether the last was.
    std::uint32_t createKey(KeyId parent, std::u16string_view path, KeyId* result, bool* created);
    // Deletes the key the path names and everything below it; the path must not be empty.
    std::uint32_t deleteKey(KeyId parent, std::u16string_view path);

    // Null when the key is gone or has no such value. Valid until the value or key changes.
    const RegistryValue* findValue(KeyId key, std::u16string_view name) const;
    std::uint32_t setValue(KeyId key, std::u16string_view name, std::uint32_t type,
                           std::span<const std::uint8_t> data);
    std::uint32_t deleteValue(KeyId key, std::u16string_view name);
    // Called after every value written through setValue, with the key and the value as stored:
    // lets a test follow a value whose writes a program's own reader takes away again.
    using ValueWritten = std::function<void(KeyId key, const RegistryValue& value)>;
    void onValueWritten(ValueWritten observer) { valueWritten_ = std::move(observer); }

    // In name order (case-insensitive), with their stored case; empty when the key is gone.
    std::vector<std::u16string> subkeyNames(KeyId key) const;
    std::vector<RegistryValue> values(KeyId key) const;

    // --- Keys by root and path, for the simulator and tests. Setters create the key. ---

    bool keyExists(RegistryRoot root, std::u16string_view path) const;
    bool createKey(RegistryRoot root, std::u16string_view path);
    bool deleteKey(RegistryRoot root, std::u16string_view path);
    bool setValue(RegistryRoot root, std::u16string_view path, std::u16string_view name,
                  std::uint32_t type, std::span<const std::uint8_t> data);
    std::optional<RegistryValue> getValue(RegistryRoot root, std::u16string_view path,
                                          std::u16string_view name) const;
    bool deleteValue(RegistryRoot root, std::u16string_view path, std::u16string_view name);
    bool setDword(RegistryRoot root, std::u16string_view path, std::u16string_view name,
                  std::uint32_t value);
    // Empty unless the value is a double word of four bytes.
    std::optional<std::uint32_t> getDword(RegistryRoot root, std::u16string_view path,
                                          std::u16string_view name) const;
    bool setQword(RegistryRoot root, std::u16string_view path, std::u16string_view name,
                  std::uint64_t value);
    std::optional<std::uint64_t> getQword(RegistryRoot root, std::u16string_view path,
                                          std::u16string_view name) const;
    // A string value (type 1) with its terminator, as programs usually store one.
    bool setString(RegistryRoot root, std::u16string_view path, std::u16string_view name,
                   std::u16string_view text);
    // The text of a type 1 or 2 value up to its first terminator.
    std::optional<std::u16string> getString(RegistryRoot root, std::u16string_view path,
                                            std::u16string_view name) const;
    std::vector<std::u16string> subkeyNames(RegistryRoot root, std::u16string_view path) const;
    std::vector<RegistryValue> values(RegistryRoot root, std::u16string_view path) const;

    // --- Saving and loading. ---

    // The whole registry as text, in a fixed order (keys parents first, names sorted).
    std::string saveText() const;
    // Replaces the whole registry with the text's. A malformed text is refused with a message
    // naming the line and the fault, and the store stays as it was.
    host::Result<void> loadText(std::string_view text);
    // The same through a host file. Saving writes a temporary file beside it and renames it, so
    // a failed save leaves the old file whole.
    host::Result<void> saveFile(const std::filesystem::path& path) const;
    host::Result<void> loadFile(const std::filesystem::path& path);

private:
    struct Node;

    explicit RegistryStore(KeyId firstId);
    Node* findNode(KeyId key) const;
    KeyId pathKey(RegistryRoot root, std::u16string_view path) const;
    void forget(const Node& node);

    std::array<std::unique_ptr<Node>, 2> roots_;
    std::unordered_map<KeyId, Node*> liveKeys_;
    KeyId nextId_;
    ValueWritten valueWritten_;
};

}  // namespace sim::registry
