// A saved registry file is outside input: loading any bytes must refuse or accept cleanly, and
// what is accepted must save and load back to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sim/registry/registry_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sim::registry::RegistryStore store;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto loaded = store.loadText(text); loaded) {
        const std::string saved = store.saveText();
        sim::registry::RegistryStore again;
        if (!again.loadText(saved).ok() || again.saveText() != saved) {
            std::abort();
        }
    } else if (loaded.error().empty()) {
        std::abort();  // a refusal always says why
    }
    return 0;
}
