#pragma once
// A platform path taken apart into the names of its folders and its last component.
//
// Programs write paths as "\Program Files\Codewick\LastUser.cfg", with backslashes or slashes.
// A relative path is taken from the root (the handheld has no current folder), "." components
// and empty ones ("a\\b", a trailing separator) are dropped. ".." is refused rather than resolved:
// a file system never walks above a folder, so no path can climb out of its root.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim::fs {

class FsPath {
public:
    // The longest path text accepted, in UTF-16 units.
    static constexpr std::size_t kMaxLength = 260;

    // Parses `text` into `*path`. Errors: kErrorBadPathname for ".." or text over kMaxLength;
    // kErrorInvalidName for a NUL, a control character, any of < > : " | ? * or an unpaired
    // surrogate in a name.
    static std::uint32_t parse(std::u16string_view text, FsPath* path);

    // The root.
    FsPath() = default;

    bool isRoot() const { return components_.empty(); }
    const std::vector<std::u16string>& components() const { return components_; }
    // The last component; the root has none (empty).
    std::u16string_view leaf() const;
    // The folder holding the last component; the root is its own parent.
    FsPath parent() const;
    // "\a\b", or "\" for the root.
    std::u16string text() const;

private:
    std::vector<std::u16string> components_;
};

}  // namespace sim::fs
