/*
 * Checks the registry calls by their result codes, the handles they give out and the bytes they
 * store. The store holds the keys and values, and a service on top of it gives out the handles, so
 * the tests act through the service and often look at the outcome in the store. Two services on
 * one store act as two processes: they share the keys but not the handles. A handle below the
 * roots goes stale when its key is deleted or the store is loaded anew, and it still has to be
 * closed once.
 */
#include "sim/registry/registry_service.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/registry.h"
#include "platform/results.h"
#include "sim/registry/registry_store.h"

namespace sim::registry {
namespace {

using platform::kHKeyCurrentUser;
using platform::kHKeyLocalMachine;
using platform::RegKey;
using Bytes = std::vector<std::uint8_t>;

class RegistryServiceTest : public testing::Test {
protected:
    // Returns an open handle that counts in openKeyCount() until the test closes it. The check is
    // an EXPECT because an ASSERT cannot be used in a function that returns a value.
    RegKey create(const char16_t* path, RegKey parent = kHKeyLocalMachine) {
        RegKey key;
        EXPECT_EQ(service_.createKey(parent, path, &key, nullptr), platform::kErrorSuccess);
        return key;
    }
    // Hands back the result code unchecked, since some tests expect the call to fail. The size is
    // always the number of bytes in the data.
    std::uint32_t set(RegKey key, const char16_t* name, std::uint32_t type, const Bytes& data) {
        return service_.setValue(key, name, type, data.data(),
                                 static_cast<std::uint32_t>(data.size()));
    }

    // The store is declared before the service because the service is built on it and must be
    // destroyed first.
    RegistryStore store_;
    RegistryService service_{store_};
};

// "Codewick" with its terminator: 9 code units, 18 bytes.
const Bytes kCodewick = {'C', 0, 'o', 0, 'd', 0, 'e', 0, 'w', 0, 'i', 0, 'c', 0, 'k', 0, 0, 0};

// Without a buffer the call only reports, so a size of 0 going in is not taken as too little room.
// The value has 18 bytes, terminator included, and that is the size that comes out.
TEST_F(RegistryServiceTest, QueryWithoutBufferReportsTypeAndSize) {
    const RegKey key = create(u"Software\\Veltra");
    ASSERT_EQ(set(key, u"Name", platform::kRegSz, kCodewick), platform::kErrorSuccess);

    std::uint32_t type = 0;
    std::uint32_t size = 0;
    EXPECT_EQ(service_.queryValue(key, u"Name", &type, nullptr, &size), platform::kErrorSuccess);
    EXPECT_EQ(type, platform::kRegSz);
    EXPECT_EQ(size, kCodewick.size());
    // Either may be left out when only the other, or only existence, matters.
    EXPECT_EQ(service_.queryValue(key, u"Name", nullptr, nullptr, &size), platform::kErrorSuccess);
    EXPECT_EQ(service_.queryValue(key, u"Name", &type, nullptr, nullptr), platform::kErrorSuccess);
    EXPECT_EQ(service_.queryValue(key, u"Name", nullptr, nullptr, nullptr),
              platform::kErrorSuccess);
}

TEST_F(RegistryServiceTest, QueryFillsABufferOnlyWhenItIsLargeEnough) {
    const RegKey key = create(u"Software\\Veltra");
    ASSERT_EQ(set(key, u"Name", platform::kRegSz, kCodewick), platform::kErrorSuccess);

    std::array<std::uint8_t, 32> buffer{};
    // A filler that the value does not contain shows which bytes of the buffer were written.
    buffer.fill(0xEE);
    std::uint32_t type = 0;
    // One byte less than the value needs.
    std::uint32_t size = 17;
    EXPECT_EQ(service_.queryValue(key, u"Name", &type, buffer.data(), &size),
              platform::kErrorMoreData);
    // Even when the buffer is too small, the needed size and the type are reported, so a caller
    // can make room and ask again.
    EXPECT_EQ(size, 18u);
    EXPECT_EQ(type, platform::kRegSz);

    // The size is read as the room available and then overwritten with the value's length. It has
    // to be set again before each call, or the 18 from the last one would be taken as the room.
    size = static_cast<std::uint32_t>(buffer.size());
    EXPECT_EQ(service_.queryValue(key, u"Name", nullptr, buffer.data(), &size),
              platform::kErrorSuccess);
    EXPECT_EQ(size, 18u);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 18), kCodewick);
    // The value fills bytes 0 to 17, so this is the first one that must stay as it was.
    EXPECT_EQ(buffer[18], 0xEE) << "wrote past the value";

    // An exact fit is enough; no spare byte is needed.
    size = 18;
    EXPECT_EQ(service_.queryValue(key, u"Name", nullptr, buffer.data(), &size),
              platform::kErrorSuccess);
}

TEST_F(RegistryServiceTest, ValuesKeepAnyTypeAndTheExactBytesGiven) {
    struct Case {
        std::uint32_t type;
        Bytes data;
    };
    // Type and bytes are not checked against each other. A string without its terminator, a binary
    // value of no bytes and a type given as a bare number all come back as they went in.
    const Case cases[] = {
        {platform::kRegDword, {0xC1, 0, 0, 0}},
        {platform::kRegQword, {1, 2, 3, 4, 5, 6, 7, 8}},
        {platform::kRegSz, {'a', 0}},  // no terminator: stored as given
        {platform::kRegExpandSz, {'%', 0, 0, 0}},
        {platform::kRegMultiSz, {'a', 0, 0, 0, 0, 0}},
        {platform::kRegBinary, {}},
        {platform::kRegNone, {9}},
        {0x1234, {1, 2, 3}},
    };
    const RegKey key = create(u"Types");
    for (const Case& c : cases) {
        // The same name is used for each case, so every write after the first also has to replace
        // both the type and the length of the value before it.
        ASSERT_EQ(set(key, u"v", c.type, c.data), platform::kErrorSuccess);
        // The longest value has 8 bytes, so 16 leave room for each of them.
        std::array<std::uint8_t, 16> buffer{};
        std::uint32_t type = 0;
        std::uint32_t size = static_cast<std::uint32_t>(buffer.size());
        ASSERT_EQ(service_.queryValue(key, u"v", &type, buffer.data(), &size),
                  platform::kErrorSuccess);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + size), c.data) << "type " << c.type;
    }
    // A null name and an empty one both mean the key's default value.
    ASSERT_EQ(set(key, nullptr, platform::kRegDword, {1, 0, 0, 0}), platform::kErrorSuccess);
    std::uint32_t size = 0;
    EXPECT_EQ(service_.queryValue(key, u"", nullptr, nullptr, &size), platform::kErrorSuccess);
    EXPECT_EQ(size, 4u);
    // Null data is allowed when the size is 0. With a size above 0 it is an invalid parameter.
    EXPECT_EQ(service_.setValue(key, u"empty", platform::kRegBinary, nullptr, 0),
              platform::kErrorSuccess);
    EXPECT_EQ(service_.queryValue(key, u"empty", nullptr, nullptr, &size), platform::kErrorSuccess);
    // The size still held 4 from the query before, so the 0 must have been written by this one.
    EXPECT_EQ(size, 0u);
}

// The key is reached through two handles, one from creating it and one from opening it in other
// case. The value is deleted through the second and then missing through the first, so both name
// one key and not two that differ in case.
TEST_F(RegistryServiceTest, KeysAndValuesMatchWithoutCase) {
    const RegKey created = create(u"Software\\Veltra\\Codewick");
    ASSERT_EQ(set(created, u"ScanKey", platform::kRegDword, {4, 0, 0, 0}), platform::kErrorSuccess);

    RegKey opened;
    ASSERT_EQ(service_.openKey(kHKeyLocalMachine, u"SOFTWARE\\veltra\\CODEWICK", &opened),
              platform::kErrorSuccess);
    std::uint32_t size = 0;
    EXPECT_EQ(service_.queryValue(opened, u"scankey", nullptr, nullptr, &size),
              platform::kErrorSuccess);
    EXPECT_EQ(service_.deleteValue(opened, u"SCANKEY"), platform::kErrorSuccess);
    EXPECT_EQ(service_.queryValue(created, u"ScanKey", nullptr, nullptr, &size),
              platform::kErrorFileNotFound);
}

TEST_F(RegistryServiceTest, CreateReportsWhetherTheKeyIsNew) {
    RegKey key;
    std::uint32_t disposition = 0;
    // The path starts with a backslash, which is accepted and adds no level of its own. The
    // missing parents are made on the way, as the check for Software\Veltra shows.
    ASSERT_EQ(
        service_.createKey(kHKeyCurrentUser, u"\\Software\\Veltra\\Codewick", &key, &disposition),
        platform::kErrorSuccess);
    EXPECT_EQ(disposition, platform::kRegCreatedNewKey);
    EXPECT_TRUE(store_.keyExists(RegistryRoot::kCurrentUser, u"Software\\Veltra"));

    ASSERT_EQ(
        service_.createKey(kHKeyCurrentUser, u"software\\VELTRA\\codewick", &key, &disposition),
        platform::kErrorSuccess);
    EXPECT_EQ(disposition, platform::kRegOpenedExistingKey);

    // Only the last key on the path decides: an existing parent with a new child is new.
    ASSERT_EQ(service_.createKey(kHKeyCurrentUser, u"Software\\Other", &key, &disposition),
              platform::kErrorSuccess);
    EXPECT_EQ(disposition, platform::kRegCreatedNewKey);
    // A null path means the parent itself, which exists already, so nothing is created.
    EXPECT_EQ(service_.createKey(kHKeyCurrentUser, nullptr, &key, &disposition),
              platform::kErrorSuccess);
    EXPECT_EQ(disposition, platform::kRegOpenedExistingKey);
    // The same paths under the other root must stay untouched.
    EXPECT_FALSE(store_.keyExists(RegistryRoot::kLocalMachine, u"Software"));
}

TEST_F(RegistryServiceTest, MissingKeysAndValuesAreNotFound) {
    const RegKey key = create(u"Software");
    // Starts as something other than null, so the test can see that the failed open cleared it.
    RegKey opened{0x1234};
    std::uint32_t size = 0;
    EXPECT_EQ(service_.openKey(kHKeyLocalMachine, u"Software\\Missing\\Deeper", &opened),
              platform::kErrorFileNotFound);
    EXPECT_EQ(opened, RegKey{}) << "a failed open hands back a null key";
    EXPECT_EQ(service_.openKey(kHKeyCurrentUser, u"Software", &opened),
              platform::kErrorFileNotFound);
    EXPECT_EQ(service_.queryValue(key, u"Missing", nullptr, nullptr, &size),
              platform::kErrorFileNotFound);
    // A null name asks for the default value, which does not exist until it is set.
    EXPECT_EQ(service_.queryValue(key, nullptr, nullptr, nullptr, &size),
              platform::kErrorFileNotFound);
    EXPECT_EQ(service_.deleteValue(key, u"Missing"), platform::kErrorFileNotFound);
    EXPECT_EQ(service_.deleteKey(key, u"Missing"), platform::kErrorFileNotFound);
    // Only the handle from create() is open. The failed opens must not leave one behind.
    EXPECT_EQ(service_.openKeyCount(), 1u);
}

TEST_F(RegistryServiceTest, NullPointersWhereACallNeedsOneAreInvalidParameters) {
    const RegKey key = create(u"Software");
    ASSERT_EQ(set(key, u"v", platform::kRegDword, {1, 0, 0, 0}), platform::kErrorSuccess);
    std::uint8_t buffer[4];
    struct Case {
        const char* call;
        std::uint32_t code;
    };
    // The calls run here, in this order, while the array is filled; the loop below only compares
    // their codes. The state checked after the loop is therefore what all of them together left
    // behind.
    const Case cases[] = {
        {"openKey without result", service_.openKey(key, u"", nullptr)},
        {"createKey without result", service_.createKey(key, u"New", nullptr, nullptr)},
        {"queryValue with buffer but no size",
         service_.queryValue(key, u"v", nullptr, buffer, nullptr)},
        {"setValue with size but no data",
         service_.setValue(key, u"v", platform::kRegDword, nullptr, 4)},
        {"deleteKey without sub-key", service_.deleteKey(key, nullptr)},
        {"deleteKey with empty sub-key", service_.deleteKey(key, u"")},
        {"empty name inside a path", service_.createKey(key, u"a\\\\b", nullptr, nullptr)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.code, platform::kErrorInvalidParameter) << c.call;
    }
    // The result pointer has to be checked before the key is made, or a refused call would still
    // leave the new key in the store.
    EXPECT_FALSE(store_.keyExists(RegistryRoot::kLocalMachine, u"Software\\New"));
    // The value still being 1 shows two things: the write without data changed nothing, and
    // deleting with an empty sub-key did not take the key itself.
    EXPECT_EQ(store_.getDword(RegistryRoot::kLocalMachine, u"Software", u"v"), 1u);
    EXPECT_EQ(service_.openKeyCount(), 1u);
}

// Handles are held at the top of the tree, inside it and beside it, to tell which of them a
// deletion makes stale.
TEST_F(RegistryServiceTest, DeletingAKeyDeletesItsSubtreeAndStalesItsHandles) {
    const RegKey a = create(u"A");
    const RegKey b = create(u"A\\B");
    ASSERT_EQ(set(b, u"v", platform::kRegDword, {1, 0, 0, 0}), platform::kErrorSuccess);
    const RegKey kept = create(u"Kept");

    // The lower-case name finds the key, and B goes with it although it holds a value.
    ASSERT_EQ(service_.deleteKey(kHKeyLocalMachine, u"a"), platform::kErrorSuccess);
    EXPECT_FALSE(store_.keyExists(RegistryRoot::kLocalMachine, u"A"));
    EXPECT_EQ(service_.deleteKey(kHKeyLocalMachine, u"A"), platform::kErrorFileNotFound);

    // A key of the same name made again is another key: the old handles stay stale.
    create(u"A\\B");
    RegKey opened;
    std::uint32_t size = 0;
    // A stale handle has an error of its own, so a caller can tell a deleted key from a handle
    // that was never open or is closed already.
    EXPECT_EQ(service_.queryValue(a, u"v", nullptr, nullptr, &size), kErrorKeyDeleted);
    EXPECT_EQ(set(b, u"v", platform::kRegDword, {2, 0, 0, 0}), kErrorKeyDeleted);
    EXPECT_EQ(service_.deleteValue(b, u"v"), kErrorKeyDeleted);
    EXPECT_EQ(service_.openKey(b, nullptr, &opened), kErrorKeyDeleted);
    EXPECT_EQ(service_.createKey(a, u"C", &opened, nullptr), kErrorKeyDeleted);
    // A key B exists again under the new A. Were the old handle matched by its path, this call
    // would delete it.
    EXPECT_EQ(service_.deleteKey(a, u"B"), kErrorKeyDeleted);
    // Empty for two reasons: the first key's value went with its subtree, and the write through
    // the stale handle did not land in the new key.
    EXPECT_EQ(store_.values(RegistryRoot::kLocalMachine, u"A\\B").size(), 0u);
    // The sibling key was not part of the deleted tree, so its handle works on.
    EXPECT_EQ(set(kept, u"v", platform::kRegDword, {1, 0, 0, 0}), platform::kErrorSuccess);

    // A stale handle still has to be closed, once.
    EXPECT_EQ(service_.closeKey(b), platform::kErrorSuccess);
    EXPECT_EQ(service_.closeKey(b), platform::kErrorInvalidHandle);
}

// The second service has no part in the deletion, yet its handle must be stale at its next use.
// Whether a key still exists therefore has to be judged by the shared store and not by what one
// service remembers.
TEST_F(RegistryServiceTest, DeletingThroughOneServiceStalesAnotherProcesssHandles) {
    RegistryService other(store_);
    RegKey theirs;
    ASSERT_EQ(other.createKey(kHKeyLocalMachine, u"Shared", &theirs, nullptr),
              platform::kErrorSuccess);
    ASSERT_EQ(service_.deleteKey(kHKeyLocalMachine, u"Shared"), platform::kErrorSuccess);
    EXPECT_EQ(other.setValue(theirs, u"v", platform::kRegBinary, nullptr, 0), kErrorKeyDeleted);
}

TEST_F(RegistryServiceTest, UnknownAndClosedHandlesAreInvalid) {
    const RegKey key = create(u"Software");
    ASSERT_EQ(service_.closeKey(key), platform::kErrorSuccess);
    // Opening the same key right after the close is the case in which a reused value would do
    // harm: the old handle would seem to work again.
    const RegKey reopened = create(u"Software");
    EXPECT_NE(reopened, key) << "a closed handle's value was handed out again at once";

    std::uint32_t size = 0;
    RegKey opened;
    // Besides the closed handle and null, these are values that no call here gave out. The last
    // one is the direct neighbour of a live handle, so a lookup has to match exactly.
    for (const RegKey bad : {key, RegKey{0}, RegKey{0xFFFFFFFFu}, RegKey{0x80000000u},
                             RegKey{0x00010005u}, RegKey{reopened.value + 1}}) {
        EXPECT_EQ(service_.closeKey(bad), platform::kErrorInvalidHandle) << bad.value;
        // With a good handle, a null sub-key opens the key itself. The handle is thus the only
        // reason for this call to fail.
        EXPECT_EQ(service_.openKey(bad, nullptr, &opened), platform::kErrorInvalidHandle);
        EXPECT_EQ(service_.createKey(bad, u"x", &opened, nullptr), platform::kErrorInvalidHandle);
        EXPECT_EQ(service_.queryValue(bad, u"v", nullptr, nullptr, &size),
                  platform::kErrorInvalidHandle);
        EXPECT_EQ(service_.setValue(bad, u"v", platform::kRegBinary, nullptr, 0),
                  platform::kErrorInvalidHandle);
        EXPECT_EQ(service_.deleteValue(bad, u"v"), platform::kErrorInvalidHandle);
        EXPECT_EQ(service_.deleteKey(bad, u"x"), platform::kErrorInvalidHandle);
    }
    // Handles belong to the process that opened them.
    RegistryService other(store_);
    // The handle is open in the first service at this moment, and the other one still refuses it.
    EXPECT_EQ(other.closeKey(reopened), platform::kErrorInvalidHandle);
    // Only the reopened handle is left: no failed call opened one, and the other service did not
    // close it.
    EXPECT_EQ(service_.openKeyCount(), 1u);
}

TEST_F(RegistryServiceTest, RootKeysAreAlwaysValidAndClosingThemDoesNothing) {
    EXPECT_EQ(service_.closeKey(kHKeyLocalMachine), platform::kErrorSuccess);
    EXPECT_EQ(service_.closeKey(kHKeyCurrentUser), platform::kErrorSuccess);
    // The root was closed just above and still takes a value, so closing it had no effect.
    EXPECT_EQ(service_.setValue(kHKeyLocalMachine, u"AtRoot", platform::kRegBinary, nullptr, 0),
              platform::kErrorSuccess);
    // The empty path names the root key itself in the store.
    EXPECT_TRUE(store_.getValue(RegistryRoot::kLocalMachine, u"", u"AtRoot").has_value());
}

// Null and empty sub-keys are treated alike. Each open gives a handle with a value of its own, and
// each has to be closed separately.
TEST_F(RegistryServiceTest, OpeningWithoutASubKeyGivesASecondHandleToTheSameKey) {
    const RegKey first = create(u"Software\\Veltra");
    RegKey second;
    RegKey third;
    ASSERT_EQ(service_.openKey(first, nullptr, &second), platform::kErrorSuccess);
    ASSERT_EQ(service_.openKey(first, u"", &third), platform::kErrorSuccess);
    EXPECT_NE(second, first);
    EXPECT_NE(third, second);
    EXPECT_EQ(service_.openKeyCount(), 3u);

    // Closing the first handle must not close the key for the other two.
    ASSERT_EQ(service_.closeKey(first), platform::kErrorSuccess);
    ASSERT_EQ(set(second, u"v", platform::kRegDword, {7, 0, 0, 0}), platform::kErrorSuccess);
    // The four bytes are read with the lowest first, so 7, 0, 0, 0 is the number 7.
    EXPECT_EQ(store_.getDword(RegistryRoot::kLocalMachine, u"Software\\Veltra", u"v"), 7u);
    std::uint32_t size = 0;
    // What was written through the second handle is seen through the third.
    EXPECT_EQ(service_.queryValue(third, u"v", nullptr, nullptr, &size), platform::kErrorSuccess);
}

TEST_F(RegistryServiceTest, LoadingTheStoreStalesHandlesBelowTheRoots) {
    const RegKey key = create(u"Software");
    RegistryStore saved;
    // The text to load holds a key of the same path as the open one. The handle must go stale all
    // the same, because the loaded key is a new one.
    ASSERT_TRUE(saved.setDword(RegistryRoot::kLocalMachine, u"Software", u"v", 3));
    ASSERT_TRUE(store_.loadText(saved.saveText()).ok());

    std::uint32_t size = 0;
    EXPECT_EQ(service_.queryValue(key, u"v", nullptr, nullptr, &size), kErrorKeyDeleted);
    RegKey reopened;
    // The root handle works on after the load, so it is the way back to the key. The new handle
    // sees the loaded value.
    ASSERT_EQ(service_.openKey(kHKeyLocalMachine, u"Software", &reopened), platform::kErrorSuccess);
    EXPECT_EQ(service_.queryValue(reopened, u"v", nullptr, nullptr, &size),
              platform::kErrorSuccess);
}

}  // namespace
}  // namespace sim::registry
