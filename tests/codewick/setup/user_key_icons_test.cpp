// The User page's pictures of the four hardware keys: each icon is one 64 x 64 image of 24-bit
// colour drawn from its key's formula, the four differ, and the page shows them at its icons.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "codewick/resources/codewick_resources.h"
#include "codewick/resources/resource.h"
#include "codewick/resources/user_key_art.h"
#include "platform/resources.h"
#include "tests/codewick/setup/setup_rig.h"

namespace codewick::setup {
namespace {

// The position in the array is the key number, the same number art::keyIconPixel takes, so the
// order must stay key 0 to key 3 for both the picture test and the page test.
constexpr std::array<std::uint16_t, art::kKeyCount> kKeyIcons = {IDI_USER_KEY0, IDI_USER_KEY1,
                                                                 IDI_USER_KEY2, IDI_USER_KEY3};
constexpr int kSide = art::kKeyIconSide;
constexpr std::size_t kHeaderSize = 40;
// Three bytes a pixel make 64 * 3 = 192 bytes. That is a multiple of four, so the rows of the
// bitmap follow one another without padding.
constexpr std::size_t kRowSize = kSide * 3;

// Gives a pointer into the resource table, or null when no icon has the id; the caller has to
// check it before use.
const platform::IconResource* findIcon(std::uint16_t id) {
    for (const platform::IconResource& icon : kCodewickResources.icons) {
        if (platform::sameName(icon.id, id)) {
            return &icon;
        }
    }
    return nullptr;
}

// A pixel of the image's colour rows, which run from the bottom up.
std::uint32_t pixelAt(const platform::IconImage& image, int x, int y) {
    // Row 0 on screen is the last one stored: pixel (0, 0) is at 40 + 192 * 63 = 12136, and pixel
    // (63, 63) at 40 + 189 = 229. Nothing here checks x, y or the size of the data.
    const std::uint8_t* p = image.data.data() + kHeaderSize +
                            kRowSize * static_cast<std::size_t>(kSide - 1 - y) +
                            3 * static_cast<std::size_t>(x);
    // The bytes lie blue, green, red. Stored 10 20 30 (hex) becomes 0x302010, the form the
    // formula's colours are compared in.
    return std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

TEST(UserKeyIcons, EachKeyIsItsOwnPictureDrawnFromItsFormula) {
    for (int key = 0; key < art::kKeyCount; ++key) {
        SCOPED_TRACE("key " + std::to_string(key));
        const platform::IconResource* icon = findIcon(kKeyIcons[static_cast<std::size_t>(key)]);
        ASSERT_NE(icon, nullptr);
        ASSERT_EQ(icon->images.size(), 1u);
        const platform::IconImage& image = icon->images[0];
        EXPECT_EQ(image.width, kSide);
        EXPECT_EQ(image.height, kSide);
        EXPECT_EQ(image.bitCount, 24);
        // Must stop the test here, because pixelAt reads unchecked. The header and colour rows
        // need 40 + 192 * 64 = 12328 bytes; more data after them is accepted.
        ASSERT_GE(image.data.size(), kHeaderSize + kRowSize * kSide);
        int wrong = 0;
        int symbol = 0;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const std::uint32_t pixel = pixelAt(image, x, y);
                // Counted rather than expected pixel by pixel, so a wrong picture gives one
                // failure with its extent instead of up to 4096.
                wrong += pixel != art::keyIconPixel(key, x, y) ? 1 : 0;
                symbol += pixel == art::kKeySymbol ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0);
        // A symbol a person can see, well inside the square.
        EXPECT_GT(symbol, kSide * kSide / 20);
    }
}

TEST(UserKeyIcons, NoTwoKeysLookAlike) {
    // Compares the formulas, not the stored images; the test above ties each image to its formula.
    // Starting b at a + 1 takes each pair once.
    for (int a = 0; a < art::kKeyCount; ++a) {
        for (int b = a + 1; b < art::kKeyCount; ++b) {
            int differing = 0;
            for (int y = 0; y < kSide; ++y) {
                for (int x = 0; x < kSide; ++x) {
                    differing += art::keyIconPixel(a, x, y) != art::keyIconPixel(b, x, y) ? 1 : 0;
                }
            }
            // 4096 / 10 is 409 in whole numbers, so a pair passes from 410 differing pixels.
            EXPECT_GT(differing, kSide * kSide / 10) << "keys " << a << " and " << b;
        }
    }
}

using UserKeyIconsPageTest = testing::SetupTest;

TEST_F(UserKeyIconsPageTest, TheUserPageShowsEachKeyAtItsIcon) {
    startWithSheet();
    const std::array<std::uint32_t, art::kKeyCount> controls = {
        IDC_USER_KEY0_ICON, IDC_USER_KEY1_ICON, IDC_USER_KEY2_ICON, IDC_USER_KEY3_ICON};
    for (std::size_t key = 0; key < controls.size(); ++key) {
        SCOPED_TRACE(key);
        const auto icon = op.control(controls[key]);
        ASSERT_TRUE(icon.has_value());
        EXPECT_EQ(icon->control.imageResource, kKeyIcons[key]);
    }
}

}  // namespace
}  // namespace codewick::setup
