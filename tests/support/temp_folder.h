#pragma once
// A folder of a test's own under the system's temporary folder: made with mkdtemp, so two runs of
// the same test on one machine (or two tests of one run side by side) never share it, and
// removed with everything in it when the object goes. Every test that writes host files outside
// the build tree writes them here.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace talvik::testing {

class TempFolder {
public:
    // The folder is named "talvik-<purpose>-XXXXXX", so a person looking into the temporary
    // folder sees what left it there. path() is empty when no folder could be made.
    explicit TempFolder(std::string_view purpose = "test") {
        std::error_code error;
        std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error) {
            base = "/tmp";
        }
        std::string pattern = (base / ("talvik-" + std::string(purpose) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace talvik::testing
