// A saved registry file is outside input: loading any bytes must refuse or accept cleanly, and
// what is accepted must save and load back to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sim/registry/registry_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sim::registry::RegistryStore store;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (store.loadText(text, &error)) {
        const std::string saved = store.saveText();
        sim::registry::RegistryStore again;
        if (!again.loadText(saved, &error) || again.saveText() != saved) {
            std::abort();
        }
    } else if (error.empty()) {
        std::abort();  // a refusal always says why
    }
    return 0;
}
