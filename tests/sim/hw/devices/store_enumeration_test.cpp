// The storage manager's stores as a device program enumerates them, record byte by byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/sim/hw/devices/device_fixture.h"

namespace sim::hw {
namespace {

// Enumerates the stores from a handheld process and checks the records as raw memory. enumerate
// copies each StoreInfo byte for byte, and u32, u64 and text decode fields at fixed offsets, so a
// shifted layout is caught even where the member names still compile. The built-in store comes
// first and the card, when present, second, which is why the tests use indexes 0 and 1. They check
// the number of stores before using those indexes.
struct Store {
    std::vector<std::uint8_t> bytes;  // the record as the caller's memory holds it
};

class StoreEnumerationTest : public DeviceFixture {
protected:
    // Every store of one enumeration, as raw records, and the error that ended it.
    std::vector<Store> enumerate(std::uint32_t* endError) {
        std::vector<Store> stores;
        runOnHandheld([&](platform::System& system) {
            platform::StoreInfo info{};
            // The caller has to state the record size before the call; another size is refused
            // with kErrorInvalidParameter.
            info.size = platform::kStoreInfoSize;
            platform::Handle search = system.storage().findFirstStore(u"\\StoreMgr", &info);
            if (!search.valid()) {
                *endError = system.kernel().getLastError();
                // No search was opened, so there is nothing to close; the caller gets an empty
                // list and the error.
                return;
            }
            // findFirstStore has already filled the first record, so it is saved before asking for
            // the next.
            do {
                Store s;
                s.bytes.resize(sizeof info);
                std::memcpy(s.bytes.data(), &info, sizeof info);
                stores.push_back(std::move(s));
                // Cleared so nothing of the previous store can pass for the next one's data, which
                // also wipes the size and makes it necessary to set it again.
                info = platform::StoreInfo{};
                info.size = platform::kStoreInfoSize;
            } while (system.storage().findNextStore(search, &info));
            *endError = system.kernel().getLastError();
            // Closed only after the error that ended the loop has been read, since this call could
            // replace it.
            system.storage().findCloseStore(search);
        });
        return stores;
    }

    // Little-endian: 0x00 0x02 0x00 0x00 gives 512. The top byte is made unsigned before its
    // shift, because 0x80 or more shifted by 24 would not fit a signed int. The caller keeps at +
    // 3 inside the record.
    static std::uint32_t u32(const Store& s, std::size_t at) {
        return static_cast<std::uint32_t>(s.bytes[at] | s.bytes[at + 1] << 8 |
                                          s.bytes[at + 2] << 16) |
               static_cast<std::uint32_t>(s.bytes[at + 3]) << 24;
    }
    // Low half first. The high half is widened before the shift, as shifting a 32-bit value by 32
    // is undefined.
    static std::uint64_t u64(const Store& s, std::size_t at) {
        return u32(s, at) | static_cast<std::uint64_t>(u32(s, at + 4)) << 32;
    }
    // The terminated UTF-16LE text at `at`, at most `chars` units.
    static std::u16string text(const Store& s, std::size_t at, std::size_t chars) {
        std::u16string out;
        // Two bytes per unit, so 32 units at offset 20 reach up to byte 83; a name that fills the
        // field needs no terminator.
        for (std::size_t i = 0; i < chars; ++i) {
            const auto unit =
                static_cast<char16_t>(s.bytes[at + 2 * i] | s.bytes[at + 2 * i + 1] << 8);
            if (unit == 0) {
                break;
            }
            out += unit;
        }
        return out;
    }
};

TEST_F(StoreEnumerationTest, BuiltInStoreThenTheCardWithFieldsAtTheirOffsets) {
    card().setStoreName(u"SD Memory Card");
    card().setGeometry(7744512, 512);
    std::uint32_t end = 0;
    const auto stores = enumerate(&end);
    ASSERT_EQ(stores.size(), 2u);
    EXPECT_EQ(end, platform::kErrorNoMoreFiles);
    for (const Store& s : stores) {
        EXPECT_EQ(s.bytes.size(), 240u);
        // The record starts with its own size.
        EXPECT_EQ(u32(s, 0), 240u);
    }
    EXPECT_EQ(text(stores[0], 20, 32), StorageManager::kBuiltInStoreName);
    const Store& cardStore = stores[1];
    EXPECT_EQ(text(cardStore, 20, 32), u"SD Memory Card");
    // Only the read-only bit is compared, leaving the other flags in the word free to vary.
    EXPECT_EQ(u32(cardStore, 172) & platform::kStorageDeviceFlagReadOnly, 0u);
    EXPECT_EQ(u64(cardStore, 176), 7744512u);
    EXPECT_EQ(u32(cardStore, 184), 512u);
}

TEST_F(StoreEnumerationTest, ReadOnlyCardCarriesTheReadOnlyBit) {
    card().setReadOnly(true);
    std::uint32_t end = 0;
    const auto stores = enumerate(&end);
    ASSERT_EQ(stores.size(), 2u);
    EXPECT_EQ(u32(stores[1], 172) & platform::kStorageDeviceFlagReadOnly,
              platform::kStorageDeviceFlagReadOnly);
    // The bit belongs to the card's record; the built-in store must not pick it up.
    EXPECT_EQ(u32(stores[0], 172) & platform::kStorageDeviceFlagReadOnly, 0u);
}

TEST_F(StoreEnumerationTest, AbsentCardLeavesOnlyTheBuiltInStore) {
    card().remove();
    std::uint32_t end = 0;
    const auto stores = enumerate(&end);
    ASSERT_EQ(stores.size(), 1u);
    EXPECT_EQ(text(stores[0], 20, 32), StorageManager::kBuiltInStoreName);
}

TEST_F(StoreEnumerationTest, AnyCardSizeIsReportedWhole) {
    // This size is odd, so no count of 512-byte sectors can express it. The sector count and
    // sector size reported together must still multiply to exactly this number.
    card().setTotalBytes(4294967295ull);
    std::uint32_t end = 0;
    const auto stores = enumerate(&end);
    ASSERT_EQ(stores.size(), 2u);
    EXPECT_EQ(u64(stores[1], 176) * u32(stores[1], 184), 4294967295ull);
}

TEST_F(StoreEnumerationTest, BadArgumentsAndFaultsFailTheSearch) {
    // Aimed at the call for the next store alone, so the searches below still succeed or fail on
    // their own arguments.
    devices().storage.failCall(StorageCall::FindNextStore, platform::kErrorGenFailure);
    struct Outcome {
        // Starts true, so an outcome that was never filled in fails its check.
        bool valid = true;
        std::uint32_t error = 0;
    };
    Outcome wrongSize, wrongPath, nextFails;
    runOnHandheld([&](platform::System& system) {
        platform::StoreInfo info{};
        // Four bytes short of the 240 the records have.
        info.size = 236;
        wrongSize.valid = system.storage().findFirstStore(u"\\StoreMgr", &info).valid();
        wrongSize.error = system.kernel().getLastError();
        // Put right again, so the following search can fail only because of its path.
        info.size = platform::kStoreInfoSize;
        wrongPath.valid = system.storage().findFirstStore(u"\\Windows", &info).valid();
        wrongPath.error = system.kernel().getLastError();
        platform::Handle search = system.storage().findFirstStore(u"\\storemgr", &info);
        nextFails.valid = system.storage().findNextStore(search, &info);
        nextFails.error = system.kernel().getLastError();
        system.storage().findCloseStore(search);
    });
    EXPECT_FALSE(wrongSize.valid);
    EXPECT_EQ(wrongSize.error, platform::kErrorInvalidParameter);
    EXPECT_FALSE(wrongPath.valid);
    EXPECT_EQ(wrongPath.error, platform::kErrorPathNotFound);
    EXPECT_FALSE(nextFails.valid);
    EXPECT_EQ(nextFails.error, platform::kErrorGenFailure);
}

TEST_F(StoreEnumerationTest, CardProfileAndBatteryVersionAreInTheRegistry) {
    const auto& r = sim.handheld().registry();
    const auto root = registry::RegistryRoot::kLocalMachine;
    EXPECT_EQ(r.getString(root, MemoryCard::kProfileKey, u"Name"), u"SD Memory Card");
    EXPECT_EQ(r.getString(root, MemoryCard::kProfileKey, u"Folder"), u"Storage Card");
    EXPECT_EQ(r.getString(root, u"Drivers\\Builtin\\Battery", u"PICVersion"), u"1.1.6");
    card().setFolder(u"SD Card");
    devices().battery.setPicVersion(std::nullopt);
    // Both setters show in the registry at once, without running a program. A battery version of
    // nullopt removes the value, so getString has nothing to return.
    EXPECT_EQ(r.getString(root, MemoryCard::kProfileKey, u"Folder"), u"SD Card");
    EXPECT_FALSE(r.getString(root, u"Drivers\\Builtin\\Battery", u"PICVersion"));
}

}  // namespace
}  // namespace sim::hw
