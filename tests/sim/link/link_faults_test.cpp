// The link's speed in virtual time, and its faults: unplugged at a moment or after a number of
// bytes, and failing calls of a given kind.
#include <gtest/gtest.h>

#include <vector>

#include "tests/sim/link/link_fixture.h"

namespace sim::link {
namespace {

using kernel::millis;

// Measures card writes made by a PC program over the cradle link, with the link's speed or fault
// set before the program starts. writeBlocks connects, writes and returns one result per block;
// cardFileSize then reads what arrived straight from the handheld, so it works with the link down.
// The last test makes its own remote calls instead, one kind at a time.
class LinkFaultsTest : public LinkFixture {
protected:
    struct WriteResult {
        bool ok = false;
        std::uint32_t written = 0;
        std::uint32_t error = 0;
        kernel::Micros took = 0;
    };

    // Connects, opens a card file and writes one block of `size` bytes per entry of `sizes`.
    std::vector<WriteResult> writeBlocks(const std::vector<std::uint32_t>& sizes) {
        std::vector<WriteResult> results;
        runOnPc([&](platform::System& system) {
            // A failed assertion leaves only this lambda, not writeBlocks, so the results come
            // back short; the tests check their size before indexing.
            ASSERT_TRUE(connect(system));
            platform::Rapi& r = system.rapi();
            platform::Handle file = r.CeCreateFile(
                u"\\Storage Card\\NFCNAND.bin", platform::kGenericWrite, platform::kFileShareWrite,
                nullptr, platform::kCreateAlways, platform::kFileAttributeNormal, {});
            ASSERT_TRUE(file.valid());
            for (std::uint32_t size : sizes) {
                const std::vector<std::uint8_t> block(size, 0x5A);
                WriteResult w;
                // Timed around the write alone, so connecting and creating the file are not
                // counted.
                const kernel::Micros start = now();
                w.ok = r.CeWriteFile(file, block.data(), size, &w.written, nullptr);
                w.error = w.ok ? 0 : r.CeGetLastError();
                w.took = now() - start;
                results.push_back(w);
            }
            r.CeCloseHandle(file);
        });
        return results;
    }

    // The card is a file system of its own, so the file that the PC names under the Storage Card
    // folder sits at the root here. A missing file gives 0, the same as an empty one.
    std::size_t cardFileSize() {
        auto bytes = sim.handheld().devices()->card.files().readFile(u"\\NFCNAND.bin");
        return bytes ? bytes->size() : 0;
    }
};

TEST_F(LinkFaultsTest, WritesTakeTheirTimeAtTheLinksSpeed) {
    sim.cradleLink().setBytesPerSecond(1'000'000);
    const auto results = writeBlocks({262144, 3});
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].ok);
    EXPECT_EQ(results[0].took, 262144u);  // microseconds at a byte per microsecond
    EXPECT_EQ(results[1].took, 3u);
    EXPECT_EQ(sim.cradleLink().bytesMoved(), 262147u);
}

TEST_F(LinkFaultsTest, UnthrottledWritesTakeNoTime) {
    const auto results = writeBlocks({262144});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].ok);
    EXPECT_EQ(results[0].took, 0u);
}

TEST_F(LinkFaultsTest, UnplugAtAMomentCutsTheWriteInProgress) {
    sim.cradleLink().setBytesPerSecond(1'000'000);
    // Connecting takes the link's delay; the unplug falls 100 ms into the first write.
    sim.cradleLink().unplugAt(CradleLink::kDefaultConnectDelay + millis(100));
    const auto results = writeBlocks({262144, 10});
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[0].ok);
    // 100 ms is 100000 microseconds, so at a byte per microsecond 100000 of the 262144 bytes are
    // across when the link drops. They are reported in `written` although the write fails, and
    // they stay on the card.
    EXPECT_EQ(results[0].written, 100000u);
    EXPECT_EQ(results[0].error, kErrorLinkDown);
    EXPECT_EQ(results[0].took, millis(100));
    EXPECT_FALSE(results[1].ok);
    EXPECT_EQ(results[1].written, 0u);
    EXPECT_EQ(cardFileSize(), 100000u);
    EXPECT_FALSE(sim.cradleLink().cradled());
}

TEST_F(LinkFaultsTest, UnplugAfterBytesLetsExactlyThoseThrough) {
    // The count runs across writes: the first 600 bytes leave 400, so the second write stops after
    // 400 and the third cannot send its single byte.
    sim.cradleLink().unplugAfterBytes(1000);
    const auto results = writeBlocks({600, 600, 1});
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].ok);
    EXPECT_FALSE(results[1].ok);
    EXPECT_EQ(results[1].written, 400u);
    EXPECT_FALSE(results[2].ok);
    EXPECT_EQ(sim.cradleLink().bytesMoved(), 1000u);
    EXPECT_EQ(cardFileSize(), 1000u);
}

TEST_F(LinkFaultsTest, AFailingCallOfAKindFailsOnlyThatCall) {
    // Armed for the second WriteFile. That call stores nothing and the connection survives it, so
    // the first and third blocks make 10 + 10 = 20 bytes on the card.
    sim.cradleLink().failCall(RapiCall::WriteFile, 2, platform::kErrorWriteFault);
    const auto results = writeBlocks({10, 10, 10});
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].ok);
    EXPECT_FALSE(results[1].ok);
    EXPECT_EQ(results[1].written, 0u);
    EXPECT_EQ(results[1].error, platform::kErrorWriteFault);
    EXPECT_TRUE(results[2].ok);
    EXPECT_EQ(cardFileSize(), 20u);
}

TEST_F(LinkFaultsTest, EachKindOfCallCanBeMadeToFail) {
    struct Case {
        RapiCall call;
        // Makes the call and returns its error. The registry calls return the code directly; the
        // file and process calls leave it to CeGetLastError.
        std::function<std::uint32_t(platform::Rapi&)> make;
    };
    // Opens a key for the query and set cases, where the fault is armed on the later call and the
    // opening itself must still succeed.
    const auto key = [](platform::Rapi& r) {
        platform::RegKey k{};
        r.CeRegOpenKeyEx(platform::kHKeyLocalMachine, u"Software", 0, 0, &k);
        return k;
    };
    const Case cases[] = {
        {RapiCall::CreateFile,
         [](platform::Rapi& r) {
             r.CeCreateFile(u"\\a.txt", platform::kGenericWrite, 0, nullptr,
                            platform::kCreateAlways, platform::kFileAttributeNormal, {});
             return r.CeGetLastError();
         }},
        {RapiCall::CreateProcess,
         [](platform::Rapi& r) {
             platform::rapi::ProcessInformation info;
             r.CeCreateProcess(kDeviceProgram, nullptr, nullptr, nullptr, false, 0, nullptr,
                               nullptr, nullptr, &info);
             return r.CeGetLastError();
         }},
        {RapiCall::RegOpenKey,
         [&](platform::Rapi& r) {
             platform::RegKey k{};
             return r.CeRegOpenKeyEx(platform::kHKeyLocalMachine, u"Software", 0, 0, &k);
         }},
        {RapiCall::RegQueryValue,
         [&](platform::Rapi& r) {
             std::uint32_t size = 0;
             return r.CeRegQueryValueEx(key(r), u"x", nullptr, nullptr, nullptr, &size);
         }},
        {RapiCall::RegSetValue,
         [&](platform::Rapi& r) {
             const std::uint8_t byte = 1;
             return r.CeRegSetValueEx(key(r), u"x", 0, platform::kRegBinary, &byte, 1);
         }},
    };
    for (const Case& c : cases) {
        // Each case gets a new PC process and a new connection, and clearFaults at the end keeps a
        // fault from reaching the next case.
        sim.cradleLink().failCall(c.call, 1, platform::kErrorGenFailure);
        std::uint32_t error = 0;
        runOnPc([&](platform::System& system) {
            ASSERT_TRUE(connect(system));
            error = c.make(system.rapi());
        });
        EXPECT_EQ(error, platform::kErrorGenFailure) << static_cast<int>(c.call);
        sim.cradleLink().clearFaults();
    }
    EXPECT_TRUE(sim.handheld().processes().empty());
}

}  // namespace
}  // namespace sim::link
