// A dialog template record written back into the desktop's binary form reads as it was.
#include <gtest/gtest.h>

#include "tests/sim/ui/sample/resource.h"
#include "tests/sim/ui/sample/sample_resources.h"
#include "win32/backend/dialog_template_reader.h"
#include "win32/backend/dialog_template_writer.h"

namespace win32 {
namespace {

// The round trip goes record to words to bytes to record, for each dialog of the sample. Writer
// and reader are checked against each other here, so a mistake that both share would not show.
TEST(DialogTemplateTest, WrittenTemplatesReadBackAsTheRecordsTheyCameFrom) {
    for (const platform::DialogTemplate& original : sim::ui::sample::kSampleResources.dialogs) {
        const std::vector<std::uint16_t> words = DialogTemplateWriter::write(original);
        // The writer yields 16-bit words while the reader takes bytes, so the length is doubled:
        // 100 words make a span of 200 bytes. The span only borrows the vector's storage.
        const std::span<const std::uint8_t> bytes(
            reinterpret_cast<const std::uint8_t*>(words.data()), words.size() * 2);
        platform::DialogTemplate read;
        std::vector<platform::DialogItem> items;
        ASSERT_TRUE(DialogTemplateReader::read(bytes, &read, &items));
        // Written in the extended form, which holds everything of either.
        EXPECT_TRUE(read.extended);
        EXPECT_EQ(read.style, original.style);
        EXPECT_EQ(read.exStyle, original.exStyle);
        EXPECT_EQ(read.cx, original.cx);
        EXPECT_EQ(read.caption, original.caption);
        EXPECT_EQ(read.font.face, original.font.face);
        EXPECT_EQ(read.font.pointSize, original.font.pointSize);
        // An ASSERT, because the loop below indexes both lists by the size of one; with different
        // counts it would run past the shorter.
        ASSERT_EQ(items.size(), original.items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].id, original.items[i].id);
            EXPECT_EQ(items[i].style, original.items[i].style);
            EXPECT_EQ(items[i].x, original.items[i].x);
            EXPECT_EQ(items[i].cy, original.items[i].cy);
            EXPECT_TRUE(platform::sameName(items[i].windowClass, original.items[i].windowClass));
            EXPECT_TRUE(platform::sameName(items[i].text, original.items[i].text));
        }
    }
}

TEST(DialogTemplateTest, ATemplateCutShortIsRefused) {
    const platform::DialogTemplate& original = sim::ui::sample::kSampleResources.dialogs[0];
    const std::vector<std::uint16_t> words = DialogTemplateWriter::write(original);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(words.data());
    platform::DialogTemplate read;
    std::vector<platform::DialogItem> items;
    // Nothing at all, an end inside the fixed header, and the whole less its last word: a template
    // of 200 words is offered as 398 of its 400 bytes.
    for (std::size_t cut : {std::size_t{0}, std::size_t{10}, words.size() * 2 - 2}) {
        EXPECT_FALSE(DialogTemplateReader::read({bytes, cut}, &read, &items)) << cut;
        // The same vector serves all three cuts, so a refused read must leave no half-decoded
        // items behind.
        EXPECT_TRUE(items.empty());
    }
}

}  // namespace
}  // namespace win32
