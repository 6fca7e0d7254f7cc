// res_to_cpp INPUT.res OUTPUT.cpp SYMBOL
//
// The build step after the resource compiler: reads a compiled .res file and writes the
// program's resource tables as C++ (see cpp_emitter.h). Any file it cannot read or decode stops
// the build with the file's name and the reason.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/rc/cpp_emitter.h"
#include "tools/rc/module_builder.h"

namespace {

int fail(const std::string& file, const std::string& reason) {
    std::fprintf(stderr, "%s: error: %s\n", file.c_str(), reason.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: res_to_cpp INPUT.res OUTPUT.cpp SYMBOL\n");
        return 2;
    }
    const std::string input = argv[1];
    const std::string output = argv[2];
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        return fail(input, "cannot be opened");
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    if (in.bad()) {
        return fail(input, "cannot be read");
    }
    const auto module = tools::rc::ModuleBuilder::fromBytes(bytes);
    if (!module) {
        return fail(input, module.error());
    }
    const std::string source = std::filesystem::path(input).filename().string();
    const std::string text = tools::rc::CppEmitter::emit(*module, argv[3], source);
    // Written beside the target and renamed, so a failed run never leaves half a file behind.
    const std::string partial = output + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            return fail(output, "cannot be written");
        }
    }
    std::error_code renameError;
    std::filesystem::rename(partial, output, renameError);
    if (renameError) {
        return fail(output, renameError.message());
    }
    return 0;
}
