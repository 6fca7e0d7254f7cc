#include "codewick/shell/codewick_program.h"

#include <memory>

#include "codewick/shell/codewick_app.h"

namespace codewick::shell {

std::uint32_t codewickMain(platform::System& system) {
    // The one allocation of the run: the application object with its fixed buffers.
    const auto app = std::make_unique<CodewickApp>(system);
    return app->run();
}

}  // namespace codewick::shell
