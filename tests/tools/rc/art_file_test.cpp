// The artwork generators' files: each written whole; a file that cannot be written stops the run
// with its name, and the ones after it are not written.
#include "tools/rc/art_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace tools::rc {
namespace {

std::vector<std::uint8_t> contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ArtFileTest, WritesEveryFileWhole) {
    const talvik::testing::TempFolder folder("art");
    const ArtFile files[] = {{"a.bmp", {1, 2, 3}}, {"b.ico", {}}};
    const auto written = writeArtFiles(folder.path().string(), files);
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(contents(folder / "a.bmp"), files[0].second);
    EXPECT_TRUE(std::filesystem::exists(folder / "b.ico"));
    EXPECT_TRUE(contents(folder / "b.ico").empty());
}

TEST(ArtFileTest, StopsAtTheFirstFileThatCannotBeWrittenAndNamesIt) {
    const talvik::testing::TempFolder folder("art");
    const ArtFile files[] = {{"a.bmp", {1}}, {"missing/b.bmp", {2}}, {"c.bmp", {3}}};
    const auto written = writeArtFiles(folder.path().string(), files);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), (folder / "missing/b.bmp").string() + ": cannot be written");
    EXPECT_TRUE(std::filesystem::exists(folder / "a.bmp"));
    EXPECT_FALSE(std::filesystem::exists(folder / "c.bmp"));
}

}  // namespace
}  // namespace tools::rc
