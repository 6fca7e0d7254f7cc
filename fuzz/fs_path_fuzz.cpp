// Paths come from programs and from files copied over the cradle link: parsing any text must
// refuse it or give components that stay inside the root.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sim/fs/fs_path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string_view text(reinterpret_cast<const char16_t*>(data), size / 2);
    sim::fs::FsPath path;
    if (sim::fs::FsPath::parse(text, &path) == 0) {
        for (const auto& component : path.components()) {
            if (component.empty() || component == u"." || component == u"..") {
                std::abort();
            }
        }
    }
    return 0;
}
