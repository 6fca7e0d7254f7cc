/*
 * Splits path text into checked component names and joins them back with backslashes. Names enter
 * a path from text through parse; leaf, parent and text work on its result without checking again.
 * They rely on the stored names being non-empty and free of separators, with an empty list
 * standing for the root.
 */
#include "sim/fs/fs_path.h"

#include <utility>

#include "host/text/utf.h"
#include "platform/results.h"

namespace sim::fs {

namespace {

bool isSeparator(char16_t unit) {
    return unit == u'\\' || unit == u'/';
}

bool isForbidden(char16_t unit) {
    if (unit < 0x20) {
        return true;  // NUL and the control characters
    }
    switch (unit) {
        case u'<':
        case u'>':
        case u':':
        case u'"':
        case u'|':
        case u'?':
        case u'*':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::uint32_t FsPath::parse(std::u16string_view text, FsPath* path) {
    // Cleared first and filled only at the end, so a failed parse leaves the root in `*path`, not
    // a partial list.
    path->components_.clear();
    if (text.size() > kMaxLength) {
        return platform::kErrorBadPathname;
    }
    std::vector<std::u16string> components;
    std::size_t start = 0;
    // `start` may equal the length, where substr still gives an empty view: "\a\" yields "", "a"
    // and "", and only "a" is kept.
    while (start <= text.size()) {
        std::size_t end = start;
        while (end < text.size() && !isSeparator(text[end])) {
            ++end;
        }
        const std::u16string_view name = text.substr(start, end - start);
        start = end + 1;
        if (name.empty() || name == u".") {
            continue;
        }
        // Only the exact name ".." is refused; "a..b" passes as an ordinary name.
        if (name == u"..") {
            return platform::kErrorBadPathname;
        }
        for (const char16_t unit : name) {
            if (isForbidden(unit)) {
                return platform::kErrorInvalidName;
            }
        }
        // A host file system stores names as UTF-8, which has no spelling for a lone surrogate.
        if (!host::text::isWellFormed(name)) {
            return platform::kErrorInvalidName;
        }
        components.emplace_back(name);
    }
    path->components_ = std::move(components);
    return platform::kErrorSuccess;
}

// The view points into this path's own storage, so it must not outlive the path or a change to it.
std::u16string_view FsPath::leaf() const {
    return components_.empty() ? std::u16string_view() : std::u16string_view(components_.back());
}

FsPath FsPath::parent() const {
    FsPath folder = *this;
    if (!folder.components_.empty()) {
        folder.components_.pop_back();
    }
    return folder;
}

std::u16string FsPath::text() const {
    if (components_.empty()) {
        return u"\\";
    }
    std::u16string joined;
    for (const std::u16string& name : components_) {
        joined += u'\\';
        joined += name;
    }
    return joined;
}

}  // namespace sim::fs
