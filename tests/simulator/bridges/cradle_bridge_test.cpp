// The cradle bridge over a real loopback connection, with a client of our own: the remote API's
// calls reach the simulated handheld as a PC program's do; requests that break the protocol
// close the connection and change nothing; handles are each connection's own; the cradle switch
// fails the calls as it does for TalvikDesktop.
#include <gtest/gtest.h>

#include <vector>

#include "platform/files.h"
#include "platform/rapi.h"
#include "platform/registry.h"
#include "platform/results.h"
#include "sim/fs/memory_file_system.h"
#include "tests/simulator/bridges/framed_client.h"

namespace simulator::bridges {
namespace {

namespace op = wire::cradle;
using testing::Body;
using testing::BridgeHarness;
using testing::FramedClient;

// GoogleTest builds a new fixture for each test, so every test starts with its own harness and
// simulation, and files, keys and connections do not carry over.
class CradleBridgeTest : public ::testing::Test {
protected:
    CradleBridgeTest() : harness(options()) {}
    static BridgeOptions options() {
        BridgeOptions o;
        // Port zero leaves the choice to the system, so runs do not collide on a fixed number;
        // port() asks the running bridge which one it got.
        o.cradlePort = 0;
        return o;
    }
    // A fatal failure here keeps the test body from running, so the tests need no check of their
    // own that the bridge is up.
    void SetUp() override { ASSERT_TRUE(harness.start()); }

    int port() { return harness.bridges().cradlePort(); }
    // The cast is unchecked and rests on the simulated handheld keeping its files in memory. The
    // reference reaches into the running simulation, so callers use it inside onDriver.
    sim::fs::MemoryFileSystem& handheldFiles() {
        return static_cast<sim::fs::MemoryFileSystem&>(harness.simulation().handheld().files());
    }

    // Hello, initialisation and the connection's wait, as the stand-in library does them.
    static void connect(FramedClient& client) {
        // The greeting comes first because the server speaks first: greet() reads its hello before
        // anything else is sent.
        ASSERT_TRUE(client.greet());
        const auto init = client.call(op::kRapiInitEx);
        ASSERT_TRUE(init);
        EXPECT_EQ(init->result, static_cast<std::uint32_t>(platform::rapi::kSOk));
        // Two outcomes come back. The result tells how the wait ended, 0 here and 258 when it runs
        // out, while the first output is the outcome of the connection itself.
        auto wait = client.call(op::kAwaitConnection, Body().u32(2000));
        ASSERT_TRUE(wait);
        EXPECT_EQ(wait->result, 0u);
        EXPECT_EQ(wait->outputs.u32(), static_cast<std::uint32_t>(platform::rapi::kSOk));
    }
    static Body createArguments(std::u16string_view path, std::uint32_t access,
                                std::uint32_t disposition) {
        // The fields carry no names on the wire, so their order is the contract: path, access, a
        // zero, disposition, attributes.
        return Body().text(path).u32(access).u32(0).u32(disposition).u32(
            platform::kFileAttributeNormal);
    }

    BridgeHarness harness;
};

TEST_F(CradleBridgeTest, FilesWrittenAndReadOverTheBridgeAreOnTheHandheldsCard) {
    FramedClient client(port());
    connect(client);
    EXPECT_EQ(client.serverName, wire::kCradleProtocol);
    EXPECT_EQ(harness.onDriver([&] { return harness.simulation().cradleLink().connectionsMade(); }),
              1u);

    // More than the 65536 bytes asked for in the read below, so that read has to stop short of the
    // file's end.
    std::vector<std::uint8_t> bytes(70000);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The cast keeps the low byte, so index 20 gives 260 and is stored as 4. As 13 is odd, all
        // 256 values come up before the pattern repeats.
        bytes[i] = static_cast<std::uint8_t>(i * 13);
    }
    auto created = client.call(op::kCreateFile, createArguments(u"\\Storage Card\\NFCNAND.bin",
                                                                 platform::kGenericWrite,
                                                                 platform::kCreateAlways));
    ASSERT_TRUE(created);
    const std::uint32_t file = created->result;
    // A handle of all ones is how a failed create shows; the reply itself still arrives.
    ASSERT_NE(file, 0xFFFFFFFFu);
    auto written = client.call(op::kWriteFile, Body().u32(file).data(bytes));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->result, 1u);
    EXPECT_EQ(written->outputs.u32(), bytes.size());
    // This checks only that a reply came, not the result it carries.
    ASSERT_TRUE(client.call(op::kCloseHandle, Body().u32(file)));
    // Looked up on the card itself, past the bridge. The card's own file system knows nothing of
    // the folder it appears under, so the path loses its "\Storage Card" part.
    EXPECT_EQ(harness.onDriver([&] {
                  return harness.simulation().handheld().devices()->card.files().readFile(
                      u"\\NFCNAND.bin");
              }),
              bytes);

    auto reopened = client.call(op::kCreateFile, createArguments(u"\\Storage Card\\NFCNAND.bin",
                                                                  platform::kGenericRead,
                                                                  platform::kOpenExisting));
    ASSERT_TRUE(reopened);
    // Of the 70000 bytes this takes the first 65536; the other 4464 stay unread.
    auto read = client.call(op::kReadFile, Body().u32(reopened->result).u32(65536));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->result, 1u);
    EXPECT_EQ(read->outputs.data(), std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 65536));

    auto found = client.call(op::kFindAllFiles, Body().text(u"\\Storage Card\\*.bin"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->outputs.u32(), 1u);
    EXPECT_EQ(found->outputs.text(), u"NFCNAND.bin");
    // Values reads strictly in sequence, so this field is read and dropped to bring the position
    // to the 64-bit size. Without it the size would be put together from the wrong bytes.
    found->outputs.u32();
    EXPECT_EQ(found->outputs.u64(), bytes.size());
    EXPECT_EQ(found->outputs.u8(), 0u);

    auto space = client.call(op::kGetDiskFreeSpaceEx, Body().text(u"\\Storage Card"));
    ASSERT_TRUE(space);
    EXPECT_EQ(space->result, 1u);
}

TEST_F(CradleBridgeTest, RegistryValuesAndProgramStartsReachTheHandheld) {
    FramedClient client(port());
    connect(client);
    // Registry calls return an error code as the result and the new key as an output, unlike
    // kCreateFile, whose result is the handle.
    auto key = client.call(op::kRegCreateKeyEx,
                           Body().u32(platform::kHKeyLocalMachine.value).text(u"Software\\Veltra"));
    ASSERT_TRUE(key);
    ASSERT_EQ(key->result, platform::kErrorSuccess);
    const std::uint32_t handle = key->outputs.u32();
    // Lowest byte first: 0xF4 is 244, and 0x01 in the second place adds 256.
    const std::vector<std::uint8_t> five = {0xF4, 0x01, 0, 0};  // 500
    auto set = client.call(op::kRegSetValueEx, Body().u32(handle).text(u"DesktopUpdate").u32(
                                                   platform::kRegDword).data(five));
    ASSERT_TRUE(set);
    EXPECT_EQ(set->result, platform::kErrorSuccess);
    // Read from the handheld's registry rather than back through the bridge, so a mistake made
    // alike in writing and reading would still show.
    EXPECT_EQ(harness.onDriver([&] {
                  return harness.simulation().handheld().registry().getDword(
                      sim::registry::RegistryRoot::kLocalMachine, u"Software\\Veltra",
                      u"DesktopUpdate");
              }),
              std::optional<std::uint32_t>(500));
    auto query = client.call(op::kRegQueryValueEx,
                             Body().u32(handle).text(u"DesktopUpdate").u8(1).u32(4));
    ASSERT_TRUE(query);
    EXPECT_EQ(query->result, platform::kErrorSuccess);
    // The outputs come as type, size and data, and the data brings its own count in front, so the
    // length is on the wire twice.
    EXPECT_EQ(query->outputs.u32(), platform::kRegDword);
    EXPECT_EQ(query->outputs.u32(), 4u);
    EXPECT_EQ(query->outputs.data(), five);
    ASSERT_TRUE(client.call(op::kRegCloseKey, Body().u32(handle)));
    // The key has just been closed, so its number must no longer work. The refusal is an ordinary
    // error code in a reply, and the connection stays open.
    auto closed = client.call(op::kRegDeleteValue, Body().u32(handle).text(u"DesktopUpdate"));
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->result, platform::kErrorInvalidHandle);

    // Pressling is on the factory image: it starts on the handheld.
    auto started = client.call(op::kCreateProcess, Body().text(u"\\Windows\\Pressling.exe").none());
    ASSERT_TRUE(started);
    EXPECT_EQ(started->result, 1u);
    // Waited for rather than looked at once, so the test does not depend on the process being
    // listed by the time the reply arrives.
    EXPECT_TRUE(harness.waitOnDriver([&] {
        return !harness.simulation().handheld().processes().empty();
    }));
    auto missing = client.call(op::kCreateProcess, Body().text(u"\\Nowhere.exe").none());
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->result, 0u);
    EXPECT_EQ(missing->lastError, platform::kErrorFileNotFound);
}

TEST_F(CradleBridgeTest, UnknownOperationsAreRefusedAndTheConnectionStays) {
    FramedClient client(port());
    connect(client);
    // The refusal is in the status, which is the bridge's own word on the request, apart from the
    // result of a call. The ping afterwards shows that the same connection still answers.
    auto unknown = client.call(0x7777, Body().u32(1));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, static_cast<std::uint32_t>(wire::ReplyStatus::kUnknownOperation));
    auto ping = client.call(op::kPing);
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->status, static_cast<std::uint32_t>(wire::ReplyStatus::kDone));
}

TEST_F(CradleBridgeTest, RequestsThatDoNotParseCloseTheConnectionAndChangeNothing) {
    // This file is the witness: it is there before the bad requests, and each case checks that it
    // still is.
    harness.onDriver([&] { handheldFiles().writeFile(u"\\keep.txt", std::string_view("kept")); });
    struct Case {
        const char* name;
        std::uint16_t operation;
        Body arguments;
    };
    // The first case names a real file correctly and is wrong only by one extra byte, so a bridge
    // that deleted before checking the end would lose the file. The third claims 200 units and
    // brings one. In the fourth the explicit length of 11 counts nine units of path, the NUL and
    // the "x"; without it the text would end at the NUL.
    const Case cases[] = {
        {"bytes left over", op::kDeleteFile, Body().text(u"\\keep.txt").u8(0)},
        {"text longer than a path", op::kDeleteFile,
         Body().text(std::u16string(wire::kMostPathUnits + 1, u'a'))},
        {"text longer than its frame", op::kDeleteFile, Body().u16(200).u16('a')},
        {"NUL in a path", op::kDeleteFile, Body().text(std::u16string(u"\\keep.txt\0x", 11))},
        {"a read over the limit", op::kReadFile, Body().u32(1).u32(wire::kMostTransfer + 1)},
        {"a wait over the limit", op::kAwaitConnection, Body().u32(wire::kMostWaitMs + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own connection, since the one before it has been closed.
        FramedClient client(port());
        connect(client);
        // No reply comes: call() meets the goodbye instead, keeps it and returns nothing, and
        // goodbyeReason() then answers from what was kept.
        EXPECT_FALSE(client.call(c.operation, c.arguments));
        EXPECT_EQ(client.goodbyeReason(),
                  std::optional<std::uint32_t>(static_cast<std::uint32_t>(wire::Goodbye::kMalformed)));
        EXPECT_TRUE(client.socket().waitForClose());
        EXPECT_TRUE(harness.onDriver([&] { return handheldFiles().exists(u"\\keep.txt"); }));
    }
    // A frame whose length is out of bounds closes before anything is read.
    FramedClient client(port());
    ASSERT_TRUE(client.greet());
    // Lowest byte first this is a length of 0x7FFFFFFF, 2147483647 bytes. Nothing follows it, so
    // the server has to judge by the length alone. No call() has stored a goodbye here, so
    // goodbyeReason() reads it from the socket itself.
    ASSERT_TRUE(client.socket().send(std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0x7F}));
    EXPECT_EQ(client.goodbyeReason(),
              std::optional<std::uint32_t>(static_cast<std::uint32_t>(wire::Goodbye::kMalformed)));
}

TEST_F(CradleBridgeTest, PathsCannotClimbOutOfTheHandheldsFiles) {
    FramedClient client(port());
    connect(client);
    // The first ".." leads back to the root and the second would go above it. Unlike a NUL in a
    // path this is a well-formed request, so it gets a reply with an error and the connection
    // stays.
    auto climbed = client.call(op::kCreateFile, createArguments(u"\\Windows\\..\\..\\escape.txt",
                                                                 platform::kGenericWrite,
                                                                 platform::kCreateAlways));
    ASSERT_TRUE(climbed);
    EXPECT_EQ(climbed->result, 0xFFFFFFFFu);
    EXPECT_EQ(climbed->lastError, platform::kErrorBadPathname);
}

TEST_F(CradleBridgeTest, HandlesAndKeysAreTheConnectionsOwn) {
    // Kept outside the block, so the numbers outlive the connection that was given them.
    std::uint32_t file = 0, key = 0;
    {
        FramedClient first(port());
        connect(first);
        auto created = first.call(op::kCreateFile, createArguments(u"\\held.bin",
                                                                    platform::kGenericWrite,
                                                                    platform::kCreateAlways));
        ASSERT_TRUE(created);
        file = created->result;
        auto opened = first.call(op::kRegOpenKeyEx,
                                 Body().u32(platform::kHKeyLocalMachine.value).text(u"Software"));
        ASSERT_TRUE(opened);
        key = opened->outputs.u32();
    }
    // The server notices a closed connection in its own time. Without this wait the second client
    // could run while the first one's handles were still held.
    ASSERT_TRUE(BridgeHarness::waitForCloses(harness.bridges().cradleServer(), 1));
    FramedClient second(port());
    connect(second);
    // The second connection has opened nothing yet, so if this number worked it could only be
    // through the first one's handle.
    auto written = second.call(op::kWriteFile, Body().u32(file).data({1, 2, 3}));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->result, 0u);
    EXPECT_EQ(written->lastError, platform::kErrorInvalidHandle);
    auto query = second.call(op::kRegQueryValueEx, Body().u32(key).none().u8(0).u32(0));
    ASSERT_TRUE(query);
    EXPECT_EQ(query->result, platform::kErrorInvalidHandle);
    // The first connection's file was let go when it left.
    auto again = second.call(op::kCreateFile, createArguments(u"\\held.bin", platform::kGenericWrite,
                                                               platform::kOpenExisting));
    ASSERT_TRUE(again);
    EXPECT_NE(again->result, 0xFFFFFFFFu);
}

TEST_F(CradleBridgeTest, UnpluggingTheCradleFailsTheCallsAsForAPcProgram) {
    FramedClient client(port());
    connect(client);
    // Only the simulated cradle link drops. The client's own connection to the bridge stays up,
    // which is why the failure below arrives as a reply.
    harness.onDriver([&] { harness.simulation().cradleLink().uncradle(); });
    auto created = client.call(op::kCreateFile, createArguments(u"\\late.bin",
                                                                 platform::kGenericWrite,
                                                                 platform::kCreateAlways));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->result, 0xFFFFFFFFu);
    EXPECT_EQ(created->lastError, platform::kErrorNotReady);
    // Back in the cradle, the program connects again, as TalvikDesktop's next query does.
    harness.onDriver([&] { harness.simulation().cradleLink().cradle(); });
    // The old initialisation is ended before a new one begins, and the wait comes last. There is
    // no second greeting, because the connection to the bridge was never closed.
    ASSERT_TRUE(client.call(op::kRapiUninit));
    ASSERT_TRUE(client.call(op::kRapiInitEx));
    auto wait = client.call(op::kAwaitConnection, Body().u32(2000));
    ASSERT_TRUE(wait);
    EXPECT_EQ(wait->result, 0u);
    auto retried = client.call(op::kCreateFile, createArguments(u"\\late.bin",
                                                                 platform::kGenericWrite,
                                                                 platform::kCreateAlways));
    ASSERT_TRUE(retried);
    EXPECT_NE(retried->result, 0xFFFFFFFFu);
}

TEST_F(CradleBridgeTest, AConnectionAttemptOutOfTheCradleTimesOutInVirtualTime) {
    harness.onDriver([&] { harness.simulation().cradleLink().uncradle(); });
    FramedClient client(port());
    // The steps are written out because connect() expects the wait to succeed, and here it must
    // not.
    ASSERT_TRUE(client.greet());
    ASSERT_TRUE(client.call(op::kRapiInitEx));
    const auto before = harness.onDriver([&] { return harness.simulation().scheduler().now(); });
    auto wait = client.call(op::kAwaitConnection, Body().u32(2000));
    const auto after = harness.onDriver([&] { return harness.simulation().scheduler().now(); });
    ASSERT_TRUE(wait);
    EXPECT_EQ(wait->result, 258u);
    // At least rather than exactly 2000 ms, since the virtual clock may move on between the two
    // readings and the call.
    EXPECT_GE(after - before, sim::kernel::millis(2000));
}

}  // namespace
}  // namespace simulator::bridges
