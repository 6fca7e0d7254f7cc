// A .res file is outside input to the build: any bytes must decode or be refused with a reason,
// and whatever decodes must turn into a table source without fault.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "tools/rc/cpp_emitter.h"
#include "tools/rc/module_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto module = tools::rc::ModuleBuilder::fromBytes(std::span(data, size));
    if (module) {
        const std::string source = tools::rc::CppEmitter::emit(*module, "fuzz::kTable", "fuzz.res");
        if (source.find("const platform::ResourceTable kTable{") == std::string::npos) {
            std::abort();
        }
    } else if (module.error().empty()) {
        std::abort();  // a refusal always says why
    }
    return 0;
}
