/*
 * Tests a registry store through its calls for keys and values, the text it saves and loads, and
 * the files that hold that text. Comparisons of whole stores go through snapshot(), which walks
 * both root trees with collect() and flattens them into KeyEntry records, so two stores, or one
 * store before and after a call, can be compared in one step. fillWithEveryKind() supplies the
 * same awkward data to the text round trip and the file round trip. Malformed texts sit in a table
 * that one parameterized test runs, expecting an error and an unchanged store each time. Every
 * test builds its own stores, so none relies on keys left behind by another.
 */
#include "sim/registry/registry_store.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/results.h"
#include "tests/support/temp_folder.h"

namespace sim::registry {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr RegistryRoot kHklm = RegistryRoot::kLocalMachine;
constexpr RegistryRoot kHkcu = RegistryRoot::kCurrentUser;

// A literal with any embedded nulls, without its closing one.
template <std::size_t N>
std::u16string units(const char16_t (&literal)[N]) {
    // N counts the closing null, so N - 1 drops that one alone. For u"a\0b\0" N is 5 and the
    // result has 4 units, the last being the written null; building from the pointer without a
    // length would stop after the a.
    return std::u16string(literal, N - 1);
}

// Lays text out as the little-endian bytes a string value holds. No terminator is added, so a
// caller that wants one must put it in the text, and a caller that leaves it out gets an
// unterminated value.
Bytes utf16(std::u16string_view text) {
    Bytes bytes;
    for (const char16_t unit : text) {
        // The cast keeps the low byte and the shift below yields the high one, so U+65E5 becomes
        // E5 65 whatever the byte order of the host.
        bytes.push_back(static_cast<std::uint8_t>(unit));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

// Every key of a store with its exact names and values, to compare two stores whole.
struct KeyEntry {
    RegistryRoot root;
    std::vector<std::u16string> path;
    std::vector<RegistryValue> values;
    // Vectors compare element by element in order, so two snapshots are equal only if keys and
    // values also come out of both stores in the same sequence, with the same spelling, type and
    // bytes.
    friend bool operator==(const KeyEntry&, const KeyEntry&) = default;
};

// Depth-first walk that records a key before its subkeys. path is one shared buffer holding the
// names from the root down to key; out receives a copy of it. The function returns void because
// the ASSERT_ macros leave by a plain return.
void collect(const RegistryStore& store, RegistryRoot root, RegistryStore::KeyId key,
             std::vector<std::u16string>& path, std::vector<KeyEntry>& out) {
    out.push_back({root, path, store.values(key)});
    for (const std::u16string& name : store.subkeyNames(key)) {
        RegistryStore::KeyId child = RegistryStore::kNoKey;
        // A failure here leaves this call only, while the callers further up carry on. It comes
        // before the push_back, so path is still balanced when that happens.
        ASSERT_EQ(store.openKey(key, name, &child), platform::kErrorSuccess);
        path.push_back(name);
        collect(store, root, child, path, out);
        // Undoes the push above, so the next sibling starts from the parent's path again.
        path.pop_back();
    }
}

// Gives one entry per key, local machine tree first. The roots themselves are included with an
// empty path, so values set directly on a root are compared too.
std::vector<KeyEntry> snapshot(const RegistryStore& store) {
    std::vector<KeyEntry> out;
    for (const RegistryRoot root : {kHklm, kHkcu}) {
        std::vector<std::u16string> path;
        collect(store, root, store.rootKey(root), path, out);
    }
    return out;
}

TEST(RegistryStoreTest, TypedHelpersStoreLittleEndianBytesAndStringTerminator) {
    RegistryStore store;
    ASSERT_TRUE(store.setDword(kHklm, u"Software\\Veltra", u"ScanKey", 0x11223344));
    ASSERT_TRUE(store.setQword(kHklm, u"Software\\Veltra", u"Serial", 0x0102030405060708));
    ASSERT_TRUE(store.setString(kHklm, u"Software\\Veltra", u"Name", u"Cw"));

    // The lowest byte is stored first: 0x11223344 is held as 44 33 22 11. The whole RegistryValue
    // is compared, so name and type are checked along with the bytes.
    EXPECT_EQ(store.getValue(kHklm, u"Software\\Veltra", u"ScanKey"),
              (RegistryValue{u"ScanKey", platform::kRegDword, {0x44, 0x33, 0x22, 0x11}}));
    EXPECT_EQ(store.getValue(kHklm, u"Software\\Veltra", u"Serial")->data,
              (Bytes{8, 7, 6, 5, 4, 3, 2, 1}));
    // setString adds the closing null itself: two characters become 6 bytes, 4 for the letters and
    // 2 for the terminator. getString takes it off again, as the check further down shows.
    EXPECT_EQ(store.getValue(kHklm, u"Software\\Veltra", u"Name"),
              (RegistryValue{u"Name", platform::kRegSz, {'C', 0, 'w', 0, 0, 0}}));
    EXPECT_EQ(store.getDword(kHklm, u"Software\\Veltra", u"ScanKey"), 0x11223344u);
    EXPECT_EQ(store.getQword(kHklm, u"Software\\Veltra", u"Serial"), 0x0102030405060708u);
    EXPECT_EQ(store.getString(kHklm, u"Software\\Veltra", u"Name"), u"Cw");

    // Typed getters refuse values of another type or size rather than misreading them.
    EXPECT_EQ(store.getDword(kHklm, u"Software\\Veltra", u"Name"), std::nullopt);
    EXPECT_EQ(store.getString(kHklm, u"Software\\Veltra", u"ScanKey"), std::nullopt);
    // The same path and name under the other root must find nothing, and a missing value gives the
    // same nullopt as a mismatched one.
    EXPECT_EQ(store.getDword(kHkcu, u"Software\\Veltra", u"ScanKey"), std::nullopt);
    // The type is right here but the data is 1 byte instead of 4. setValue takes such data as it
    // is, so the size check has to happen when the value is read.
    ASSERT_TRUE(
        store.setValue(kHklm, u"Software\\Veltra", u"Short", platform::kRegDword, Bytes{1}));
    EXPECT_EQ(store.getDword(kHklm, u"Software\\Veltra", u"Short"), std::nullopt);
}

TEST(RegistryStoreTest, NamesMatchWithoutCaseAndKeepTheirFirstSpelling) {
    RegistryStore store;
    ASSERT_TRUE(store.createKey(kHklm, u"Software\\Veltra"));
    // The first two names match existing keys despite their case, so this adds just the third
    // level. The listings below still show the spelling from the first call.
    ASSERT_TRUE(store.createKey(kHklm, u"SOFTWARE\\veltra\\Codewick"));
    EXPECT_TRUE(store.keyExists(kHklm, u"software\\VELTRA\\codewick"));
    EXPECT_EQ(store.subkeyNames(kHklm, u""), std::vector<std::u16string>{u"Software"});
    EXPECT_EQ(store.subkeyNames(kHklm, u"software"), std::vector<std::u16string>{u"Veltra"});

    ASSERT_TRUE(store.setDword(kHklm, u"Software", u"ScanKey", 1));
    // Writing under another spelling overwrites the existing value: one value remains, with the
    // first name and the second data, 2.
    ASSERT_TRUE(store.setDword(kHklm, u"Software", u"SCANKEY", 2));
    const std::vector<RegistryValue> values = store.values(kHklm, u"Software");
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].name, u"ScanKey");
    EXPECT_EQ(store.getDword(kHklm, u"Software", u"scankey"), 2u);

    // Only ASCII letters fold; the two roots are separate trees.
    ASSERT_TRUE(store.createKey(kHklm, u"\u00C4"));
    EXPECT_FALSE(store.keyExists(kHklm, u"\u00E4"));
    EXPECT_FALSE(store.keyExists(kHkcu, u"Software"));
}

TEST(RegistryStoreTest, PathsTolerateOuterBackslashesAndRefuseBadNames) {
    // The limits are tested on both sides: a name of 255 units passes and 256 fails, a path of 512
    // levels passes and 513 fails.
    const std::u16string longest(255, u'k');
    std::u16string deepest;
    for (std::uint32_t level = 0; level < 512; ++level) {
        // The first level gets no separator, so the path has 512 names and 511 backslashes, 1023
        // units in all, and does not start with a backslash.
        deepest += level == 0 ? u"d" : u"\\d";
    }
    struct Case {
        std::u16string path;
        std::uint32_t code;
    };
    // One backslash at either end is ignored. Two in a row, whether in the middle or at the start,
    // leave an empty name between them and the path is refused.
    const Case cases[] = {
        {u"\\Software\\Veltra", platform::kErrorSuccess},
        {u"Software\\Veltra\\", platform::kErrorSuccess},
        {u"Software\\\\Veltra", platform::kErrorInvalidParameter},
        {u"\\\\Software", platform::kErrorInvalidParameter},
        {longest, platform::kErrorSuccess},
        {longest + u"k", platform::kErrorInvalidParameter},
        {deepest, platform::kErrorSuccess},
        {deepest + u"\\d", platform::kErrorInvalidParameter},
    };
    for (const Case& c : cases) {
        // A new store for each case, since the check below needs a root that holds nothing from an
        // earlier path.
        RegistryStore store;
        RegistryStore::KeyId key = RegistryStore::kNoKey;
        EXPECT_EQ(store.createKey(store.rootKey(kHklm), c.path, &key, nullptr), c.code)
            << c.path.size() << " units";
        if (c.code != platform::kErrorSuccess) {
            // The path has to be checked in full before the first key is made. Otherwise the
            // 513-level path would leave its 512 valid levels behind, and the one with a doubled
            // backslash would leave its first key.
            EXPECT_TRUE(store.subkeyNames(kHklm, u"").empty()) << "a refused path built keys";
        }
    }
}

TEST(RegistryStoreTest, DeletingAKeyRemovesItsSubtreeAndRetiresItsIds) {
    RegistryStore store;
    const RegistryStore::KeyId root = store.rootKey(kHklm);
    RegistryStore::KeyId a = RegistryStore::kNoKey;
    RegistryStore::KeyId c = RegistryStore::kNoKey;
    ASSERT_EQ(store.createKey(root, u"A", &a, nullptr), platform::kErrorSuccess);
    // The path is relative to the key a, and both B and C are made by the one call; the id
    // returned is that of the last, C.
    ASSERT_EQ(store.createKey(a, u"B\\C", &c, nullptr), platform::kErrorSuccess);
    ASSERT_TRUE(store.setDword(kHklm, u"A\\B\\C", u"v", 1));
    ASSERT_TRUE(store.createKey(kHklm, u"Keep"));

    // The name is matched without case, and B and C go with A although they are not empty. A
    // sibling such as Keep must survive.
    EXPECT_EQ(store.deleteKey(root, u"a"), platform::kErrorSuccess);
    EXPECT_FALSE(store.keyExists(a));
    EXPECT_FALSE(store.keyExists(c));
    EXPECT_EQ(store.subkeyNames(root), std::vector<std::u16string>{u"Keep"});
    // An id held from before the deletion gets its own error, not "not found", and a lookup
    // through it gives a null pointer. The id of C is retired even though only A was named in the
    // call.
    EXPECT_EQ(store.setValue(c, u"v", platform::kRegDword, Bytes(4)), kErrorKeyDeleted);
    EXPECT_EQ(store.findValue(c, u"v"), nullptr);

    EXPECT_EQ(store.deleteKey(root, u"A"), platform::kErrorFileNotFound);
    EXPECT_EQ(store.deleteKey(root, u"A\\B"), platform::kErrorFileNotFound);
    // An empty path would mean the base key itself, which this call refuses to delete.
    EXPECT_EQ(store.deleteKey(root, u""), platform::kErrorInvalidParameter);
    // The retired base id is reported first; B is not looked up, which would have given "file not
    // found".
    EXPECT_EQ(store.deleteKey(a, u"B"), kErrorKeyDeleted);

    // A key made again under the same name is a new key; the old id stays dead.
    RegistryStore::KeyId again = RegistryStore::kNoKey;
    ASSERT_EQ(store.createKey(root, u"A\\B\\C", &again, nullptr), platform::kErrorSuccess);
    EXPECT_NE(again, c);
    EXPECT_FALSE(store.keyExists(c));
    // The value set on the earlier C must not come back with the new key.
    EXPECT_EQ(store.findValue(again, u"v"), nullptr);
}

TEST(RegistryStoreTest, DeletingANestedKeyLeavesItsParent) {
    RegistryStore store;
    ASSERT_TRUE(store.setDword(kHklm, u"A", u"kept", 1));
    ASSERT_TRUE(store.createKey(kHklm, u"A\\B\\C"));
    // Outer backslashes and case are forgiven here as in createKey. B goes along with its child C,
    // while A keeps its value.
    EXPECT_TRUE(store.deleteKey(kHklm, u"\\a\\b\\"));
    EXPECT_TRUE(store.subkeyNames(kHklm, u"A").empty());
    EXPECT_EQ(store.getDword(kHklm, u"A", u"kept"), 1u);
}

// A store holding every kind of value the text format has to carry, readable or not, under
// names that need escaping.
RegistryStore& fillWithEveryKind(RegistryStore& store) {
    // Four levels whose names hold a quote, a trailing space, an inner space, non-ASCII letters
    // and the characters #, =, [ and ]. The backslashes separate the levels and belong to no name.
    const std::u16string key = u"Software\\Quote\"d \\Sp ace \u00E9\u65E5\\#=[x]";
    // Several values below break the usual shape of their type: strings with no terminator, an odd
    // byte count, an inner null or no bytes at all, and a dword of 3 bytes. They must come back
    // byte for byte, not tidied up. Names include the empty one, control characters, unpaired
    // surrogates and an embedded null, which is why that name goes through units().
    const auto set = [&](std::u16string_view name, std::uint32_t type, const Bytes& data) {
        EXPECT_TRUE(store.setValue(kHklm, key, name, type, data));
    };
    set(u"dword", platform::kRegDword, {0xC1, 0, 0, 0x80});
    set(u"qword", platform::kRegQword, {1, 2, 3, 4, 5, 6, 7, 0xFF});
    set(u"sz", platform::kRegSz, utf16(units(u"a \"q\" \\ \u00E9 \U0001F600\0")));
    set(u"expand", platform::kRegExpandSz, utf16(units(u"%windir%\\x\0")));
    set(u"multi", platform::kRegMultiSz, utf16(units(u"one\0two\0\0")));
    set(u"multi empty", platform::kRegMultiSz, {0, 0});
    set(u"multi two nulls", platform::kRegMultiSz, {0, 0, 0, 0});
    set(u"binary", platform::kRegBinary, {0x00, 0xFF, 0x10});
    set(u"binary empty", platform::kRegBinary, {});
    set(u"sz unterminated", platform::kRegSz, utf16(u"abc"));
    set(u"sz odd size", platform::kRegSz, {'a', 0, 0});
    set(u"sz inner null", platform::kRegSz, utf16(units(u"a\0b\0")));
    set(u"sz empty", platform::kRegSz, {});
    set(u"dword short", platform::kRegDword, {1, 2, 3});
    set(u"none", platform::kRegNone, {});
    set(u"big endian", 5, {0, 0, 0, 1});
    set(u"highest type", 0xFFFFFFFFu, {0xAB});
    set(u"", platform::kRegSz, utf16(units(u"default\0")));
    set(u"ctl \n\r\t\x01\x7F end", platform::kRegDword, {0, 0, 0, 0});
    set(units(u"lone \xD800 high, lone \xDC00 low, nul \0 inside"), platform::kRegSz,
        utf16(units(u"\xDBFF\0")));
    set(u"\"\\=\"", platform::kRegBinary, {1});
    // Covers a key that has neither values nor subkeys, and below it a value sitting directly on a
    // root. EXPECT_ is used because the ASSERT_ macros cannot return from a function that yields a
    // reference.
    EXPECT_TRUE(store.createKey(kHkcu, u"Empty\\Nested"));
    EXPECT_TRUE(store.setQword(kHkcu, u"", u"at root", 7));
    return store;
}

TEST(RegistryStoreTest, SavedTextLoadsBackExactly) {
    RegistryStore original;
    fillWithEveryKind(original);
    const std::string text = original.saveText();

    RegistryStore loaded;
    const auto loadedText = loaded.loadText(text);
    ASSERT_TRUE(loadedText) << loadedText.error() << "\n" << text;
    // Comparing the stores catches lost or altered data; comparing the second text with the first
    // then shows that saving does not depend on how the store was filled.
    EXPECT_EQ(snapshot(loaded), snapshot(original)) << text;
    EXPECT_EQ(loaded.saveText(), text);
}

TEST(RegistryStoreTest, SavedTextIsReadableAndInFixedOrder) {
    RegistryStore store;
    // The current user root is filled first, and the values and subkeys below are added out of
    // order, so the expected text can come only from the saver's own ordering.
    ASSERT_TRUE(store.setString(kHkcu, u"Software", u"User", u"Ann"));
    ASSERT_TRUE(store.setValue(kHklm, u"Software\\Veltra", u"Path", platform::kRegExpandSz,
                               utf16(units(u"%x%\0"))));
    ASSERT_TRUE(store.setValue(kHklm, u"Software\\Veltra", u"Search", platform::kRegMultiSz,
                               utf16(units(u"a\0b\0\0"))));
    ASSERT_TRUE(store.setValue(kHklm, u"Software\\Veltra", u"Blob", platform::kRegBinary,
                               Bytes{0x0A, 0xFF}));
    ASSERT_TRUE(store.setValue(kHklm, u"Software\\Veltra", u"Odd", 0x1234, Bytes{1}));
    ASSERT_TRUE(store.setQword(kHklm, u"Software\\Veltra", u"serial", 1));
    ASSERT_TRUE(store.setDword(kHklm, u"Software\\Veltra", u"ScanKey", 0xC1));
    ASSERT_TRUE(store.createKey(kHklm, u"Software\\Alpha"));

    // Local machine comes before current user, a parent before its subkeys, and subkeys and values
    // by name: Alpha precedes the sibling created before it. Keys without values still get a line.
    // Terminators are not written for string kinds, numbers are padded to 8 or 16 hex digits, and
    // a type with no name of its own appears as a decimal number with raw bytes, so 0x1234 becomes
    // 4660.
    EXPECT_EQ(store.saveText(),
              "talvik-registry 1\n"
              "# Talvik simulated registry: each key line is followed by its values.\n"
              "\n"
              "key HKEY_LOCAL_MACHINE\n"
              "\n"
              "key HKEY_LOCAL_MACHINE \"Software\"\n"
              "\n"
              "key HKEY_LOCAL_MACHINE \"Software\" \"Alpha\"\n"
              "\n"
              "key HKEY_LOCAL_MACHINE \"Software\" \"Veltra\"\n"
              "value \"Blob\" binary 0aff\n"
              "value \"Odd\" hex 4660 01\n"
              "value \"Path\" expand_sz \"%x%\"\n"
              "value \"ScanKey\" dword 0x000000c1\n"
              "value \"Search\" multi_sz \"a\" \"b\"\n"
              "value \"serial\" qword 0x0000000000000001\n"
              "\n"
              "key HKEY_CURRENT_USER\n"
              "\n"
              "key HKEY_CURRENT_USER \"Software\"\n"
              "value \"User\" sz \"Ann\"\n"
              "\n"
              "end\n");
}

TEST(RegistryStoreTest, LoadReplacesEverythingButKeepsTheRootIds) {
    RegistryStore store;
    RegistryStore::KeyId old = RegistryStore::kNoKey;
    ASSERT_EQ(store.createKey(store.rootKey(kHklm), u"Old", &old, nullptr),
              platform::kErrorSuccess);
    RegistryStore source;
    ASSERT_TRUE(source.setDword(kHklm, u"New", u"v", 5));

    // Loading replaces the content instead of merging: the key Old is absent from the source, so
    // it must be gone afterwards and its id dead.
    ASSERT_TRUE(store.loadText(source.saveText()).ok());
    EXPECT_EQ(snapshot(store), snapshot(source));
    EXPECT_FALSE(store.keyExists(old));
    // Callers may hold the root ids across a load, so these have to stay valid when all else is
    // replaced.
    EXPECT_TRUE(store.keyExists(store.rootKey(kHklm)));
    EXPECT_TRUE(store.keyExists(store.rootKey(kHkcu)));
    // Ids handed out after the load never collide with ones from before it.
    RegistryStore::KeyId fresh = RegistryStore::kNoKey;
    ASSERT_EQ(store.createKey(store.rootKey(kHklm), u"Old", &fresh, nullptr),
              platform::kErrorSuccess);
    // The path is the same as before the load, yet the id must differ. If numbering began again,
    // an id kept from the earlier content could silently reach an unrelated key.
    EXPECT_NE(fresh, old);
}

TEST(RegistryStoreTest, LoadAcceptsCommentsBlankLinesCrLfAndEscapedText) {
    RegistryStore store;
    // Also covers indented lines, repeated spaces and tabs between words, short hex numbers with
    // capital digits, and a last line with no line break.
    const auto loaded = store.loadText(
        "talvik-registry 1\r\n"
        "# edited by hand\r\n"
        "\r\n"
        "key HKEY_CURRENT_USER  \"A\"\t\"B\"\r\n"
        "  value \"s\" sz \"\\u00e9\\ud83d\\ude00\\n\"\r\n"
        "value \"d\" dword 0x1F\r\n"
        "end");
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(store.getString(kHkcu, u"A\\B", u"s"), u"\u00E9\U0001F600\n");
    EXPECT_EQ(store.getDword(kHkcu, u"A\\B", u"d"), 0x1Fu);
}

std::string withHeader(std::string_view body) {
    return "talvik-registry 1\n" + std::string(body);
}

std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

struct MalformedCase {
    // Also becomes the test's name once the characters other than letters and digits are replaced,
    // so two cases must not differ in punctuation alone.
    const char* what;
    std::string text;
    const char* message;  // expected within the error, from "line N:"
};

class RegistryStoreMalformedTest : public testing::TestWithParam<MalformedCase> {};

TEST_P(RegistryStoreMalformedTest, IsRefusedWithItsLineAndLeavesTheStoreAsItWas) {
    RegistryStore store;
    ASSERT_TRUE(store.setDword(kHklm, u"Software\\Veltra", u"ScanKey", 0xC1));
    ASSERT_TRUE(store.setString(kHkcu, u"Profile", u"", u"x"));
    // The store has content under both roots, so a load that cleared or partly filled either tree
    // before failing would show up in the comparison.
    const std::vector<KeyEntry> before = snapshot(store);
    RegistryStore::KeyId key = RegistryStore::kNoKey;
    ASSERT_EQ(store.openKey(store.rootKey(kHklm), u"Software", &key), platform::kErrorSuccess);

    const auto loaded = store.loadText(GetParam().text);
    ASSERT_FALSE(loaded);
    // A substring match, so a case can state just the part of the message that matters, for
    // example the start of one that quotes a very long name.
    EXPECT_NE(loaded.error().find(GetParam().message), std::string::npos)
        << "error: " << loaded.error();
    EXPECT_EQ(snapshot(store), before);
    // A snapshot holds no ids, so it would miss a store that was emptied and rebuilt with equal
    // content. The id opened before the load must still work.
    EXPECT_TRUE(store.keyExists(key));
}

const std::string kKey = "key HKEY_LOCAL_MACHINE \"K\"\n";

// Limits are hit one step past the end: 0x100000000 and 4294967296 are both 2^32, names have 256
// and 16384 characters, and the path has 513 levels. Duplicates differ in case to show that
// loading folds names as the store does. The bytes C0 AF are an overlong form of a slash and ED A0
// 80 encodes the surrogate U+D800; neither is valid UTF-8. The NUL case passes an explicit length
// of 4, since a plain literal would end before the NUL.
INSTANTIATE_TEST_SUITE_P(
    Files, RegistryStoreMalformedTest,
    testing::Values(
        MalformedCase{"empty", "", "line 1: empty file"},
        MalformedCase{"bad header", "talvik-registri 1\nend\n", "line 1: not a registry file"},
        MalformedCase{"header with more", "talvik-registry 1 x\nend\n",
                      "line 1: not a registry file"},
        MalformedCase{"other version", "talvik-registry 2\nend\n",
                      "line 1: format version '2' is not supported"},
        MalformedCase{"cut between lines", withHeader(kKey + "value \"a\" dword 0x1\n"),
                      "line 3: the file ends before its 'end' line"},
        MalformedCase{"cut inside a line", withHeader(kKey + "value \"a\" sz \"ab"),
                      "line 3: unterminated quoted string"},
        MalformedCase{"unterminated key name", withHeader("key HKEY_CURRENT_USER \"K\nend\n"),
                      "line 2: unterminated quoted string"},
        MalformedCase{"escape at the end", withHeader(kKey + "value \"a\\\nend\n"),
                      "line 3: unterminated quoted string"},
        MalformedCase{"odd hex digits", withHeader(kKey + "value \"b\" binary 0a0\nend\n"),
                      "line 3: hex bytes must come in pairs"},
        MalformedCase{"not hex", withHeader(kKey + "value \"b\" hex 3 0g\nend\n"),
                      "line 3: '0g' is not a hex byte"},
        MalformedCase{"dword in decimal", withHeader(kKey + "value \"d\" dword 42\nend\n"),
                      "line 3: '42' is not a dword"},
        MalformedCase{"dword too wide", withHeader(kKey + "value \"d\" dword 0x100000000\nend\n"),
                      "line 3: '0x100000000' is not a dword"},
        MalformedCase{"qword with two words", withHeader(kKey + "value \"q\" qword 0x1 0x2\nend\n"),
                      "line 3: a qword value takes 1 word, not 2"},
        MalformedCase{"unknown kind", withHeader(kKey + "value \"f\" float 1.5\nend\n"),
                      "line 3: unknown value kind 'float'"},
        MalformedCase{"kind missing", withHeader(kKey + "value \"f\"\nend\n"),
                      "line 3: a value line needs a quoted name and a kind"},
        MalformedCase{"bare value name", withHeader(kKey + "value f dword 0x1\nend\n"),
                      "line 3: a value line needs a quoted name and a kind"},
        MalformedCase{"sz not quoted", withHeader(kKey + "value \"s\" sz abc\nend\n"),
                      "line 3: 'abc' must be a quoted string"},
        MalformedCase{"empty string in multi_sz",
                      withHeader(kKey + "value \"m\" multi_sz \"a\" \"\"\nend\n"),
                      "line 3: a multi_sz value cannot hold an empty string"},
        MalformedCase{"type number too big",
                      withHeader(kKey + "value \"h\" hex 4294967296 00\nend\n"),
                      "line 3: '4294967296' is not a type number"},
        MalformedCase{"type number with leading zero",
                      withHeader(kKey + "value \"h\" hex 04\nend\n"),
                      "line 3: '04' is not a type number"},
        MalformedCase{"value before any key", withHeader("value \"a\" dword 0x1\nend\n"),
                      "line 2: a value line before any key line"},
        MalformedCase{"unknown root", withHeader("key HKEY_CLASSES_ROOT\nend\n"),
                      "line 2: unknown root 'HKEY_CLASSES_ROOT'"},
        MalformedCase{
            "key given twice",
            withHeader("key HKEY_LOCAL_MACHINE \"A\"\nkey HKEY_LOCAL_MACHINE \"a\"\nend\n"),
            "line 3: this key was already given on line 2"},
        MalformedCase{"value given twice",
                      withHeader(kKey + "value \"V\" dword 0x1\nvalue \"v\" dword 0x2\nend\n"),
                      "line 4: value \"v\" is given twice"},
        MalformedCase{"empty key name", withHeader("key HKEY_LOCAL_MACHINE \"\"\nend\n"),
                      "line 2: empty key name"},
        MalformedCase{"backslash in key name",
                      withHeader("key HKEY_LOCAL_MACHINE \"a\\\\b\"\nend\n"),
                      "line 2: key name \"a\\\\b\" contains a backslash"},
        MalformedCase{"key name too long",
                      withHeader("key HKEY_LOCAL_MACHINE \"" + std::string(256, 'k') + "\"\nend\n"),
                      "line 2: key name \"kkkk"},
        MalformedCase{"value name too long",
                      withHeader(kKey + "value \"" + std::string(16384, 'v') + "\" binary\nend\n"),
                      "is longer than 16383 characters"},
        MalformedCase{"key too deep",
                      withHeader("key HKEY_LOCAL_MACHINE" + repeated(" \"d\"", 513) + "\nend\n"),
                      "line 2: key nested deeper than 512 levels"},
        MalformedCase{"unknown escape", withHeader(kKey + "value \"\\q\" binary\nend\n"),
                      "line 3: unknown escape \\q"},
        MalformedCase{"short unit escape", withHeader(kKey + "value \"\\u12\" binary\nend\n"),
                      "line 3: \\u must be followed by four hex digits"},
        MalformedCase{"invalid utf-8", withHeader(kKey + "value \"\xC0\xAF\" binary\nend\n"),
                      "line 3: invalid UTF-8"},
        MalformedCase{"utf-8 surrogate", withHeader(kKey + "value \"\xED\xA0\x80\" binary\nend\n"),
                      "line 3: invalid UTF-8"},
        MalformedCase{"raw control character", withHeader(kKey + "value \"a\x01\" binary\nend\n"),
                      "line 3: control character inside a quoted string"},
        MalformedCase{"nul byte outside quotes", withHeader(kKey + std::string("end\0", 4) + "\n"),
                      "line 3: unexpected character"},
        MalformedCase{"quote glued to a word", withHeader(kKey + "value \"a\"dword 0x1\nend\n"),
                      "line 3: a quoted string must be followed by a space"},
        MalformedCase{"unknown line", withHeader("set HKEY_LOCAL_MACHINE\nend\n"),
                      "line 2: unknown line kind 'set'"},
        MalformedCase{"text after end", withHeader(kKey + "end\nkey HKEY_CURRENT_USER\n"),
                      "line 4: text after the 'end' line"},
        MalformedCase{"words after end", withHeader("end now\n"),
                      "line 2: unexpected text after 'end'"}),
    [](const testing::TestParamInfo<MalformedCase>& param) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "utf-8
        // surrogate" turns into utf_8_surrogate.
        std::string name;
        for (const char c : std::string_view(param.param.what)) {
            // The cast matters because isalnum is undefined for negative values, which a plain
            // char may hold.
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST(RegistryStoreTest, LoadRefusesTextLargerThanAnyRegistryFile) {
    RegistryStore store;
    ASSERT_TRUE(store.setDword(kHklm, u"A", u"v", 1));
    const std::vector<KeyEntry> before = snapshot(store);
    // A complete small registry of 22 bytes padded with 64 MiB of line breaks, so the total lies
    // just above 64 MiB.
    const std::string huge = withHeader("end\n") + std::string(64u << 20, '\n');
    const auto loaded = store.loadText(huge);
    ASSERT_FALSE(loaded);
    // Looks for the size message, so a refusal for some other reason, such as what follows the end
    // line, would not pass.
    EXPECT_NE(loaded.error().find("larger than"), std::string::npos) << loaded.error();
    EXPECT_EQ(snapshot(store), before);
}

class RegistryStoreFileTest : public testing::Test {
protected:
    // Must stay above folder_: members are initialized in the order they are declared, and folder_
    // reads its path from this one.
    talvik::testing::TempFolder temp_{"registry"};
    std::filesystem::path folder_ = temp_.path();
};

TEST_F(RegistryStoreFileTest, SaveThenLoadGivesTheSameRegistry) {
    RegistryStore original;
    fillWithEveryKind(original);
    const auto saved = original.saveFile(folder_ / "registry.txt");
    ASSERT_TRUE(saved) << saved.error();
    // A successful save must leave no .tmp file next to the finished one.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "registry.txt.tmp"));

    RegistryStore loaded;
    const auto read = loaded.loadFile(folder_ / "registry.txt");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(snapshot(loaded), snapshot(original));
}

TEST_F(RegistryStoreFileTest, FaultsNameTheFileAndChangeNothing) {
    const std::filesystem::path broken = folder_ / "broken.txt";
    std::ofstream(broken) << "talvik-registry 1\nkey HKEY_LOCAL_MACHINE \"A\"\n";
    RegistryStore store;
    ASSERT_TRUE(store.setDword(kHklm, u"A", u"v", 1));
    const std::vector<KeyEntry> before = snapshot(store);

    const auto brokenLoad = store.loadFile(broken);
    ASSERT_FALSE(brokenLoad);
    // rfind with position 0 can match only at the very start, so this checks that the message
    // begins with the path, followed by the line number from the text loader.
    EXPECT_EQ(brokenLoad.error().rfind(broken.string() + ": line 2:", 0), 0u) << brokenLoad.error();
    const auto missing = store.loadFile(folder_ / "missing.txt");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().rfind((folder_ / "missing.txt").string() + ": cannot read", 0), 0u)
        << missing.error();
    // The parent folder does not exist, and saving reports that instead of creating it.
    const auto unsaved = store.saveFile(folder_ / "no such folder" / "r.txt");
    ASSERT_FALSE(unsaved);
    EXPECT_EQ(unsaved.error().rfind(
                  (folder_ / "no such folder" / "r.txt").string() + ": cannot create", 0),
              0u)
        << unsaved.error();
    // One comparison covers all three failures, two loads and a save, as none of them may touch
    // the keys in memory.
    EXPECT_EQ(snapshot(store), before);
}

}  // namespace
}  // namespace sim::registry
