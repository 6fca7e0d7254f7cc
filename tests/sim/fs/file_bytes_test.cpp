// A file's bytes in the in-memory file system: writes anywhere and resizes read back as the
// same operations on a plain string do (gaps and growth as zeros), and a file rewritten from
// the start after a truncation reuses its room.
#include "sim/fs/file_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace sim::fs {
namespace {

struct Step {
    enum { Write, Resize } kind;
    std::size_t at;          // Write: the offset; Resize: the size
    std::string_view bytes;  // Write
};

std::string contents(const FileBytes& file) {
    return {reinterpret_cast<const char*>(file.data()), file.size()};
}

TEST(FileBytesTest, ReadsBackAsAStringEditedTheSameWay) {
    const std::vector<std::vector<Step>> runs = {
        {{Step::Write, 0, "abc"}, {Step::Write, 3, "def"}},
        {{Step::Write, 5, "xy"}},  // a gap at the start
        {{Step::Write, 0, "abcdef"}, {Step::Write, 2, "ZZ"}, {Step::Write, 10, "!"}},
        {{Step::Write, 0, "abcdef"}, {Step::Resize, 2, ""}, {Step::Resize, 5, ""}},
        {{Step::Resize, 100, ""}, {Step::Write, 98, "end of it"}, {Step::Write, 0, ""}},
        {{Step::Write, 0, std::string_view("a\0b", 3)}, {Step::Resize, 0, ""}, {Step::Write, 1, "q"}},
    };
    for (std::size_t r = 0; r < runs.size(); ++r) {
        FileBytes file;
        std::string model;
        for (const Step& step : runs[r]) {
            if (step.kind == Step::Write) {
                file.write(step.at, step.bytes.data(), step.bytes.size());
                if (!step.bytes.empty()) {
                    model.resize(std::max(model.size(), step.at + step.bytes.size()), '\0');
                    model.replace(step.at, step.bytes.size(), step.bytes);
                }
            } else {
                file.resize(step.at);
                model.resize(step.at, '\0');
            }
        }
        EXPECT_EQ(contents(file), model) << "run " << r;
        const FileBytes copy = file;
        EXPECT_EQ(contents(copy), model) << "run " << r;
    }
}

TEST(FileBytesTest, ARewriteAfterATruncationReusesTheRoom) {
    const std::string block(4096, 'x');
    FileBytes file;
    for (std::size_t at = 0; at < 64 * block.size(); at += block.size()) {
        file.write(at, block.data(), block.size());
    }
    const std::uint8_t* room = file.data();
    file.resize(0);
    for (std::size_t at = 0; at < 64 * block.size(); at += block.size()) {
        file.write(at, block.data(), block.size());
    }
    EXPECT_EQ(file.data(), room);
    EXPECT_EQ(file.size(), 64 * block.size());
}

}  // namespace
}  // namespace sim::fs
