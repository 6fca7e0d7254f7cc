// The generator as the build runs it: a .res file it cannot read stops it with the file's name
// and the reason, and leaves no output behind for the build to compile.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/temp_folder.h"

namespace tools::rc {
namespace {

// A status of -1 means that the tool could not be started or did not exit normally.
struct ToolRun {
    int status = -1;
    std::string output;
};

ToolRun runTool(const std::string& arguments) {
    ToolRun run;
    // The shell splits the arguments, so paths in them must hold no spaces or special characters.
    // Standard error is joined in because the tests look for the error text in one output.
    const std::string command = std::string(TALVIK_RES_TO_CPP) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[256];
    // Reads to the end before pclose; a line longer than 255 characters arrives in pieces that are
    // joined again here.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        run.output += buffer;
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class ResToCppTest : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = (folder_ / name).string();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the tool opens it.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    talvik::testing::TempFolder folder_{"res-to-cpp"};
};

TEST_F(ResToCppTest, DamagedFileStopsWithNameAndReason) {
    struct Case {
        std::string name;
        std::string bytes;
        std::string reason;
    };
    // In the second case bytes 4 to 7 are "a re", 61 20 72 65 in hex; read low byte first as the
    // header size they give 0x65722061, which is 1701978209.
    const Case cases[] = {
        {"empty.res", "", "the file is empty"},
        {"text.res", "not a resource file at all",
         "offset 0x0: header size 1701978209 is not valid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = write(c.name, c.bytes);
        const std::string output = (folder_ / "out.cpp").string();
        const ToolRun run = runTool(input + " " + output + " x::kTable");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(input + ": error: "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
        // Both cases use the same output path, so a file left by the first would fail the second
        // as well.
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}

TEST_F(ResToCppTest, MissingFileIsNamed) {
    const std::string input = (folder_ / "missing.res").string();
    const ToolRun run = runTool(input + " " + (folder_ / "out.cpp").string() + " x::kTable");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(input + ": error: cannot be opened"), std::string::npos)
        << run.output;
}

TEST_F(ResToCppTest, GoodFileGivesTheNamedTable) {
    const std::string output = (folder_ / "out.cpp").string();
    const ToolRun run =
        runTool(std::string(TALVIK_SAMPLE_RES) + " " + output + " lock::kLockTable");
    // Stops here on failure, as there would be no generated text to search.
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(output);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The last argument is split at "::" into the namespace and the name of the table.
    EXPECT_NE(text.find("namespace lock {"), std::string::npos);
    EXPECT_NE(text.find("const platform::ResourceTable kLockTable{"), std::string::npos);
}

}  // namespace
}  // namespace tools::rc
