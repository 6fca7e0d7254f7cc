/*
 * Writes and reads one-line shortcuts and builds the start menu from them. Writer and reader share
 * one measure: the count is of UTF-16 units after the '#', both quotes included, although the text
 * itself is stored as UTF-8. The start menu pass filters the folder's entries by name and size
 * first, then opens the candidates and keeps those that parse.
 */
#include "sim/machines/shortcut_file.h"

#include <charconv>

#include "host/text/utf.h"
#include "platform/files.h"
#include "platform/results.h"
#include "sim/fs/fs_name.h"

namespace sim::machines {

std::string makeShortcut(std::u16string_view target) {
    const std::string quoted = "\"" + host::text::utf8(target) + "\"";
    // Counting after conversion keeps non-ASCII targets right. For \A.exe, 6 units and two quotes
    // give 8#"\A.exe".
    return std::to_string(host::text::utf16(quoted).size()) + "#" + quoted;
}

std::optional<std::u16string> parseShortcut(std::span<const std::uint8_t> bytes) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Line ends go first, as they would otherwise be counted in the comparison with the stated
    // count.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    const std::size_t hash = text.find('#');
    if (hash == std::string_view::npos || hash == 0) {
        return std::nullopt;
    }
    std::size_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + hash, count);
    // The end check refuses text such as 8x#, where digits stop before the '#'; a number too large
    // for size_t arrives as an error.
    if (error != std::errc() || end != text.data() + hash) {
        return std::nullopt;
    }
    const std::u16string rest = host::text::utf16(text.substr(hash + 1));
    if (rest.size() != count) {
        return std::nullopt;
    }
    std::u16string target = rest;
    // Text after the closing quote has been counted but is dropped from the target; without an
    // opening quote the whole rest is the target.
    if (!rest.empty() && rest.front() == u'"') {
        const std::size_t close = rest.find(u'"', 1);
        if (close == std::u16string::npos) {
            return std::nullopt;
        }
        target = rest.substr(1, close - 1);
    }
    if (target.empty()) {
        return std::nullopt;
    }
    return target;
}

std::vector<ui::StartMenuEntry> startMenuPrograms(fs::FileSystem& files) {
    // A shortcut is a line; anything longer is no shortcut.
    constexpr std::uint32_t kLongestShortcut = 1024;
    std::vector<ui::StartMenuEntry> programs;
    std::vector<fs::DirectoryEntry> entries;
    if (files.list(kStartMenuFolder, &entries) != platform::kErrorSuccess) {
        return programs;
    }
    for (const fs::DirectoryEntry& entry : entries) {
        const std::u16string_view name = entry.name;
        // The length test must come first: it keeps the subtraction below from wrapping, and it
        // skips a file named just ".lnk", which would leave an empty title.
        if (entry.directory || name.size() <= kShortcutExtension.size() ||
            !fs::namesEqual(name.substr(name.size() - kShortcutExtension.size()),
                            kShortcutExtension) ||
            entry.size > kLongestShortcut) {
            continue;
        }
        std::unique_ptr<fs::OpenFile> file;
        const std::u16string path = std::u16string(kStartMenuFolder) + u"\\" + entry.name;
        if (files.open(path, platform::kGenericRead, platform::kFileShareRead,
                       platform::kOpenExisting, &file, nullptr) != platform::kErrorSuccess) {
            continue;
        }
        // Entries above this size were skipped, so a listed file of up to 1024 bytes fits in one
        // read.
        std::uint8_t bytes[kLongestShortcut];
        std::uint32_t got = 0;
        if (file->read(bytes, sizeof bytes, &got) != platform::kErrorSuccess) {
            continue;
        }
        if (auto target = parseShortcut(std::span(bytes, got))) {
            programs.push_back({std::u16string(name.substr(0, name.size() - kShortcutExtension.size())),
                                std::move(*target)});
        }
    }
    return programs;
}

}  // namespace sim::machines
