#include "codewick/shell/codewick_program.h"

#include <memory>

#include "codewick/shell/codewick_shell.h"

namespace codewick::shell {

std::uint32_t codewickMain(platform::System& system) {
    // The one allocation of the run: the program's object with its fixed buffers.
    const auto shell = std::make_unique<CodewickShell>(system);
    return shell->winMain(platform::kSwShow);
}

}  // namespace codewick::shell
