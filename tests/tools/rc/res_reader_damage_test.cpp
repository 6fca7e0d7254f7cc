// Damaged .res input is refused with a reason that says where and what, and never crashes the
// reader: cut files, impossible sizes, templates and pictures cut short or out of range.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/tools/rc/res_builder.h"
#include "tools/rc/module_builder.h"
#include "tools/rc/res_reader.h"

namespace tools::rc {
namespace {

using testing::ResBuilder;
using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty vector rather than an error, so a test that slices
// the sample has to check its size first.
Bytes sampleRes() {
    std::ifstream in(TALVIK_SAMPLE_RES, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The error of decoding `bytes`, or "" when they decode.
std::string decodeError(const Bytes& bytes) {
    const auto module = ModuleBuilder::fromBytes(bytes);
    if (module) {
        return "";
    }
    // "" means success to the callers, so a refusal with an empty reason is given a text of its
    // own.
    return module.error().empty() ? "(refused without a reason)" : module.error();
}

// Overwrites four bytes, low byte first, without a bounds check: at + 3 must lie inside the
// vector.
void set32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// A one-line 8-bit bitmap of width 2 with a palette of two colours.
Bytes smallBitmap() {
    // The cases below damage this bitmap by offset: header size at 0, width at 4, height at 8,
    // bits per pixel at 14, compression at 16, palette count at 32. The palette follows at 40 and
    // the only pixel row at 48, 52 bytes in all.
    Bytes dib;
    for (std::uint32_t v : {40u, 2u, 1u}) {
        ResBuilder::put32(dib, v);
    }
    ResBuilder::put16(dib, 1);
    ResBuilder::put16(dib, 8);
    for (std::uint32_t v : {0u, 4u, 0u, 0u, 2u, 0u}) {
        ResBuilder::put32(dib, v);
    }
    ResBuilder::put32(dib, 0x000000);
    ResBuilder::put32(dib, 0xFFFFFF);
    // Two palette indexes, then two bytes that pad the row to a multiple of four.
    dib.insert(dib.end(), {0, 1, 0, 0});
    return dib;
}

// An icon group of one image, numbered `image`.
Bytes iconGroup(std::uint16_t type, std::uint16_t image) {
    // A 6-byte directory header and one 14-byte image record. No image is added with it, so the
    // number it names is missing unless the test supplies that entry.
    Bytes group;
    ResBuilder::put16(group, 0);
    ResBuilder::put16(group, type);
    ResBuilder::put16(group, 1);
    group.insert(group.end(), {16, 16, 0, 0});
    ResBuilder::put16(group, 1);
    ResBuilder::put16(group, 24);
    ResBuilder::put32(group, 4);
    ResBuilder::put16(group, image);
    return group;
}

Bytes withEntry(std::uint16_t type, std::uint16_t name, const Bytes& data) {
    // bytes() refers into the temporary builder; returning by value copies the bytes before the
    // builder goes.
    return ResBuilder().entry(type, name, data).bytes();
}

TEST(ResReaderDamage, RefusalsNameTheDamage) {
    const Bytes sample = sampleRes();
    // The cases index the sample directly, up to byte 64, so a missing or tiny sample must stop
    // the test here.
    ASSERT_GT(sample.size(), 64u);
    // The undamaged sample has to decode, or the refusals below would prove nothing about the
    // damage.
    ASSERT_EQ(decodeError(sample), "");
    struct Case {
        const char* name;
        std::function<Bytes()> make;
        const char* reason;
    };
    // Offsets in the reasons count from the start of the file. 0x20 is the entry after the 32-byte
    // empty one; 0x44 is the second of two one-byte entries: 32 + 32 + 1 + 3 bytes of padding =
    // 68.
    const Case cases[] = {
        {"empty file", [] { return Bytes{}; }, "the file is empty"},
        {"cut inside the first header", [&] { return Bytes(sample.begin(), sample.begin() + 10); },
         "offset 0x0: the resource runs past the end of the file"},
        {"no empty first entry", [&] { return Bytes(sample.begin() + 32, sample.end()); },
         "the empty first entry is missing"},
        {"header size too small",
         [&] {
             Bytes b = sample;
             // The header size is the second 32-bit field of an entry, hence 4 past its start at
             // 32.
             set32(b, 32 + 4, 6);
             return b;
         },
         "offset 0x20: header size 6 is not valid"},
        {"data size beyond the file",
         [&] {
             Bytes b = sample;
             // Chosen to catch 32-bit overflow: 0xFFFFFFF0 plus a header of 32 would wrap round to
             // 16 and seem to fit.
             set32(b, 32, 0xFFFFFFF0u);
             return b;
         },
         "offset 0x20: the resource runs past the end of the file (4294967280 data bytes)"},
        {"cut inside the last resource", [&] { return Bytes(sample.begin(), sample.end() - 8); },
         "runs past the end of the file"},
        {"type name without an end",
         [&] {
             Bytes b = sample;
             // Type and name start 8 bytes into the entry. Filled with 0x41 they read as text
             // units of 0x4141, with neither the 0xFFFF mark of an ordinal nor a terminating zero
             // before byte 64.
             std::fill(b.begin() + 40, b.begin() + 64, 0x41);
             return b;
         },
         "offset 0x20: the resource type or name runs past its header"},
        {"dialog without its controls",
         [] {
             Bytes t;
             ResBuilder::put16(t, 1);
             ResBuilder::put16(t, 0xFFFF);
             for (std::uint32_t v : {0u, 0u, 0u}) {
                 ResBuilder::put32(t, v);
             }
             ResBuilder::put16(t, 3);  // three controls promised
             t.insert(t.end(), 8, 0);  // position and size
             // The style is 0, so no font block follows and the data ends exactly where the first
             // control should begin.
             t.insert(t.end(), 6, 0);  // no menu, no class, empty caption
             return withEntry(5, 101, t);
         },
         "dialog 101: control 1 of 3 is cut short"},
        {"bitmap of 7 bits per pixel",
         [] {
             Bytes d = smallBitmap();
             d[14] = 7;
             return withEntry(2, 137, d);
         },
         "bitmap 137: 7 bits per pixel in 1 planes is not supported"},
        {"compressed bitmap",
         [] {
             Bytes d = smallBitmap();
             d[16] = 1;
             return withEntry(2, 137, d);
         },
         "bitmap 137: compression 1 is not supported"},
        {"bitmap of width 0",
         [] {
             Bytes d = smallBitmap();
             set32(d, 4, 0);
             return withEntry(2, 137, d);
         },
         "bitmap 137: size 0 x 1 is not valid"},
        {"bitmap taller than any screen",
         [] {
             Bytes d = smallBitmap();
             // The largest positive signed height; a value with the top bit set would be negative,
             // which marks a top-down bitmap instead.
             set32(d, 8, 0x7FFFFFFF);
             return withEntry(2, 137, d);
         },
         "bitmap 137: size 2 x 2147483647 is not valid"},
        {"palette larger than the depth allows",
         [] {
             Bytes d = smallBitmap();
             // Eight bits per pixel can index at most 256 colours.
             set32(d, 32, 300);
             return withEntry(2, 137, d);
         },
         "bitmap 137: 300 palette entries for 8 bits per pixel"},
        {"old 12-byte bitmap header",
         [] {
             Bytes d = smallBitmap();
             set32(d, 0, 12);
             return withEntry(2, 137, d);
         },
         "bitmap 137: header size 12 is not supported"},
        {"pixel rows missing",
         [] {
             Bytes d = smallBitmap();
             // Drops the one pixel row and leaves header and palette whole, so only the row check
             // can refuse it.
             d.resize(d.size() - 4);
             return withEntry(2, 137, d);
         },
         "bitmap 137: the pixel rows need 4 bytes, 0 are there"},
        {"icon group naming a missing image", [] { return withEntry(14, 101, iconGroup(1, 9)); },
         "icon group 101: names image 9, which is missing"},
        {"cursor directory as an icon group", [] { return withEntry(14, 101, iconGroup(2, 1)); },
         "icon group 101: not an icon directory (type 2)"},
        {"string block 0", [] { return withEntry(6, 0, Bytes(32, 0)); },
         "string block 0: a block is numbered 1 to 4096"},
        {"string longer than its block",
         [] {
             // A block holds 16 strings, each led by a 16-bit length, so 32 zero bytes are 16
             // empty strings. A first length of 200 asks for 400 bytes where 30 are left.
             Bytes d(32, 0);
             d[0] = 200;
             return withEntry(6, 1, d);
         },
         "string block 1: string 0 is cut short"},
        {"resource defined twice",
         [] { return ResBuilder().entry(10, 5, {1}).entry(10, 5, {2}).bytes(); },
         "offset 0x44: resource type 10 name 5 is defined twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = decodeError(c.make());
        EXPECT_NE(error, "");
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// Every resource of the sample cut anywhere short of its end is refused, never misread.
TEST(ResReaderDamage, EveryResourceCutShortIsRefused) {
    // The cuts are made in the entries already read, not in the file, so it is the decoding in
    // ModuleBuilder that must notice them and not the reader's check of the file's end.
    const auto read = ResReader::read(sampleRes());
    ASSERT_TRUE(read) << read.error();
    const std::vector<ResEntry>& entries = *read;
    for (const ResEntry& entry : entries) {
        // Bitmap, dialog, string block and icon group.
        const bool decoded =
            entry.type.isOrdinal && (entry.type.ordinal == 2 || entry.type.ordinal == 5 ||
                                     entry.type.ordinal == 6 || entry.type.ordinal == 14);
        if (!decoded) {
            continue;  // raw types and icon images have no inner structure
        }
        // Starts at 0 to include empty data and stops one short of the full length, which is
        // valid.
        for (std::size_t length = 0; length < entry.data.size(); ++length) {
            std::vector<ResEntry> cut = entries;
            for (ResEntry& e : cut) {
                // The file offset tells entries apart. The others stay whole, so the refusal comes
                // from this cut alone.
                if (e.offset == entry.offset) {
                    e.data.resize(length);
                }
            }
            const auto module = ModuleBuilder::build(cut);
            ASSERT_FALSE(module) << "type " << entry.type.ordinal << " cut to " << length;
            ASSERT_NE(module.error(), "");
        }
    }
}

// Any single damaged byte of a real file gives a module or a reason, and never a crash (the
// sanitizer build checks that no read strays outside the buffer).
TEST(ResReaderDamage, CorruptedBytesNeverCrash) {
    const Bytes sample = sampleRes();
    for (std::size_t at = 0; at < sample.size(); ++at) {
        // No bits, all bits, and the top bit alone, which turns a signed field negative when it
        // lands in its highest byte.
        for (std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t{0x80}}) {
            if (sample[at] == value) {
                continue;
            }
            Bytes damaged = sample;
            damaged[at] = value;
            const auto module = ModuleBuilder::fromBytes(damaged);
            // Success is accepted too, since a changed pixel or letter can still be valid data;
            // only a refusal without a reason fails.
            if (!module) {
                ASSERT_NE(module.error(), "") << "at " << at;
            }
        }
    }
}

}  // namespace
}  // namespace tools::rc
