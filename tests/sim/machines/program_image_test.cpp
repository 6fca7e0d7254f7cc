// Program images: an image names its program; anything else is refused with the reason.
#include "sim/machines/program_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sim::machines {
namespace {

// The text goes in as a view of its own bytes, with no copy and no terminator. A temporary image
// may be passed because the id comes back as a string that owns its characters.
host::Result<std::string> parse(std::string_view text) {
    return parseProgramImage(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

TEST(ProgramImageTest, AnImageGivesBackTheIdItWasMadeFrom) {
    const auto id = parse(makeProgramImage("talvik-lock_2.x"));
    ASSERT_TRUE(id) << id.error();
    EXPECT_EQ(*id, "talvik-lock_2.x");
}

TEST(ProgramImageTest, ABrokenImageIsRefusedWithWhatIsWrong) {
    const std::string magic = std::string(kProgramImageMagic) + '\n';
    struct Case {
        std::string bytes;
        const char* reason;
    };
    // The first case puts as many spaces as the size limit after a complete image, so it also has
    // more than one id line. Its expected reason shows that the size is judged before the content.
    const Case cases[] = {
        {magic + "probe\n" + std::string(kMaxProgramImageSize, ' '), "larger than 512 bytes"},
        {"hello", "no program image line"},
        {"TALVIK-PROGRAM-IMAGE 2\nprobe\n", "no program image line"},
        {magic + "probe", "not one program id line"},
        {magic + "\n", "not one program id line"},
        {magic + "probe\nmore\n", "not one program id line"},
        {magic + "pro be\n", "a program id of other characters than letters, digits, - _ ."},
    };
    for (const Case& c : cases) {
        const auto id = parse(c.bytes);
        // The reason can be read only from a failed result, so a success stops the test here.
        ASSERT_FALSE(id) << c.bytes;
        EXPECT_EQ(id.error(), c.reason) << c.bytes;
    }
}

}  // namespace
}  // namespace sim::machines
