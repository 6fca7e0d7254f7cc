// The backend's resources from a module's own PE resources, against the simulation's tables made
// from the same compiled script: every dialog, string, bitmap, icon and custom resource of the
// sample script reads the same through both.
#include <gtest/gtest.h>

#include <string>

#include "tests/sim/ui/sample/resource.h"
#include "tests/sim/ui/sample/sample_resources.h"
#include "tests/win32/backend/test_system.h"

namespace win32 {
namespace {

using sim::ui::sample::kSampleResources;

// Turns a name into text for failure messages: ordinal 12 shows as "12", a string name as its
// characters narrowed to char. The narrowing would garble names beyond ASCII, which affects only
// the message.
std::string show(const platform::NameOrId& name) {
    return name.isOrdinal ? std::to_string(name.ordinal)
                          : std::string(name.name.begin(), name.name.end());
}

// Compares two resource names, each an ordinal or a string, and also whether each is absent, so a
// missing menu or class can't pass for a present one.
void expectSameName(const platform::NameOrId& a, const platform::NameOrId& b) {
    EXPECT_TRUE(platform::sameName(a, b)) << show(a) << " / " << show(b);
    EXPECT_EQ(a.none(), b.none());
}

template <class T>
bool sameBytes(std::span<const T> a, std::span<const T> b) {
    // Giving both ends of both ranges makes the lengths count: a span that is only a prefix of the
    // other is unequal, and two empty spans are equal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

platform::Resources& resources() {
    return testing::testSystem().resources();
}

TEST(ResourcesTest, DialogsReadAsTheSimulationsTablesHoldThem) {
    // With an empty table the loop would check nothing and the test would still pass.
    ASSERT_FALSE(kSampleResources.dialogs.empty());
    for (const platform::DialogTemplate& expected : kSampleResources.dialogs) {
        // Adds the dialog's name to each failure inside the loop, which would otherwise show only
        // differing numbers.
        SCOPED_TRACE(show(expected.id));
        const platform::DialogTemplate* found =
            resources().findDialog(platform::kOwnModule, expected.id);
        // Ends the test on a null result, since the lines below read through the pointer.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->extended, expected.extended);
        EXPECT_EQ(found->style, expected.style);
        EXPECT_EQ(found->exStyle, expected.exStyle);
        EXPECT_EQ(found->helpId, expected.helpId);
        EXPECT_EQ(found->x, expected.x);
        EXPECT_EQ(found->y, expected.y);
        EXPECT_EQ(found->cx, expected.cx);
        EXPECT_EQ(found->cy, expected.cy);
        expectSameName(found->menu, expected.menu);
        expectSameName(found->windowClass, expected.windowClass);
        EXPECT_EQ(found->caption, expected.caption);
        EXPECT_EQ(found->font.present, expected.font.present);
        EXPECT_EQ(found->font.pointSize, expected.font.pointSize);
        EXPECT_EQ(found->font.weight, expected.font.weight);
        EXPECT_EQ(found->font.italic, expected.font.italic);
        EXPECT_EQ(found->font.charset, expected.font.charset);
        EXPECT_EQ(found->font.face, expected.font.face);
        // The item loop indexes both lists by the expected count, so unequal counts have to stop
        // the test here.
        ASSERT_EQ(found->items.size(), expected.items.size());
        for (std::size_t i = 0; i < expected.items.size(); ++i) {
            const platform::DialogItem& a = found->items[i];
            const platform::DialogItem& b = expected.items[i];
            // Nested in the dialog's trace, so a failure names both the dialog and the control.
            SCOPED_TRACE(b.id);
            expectSameName(a.windowClass, b.windowClass);
            expectSameName(a.text, b.text);
            EXPECT_EQ(a.id, b.id);
            EXPECT_EQ(a.style, b.style);
            EXPECT_EQ(a.exStyle, b.exStyle);
            EXPECT_EQ(a.helpId, b.helpId);
            EXPECT_EQ(a.x, b.x);
            EXPECT_EQ(a.y, b.y);
            EXPECT_EQ(a.cx, b.cx);
            EXPECT_EQ(a.cy, b.cy);
            EXPECT_TRUE(sameBytes(a.creationData, b.creationData));
        }
    }
    // Found again, the same record: nothing is decoded twice.
    const auto* first = resources().findDialog(platform::kOwnModule, IDD_SAMPLE);
    // Compares addresses, not contents: a second lookup must return the very record of the first,
    // so a pointer obtained earlier still refers to the current record.
    EXPECT_EQ(resources().findDialog(platform::kOwnModule, IDD_SAMPLE), first);
}

TEST(ResourcesTest, StringsReadAsTheTablesHoldThem) {
    for (const platform::StringEntry& expected : kSampleResources.strings) {
        SCOPED_TRACE(expected.id);
        // The same text is fetched in two ways, as findString's result and as loadString's copy
        // into the caller's buffer, and both must match the table.
        EXPECT_EQ(resources().findString(platform::kOwnModule, expected.id), expected.text);
        char16_t buffer[64];
        const int copied = resources().loadString(platform::kOwnModule, expected.id, buffer, 64);
        // The view takes its length from the returned count, so the count must leave out the
        // terminator. A sample string of 64 units or more would be cut by this buffer and fail the
        // comparison.
        EXPECT_EQ(std::u16string_view(buffer, static_cast<std::size_t>(copied)), expected.text);
        // Cut to the buffer, terminated.
        char16_t small[4];
        // Four units leave room for three characters and the terminator, and the count is of
        // characters copied: a five-letter text returns 3, a two-letter text 2.
        EXPECT_EQ(resources().loadString(platform::kOwnModule, expected.id, small, 4),
                  static_cast<int>(std::min<std::size_t>(3, expected.text.size())));
    }
    // An id that has no string gives an empty text; there is no null result to test for.
    EXPECT_TRUE(resources().findString(platform::kOwnModule, 4242).empty());
}

TEST(ResourcesTest, BitmapsIconsAndCustomResourcesReadAsTheTablesHoldThem) {
    for (const platform::BitmapResource& expected : kSampleResources.bitmaps) {
        SCOPED_TRACE(show(expected.id));
        const platform::BitmapResource* found =
            resources().findBitmap(platform::kOwnModule, expected.id);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->width, expected.width);
        EXPECT_EQ(found->height, expected.height);
        EXPECT_EQ(found->topDown, expected.topDown);
        EXPECT_EQ(found->bitsPerPixel, expected.bitsPerPixel);
        EXPECT_EQ(found->stride, expected.stride);
        // Palette, pixels and the whole bitmap block are compared separately, so a wrong offset
        // into the block shows even where the block itself is right.
        EXPECT_TRUE(sameBytes(found->palette, expected.palette));
        EXPECT_TRUE(sameBytes(found->pixels, expected.pixels));
        EXPECT_TRUE(sameBytes(found->dib, expected.dib));
    }
    for (const platform::IconResource& expected : kSampleResources.icons) {
        SCOPED_TRACE(show(expected.id));
        const platform::IconResource* found =
            resources().findIcon(platform::kOwnModule, expected.id);
        ASSERT_NE(found, nullptr);
        // An icon holds several images, matched by position: the order in the module must be that
        // of the table.
        ASSERT_EQ(found->images.size(), expected.images.size());
        for (std::size_t i = 0; i < expected.images.size(); ++i) {
            EXPECT_EQ(found->images[i].width, expected.images[i].width);
            EXPECT_EQ(found->images[i].height, expected.images[i].height);
            EXPECT_EQ(found->images[i].bitCount, expected.images[i].bitCount);
            EXPECT_TRUE(sameBytes(found->images[i].data, expected.images[i].data));
        }
    }
    for (const platform::CustomResource& expected : kSampleResources.customs) {
        SCOPED_TRACE(show(expected.id));
        // A custom resource is found by name and type together, so both are passed.
        const platform::CustomResource* found =
            resources().findResource(platform::kOwnModule, expected.id, expected.type);
        ASSERT_NE(found, nullptr);
        EXPECT_TRUE(sameBytes(found->data, expected.data));
    }
}

// Both lookups return null, so only the last error tells a name the module lacks from a module
// that doesn't exist.
TEST(ResourcesTest, MissingResourcesAndModulesSayWhy) {
    platform::Kernel& kernel = testing::testSystem().kernel();
    EXPECT_EQ(resources().findDialog(platform::kOwnModule, 4242), nullptr);
    EXPECT_EQ(kernel.getLastError(), platform::kErrorResourceNameNotFound);
    // The bitmap id is one from the sample's header, which leaves the module handle as the reason
    // for the refusal.
    EXPECT_EQ(resources().findBitmap(platform::Module{77}, IDB_COLOUR), nullptr);
    EXPECT_EQ(kernel.getLastError(), platform::kErrorInvalidHandle);
}

}  // namespace
}  // namespace win32
