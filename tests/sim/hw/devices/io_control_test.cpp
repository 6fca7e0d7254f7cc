// Kernel I/O controls and "PWB1:" as the device programs call them.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "tests/sim/hw/devices/device_fixture.h"

namespace sim::hw {
namespace {

// Sends I/O controls from a handheld process and checks the success flag, last error, byte count
// and output. kernelCall gives each kernel control a run of its own and returns everything by
// value, so tests can change devices().ioControls between calls. The PWB tests write their own
// bodies instead, because there a handle has to stay open over several calls. Results are captured
// during the run and compared after it.
class IoControlTest : public DeviceFixture {
protected:
    struct Call {
        bool ok = false;
        std::uint32_t error = 0;
        // Starts at a value no test expects, so a refused call has to write the 0 that is checked
        // for.
        std::uint32_t returned = 0xFFFF;
        std::vector<std::uint8_t> output;
    };

    Call kernelCall(std::uint32_t code, std::vector<std::uint8_t> input, std::uint32_t outputSize) {
        Call c;
        // Filled with 0xEE, so bytes the call leaves alone do not look like zeros it wrote.
        c.output.assign(outputSize, 0xEE);
        runOnHandheld([&](platform::System& system) {
            // An empty input is passed as a null pointer with size 0, which is how the cases with
            // {} ask without any input.
            c.ok = system.deviceIo().kernelIoControl(code, input.empty() ? nullptr : input.data(),
                                                     static_cast<std::uint32_t>(input.size()),
                                                     c.output.data(), outputSize, &c.returned);
            c.error = c.ok ? 0 : system.kernel().getLastError();
        });
        return c;
    }

    // Joins byte pairs, low byte first, into UTF-16 units until a zero unit or the end of the
    // record. The bytes 0x42 0x00 0x4F 0x00 0x00 0x00 give "BO". The bound at + 1 keeps a last odd
    // byte from being read as half a unit.
    static std::u16string versionText(const std::vector<std::uint8_t>& record) {
        std::u16string text;
        for (std::size_t at = platform::kBootLoaderVersionOffset; at + 1 < record.size(); at += 2) {
            const auto unit = static_cast<char16_t>(record[at] | record[at + 1] << 8);
            if (unit == 0) {
                break;
            }
            text += unit;
        }
        return text;
    }
};

TEST_F(IoControlTest, BootLoaderRecordCarriesItsVersionAtByte32) {
    Call c = kernelCall(platform::kIoctlBootLoaderInfo, {}, platform::kBootLoaderInfoSize);
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.returned, platform::kBootLoaderInfoSize);
    EXPECT_EQ(versionText(c.output), KernelIoControls::kDefaultBootLoaderVersion);

    // The new version shows up in the next call on the same simulation, with nothing restarted.
    devices().ioControls.setBootLoaderVersion(u"BOOTLDR 8.4");
    c = kernelCall(platform::kIoctlBootLoaderInfo, {}, platform::kBootLoaderInfoSize);
    EXPECT_EQ(versionText(c.output), u"BOOTLDR 8.4");
}

TEST_F(IoControlTest, PodBoardAnswersItsQueryByte) {
    devices().ioControls.setPodBoardId(0x00054634u);
    Call c = kernelCall(platform::kIoctlPodBoardInfo, {platform::kPodBoardQuery}, 4);
    ASSERT_TRUE(c.ok);
    std::uint32_t word = 0;
    // Copied rather than read through a cast pointer, since the byte buffer makes no promise of
    // alignment for a 32-bit word.
    std::memcpy(&word, c.output.data(), 4);
    EXPECT_EQ(word, 0x00054634u);
    EXPECT_EQ(c.returned, 4u);
}

TEST_F(IoControlTest, RefusedRequestsTellWhy) {
    devices().ioControls.failCode(0x1234, platform::kErrorGenFailure);
    struct Case {
        std::uint32_t code;
        std::vector<std::uint8_t> input;
        std::uint32_t outputSize;
        std::uint32_t error;
    };
    // Each row breaks one thing: a wrong query byte, no query byte, 3 bytes of room for a 4-byte
    // answer, 100 bytes for a record that is accepted at 156 below, a code nobody handles, and a
    // code told to fail.
    const Case cases[] = {
        {platform::kIoctlPodBoardInfo, {0x44}, 4, platform::kErrorInvalidParameter},
        {platform::kIoctlPodBoardInfo, {}, 4, platform::kErrorInvalidParameter},
        {platform::kIoctlPodBoardInfo,
         {platform::kPodBoardQuery},
         3,
         platform::kErrorInsufficientBuffer},
        {platform::kIoctlBootLoaderInfo, {}, 100, platform::kErrorInsufficientBuffer},
        {0x01010101, {}, 4, platform::kErrorNotSupported},
        {0x1234, {}, 4, platform::kErrorGenFailure},
    };
    for (const Case& c : cases) {
        // 0x1234 now has both an answer and the failure set above; its row shows that the failure
        // wins.
        devices().ioControls.setAnswer(0x1234, {1, 2, 3, 4});
        const Call call = kernelCall(c.code, c.input, c.outputSize);
        EXPECT_FALSE(call.ok) << std::hex << c.code;
        EXPECT_EQ(call.error, c.error) << std::hex << c.code;
        EXPECT_EQ(call.returned, 0u);
    }
    // This request is well formed, so the error can come only from the fault; passing nullopt
    // afterwards removes it and the same request succeeds.
    devices().ioControls.failCode(platform::kIoctlBootLoaderInfo, platform::kErrorNotReady);
    EXPECT_EQ(kernelCall(platform::kIoctlBootLoaderInfo, {}, 156).error, platform::kErrorNotReady);
    devices().ioControls.failCode(platform::kIoctlBootLoaderInfo, std::nullopt);
    EXPECT_TRUE(kernelCall(platform::kIoctlBootLoaderInfo, {}, 156).ok);
}

TEST_F(IoControlTest, PwbDeviceKeepsWhatItWasLastTold) {
    std::vector<bool> oks;
    bool heldDuring = false;
    std::uint32_t onFile = 0, unknownCode = 0;
    runOnHandheld([&](platform::System& system) {
        platform::Handle pwb = system.files().createFile(
            platform::kPwbDeviceName, platform::kGenericRead | platform::kGenericWrite,
            platform::kFileShareRead | platform::kFileShareWrite, platform::kOpenExisting, 0);
        // Leaves only the lambda when it fails; the checks after the run still execute and then
        // fail on the empty results.
        ASSERT_TRUE(pwb.valid());
        const std::uint32_t on = 1, off = 0;
        oks.push_back(system.deviceIo().deviceIoControl(pwb, platform::kIoctlPwbHold, &on, 4,
                                                        nullptr, 0, nullptr));
        // Sampled in the middle of the run, because the later call with 0 releases the hold before
        // the test could look.
        heldDuring = devices().pwb.held();
        // 9 is a code the device does not know. Its error is read at once, before the next control
        // can replace it.
        oks.push_back(system.deviceIo().deviceIoControl(pwb, 9, &on, 4, nullptr, 0, nullptr));
        unknownCode = system.kernel().getLastError();
        oks.push_back(system.deviceIo().deviceIoControl(pwb, platform::kIoctlPwbHold, &off, 4,
                                                        nullptr, 0, nullptr));
        system.kernel().closeHandle(pwb);
        platform::Handle file =
            system.files().createFile(u"\\Probe.exe", platform::kGenericRead,
                                      platform::kFileShareRead, platform::kOpenExisting, 0);
        // The hold code sent to an ordinary file gets kErrorInvalidFunction, not the
        // kErrorNotSupported of an unknown code on the device itself.
        system.deviceIo().deviceIoControl(file, platform::kIoctlPwbHold, &on, 4, nullptr, 0,
                                          nullptr);
        onFile = system.kernel().getLastError();
    });
    EXPECT_EQ(oks, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(heldDuring);
    EXPECT_FALSE(devices().pwb.held());
    EXPECT_EQ(unknownCode, platform::kErrorNotSupported);
    EXPECT_EQ(onFile, platform::kErrorInvalidFunction);
    // The refused code 9 is recorded too, which puts the release at index 2; the call on the
    // ordinary file is not among the three.
    ASSERT_EQ(devices().pwb.requests().size(), 3u);
    EXPECT_EQ(devices().pwb.requests()[0].value, 1u);
    EXPECT_EQ(devices().pwb.requests()[2].value, 0u);
    EXPECT_EQ(devices().pwb.opensMade(), 1u);
    // Closing through the kernel has to reach the device, or its handle count would stay at 1.
    EXPECT_EQ(devices().pwb.openHandles(), 0u);
}

TEST_F(IoControlTest, UnavailablePwbDoesNotOpen) {
    devices().pwb.setAvailable(false);
    // Starts true, so a body that never ran fails the check.
    bool opened = true;
    runOnHandheld([&](platform::System& system) {
        opened = system.files()
                     .createFile(platform::kPwbDeviceName, platform::kGenericWrite, 0,
                                 platform::kOpenExisting, 0)
                     .valid();
    });
    EXPECT_FALSE(opened);
}

}  // namespace
}  // namespace sim::hw
