// The device query end to end: TalvikInfoQuery copied from the PC to the handheld's root over
// the link, started there, and its facts read back by the desktop.
#include <gtest/gtest.h>

#include "desktop/connect_device.h"
#include "desktop/copy_file_to_device.h"
#include "desktop/device_registry.h"
#include "desktop/staging_files.h"
#include "desktop/staging_path.h"
#include "desktop/start_device_program.h"
#include "infoquery/info_query_program.h"
#include "tests/desktop/desktop_fixture.h"

namespace desktop::testing {
namespace {

class InfoQueryOverLinkTest : public DesktopFixture {};

// Registers the program's entry point under the same id that the image file on the PC is made
// from, so that the copied file can be started on the handheld as that program.
TEST_F(InfoQueryOverLinkTest, CopiedAndStartedQueryLeavesItsFacts) {
    sim.programs().add({infoquery::kInfoQueryProgramId, &infoquery::infoQueryMain});
    putPcFile(u"TalvikInfoQuery.exe",
              sim::machines::makeProgramImage(infoquery::kInfoQueryProgramId));
    // 1ull << 32 is 4294967296, one more than 32 bits can hold, so the size only reads back right
    // if both halves of the 64-bit fact arrive.
    devices().card.setTotalBytes(1ull << 32);
    devices().card.setFreeBytes(123456789);
    devices().ioControls.setBootLoaderVersion(u"8.1");
    // An answer from an earlier query must not be taken for this one's.
    sim.handheld().registry().setDword(sim::registry::RegistryRoot::kLocalMachine,
                                       contracts::kFactsKey, contracts::kInfoDoneValue, 1);

    std::vector<LinkResult> results;
    std::uint32_t bootVersion = 0, sdResult = 0, installBarcode = 0, infoDone = 0;
    std::uint64_t sdSize = 0, sdFreeSpace = 0;
    std::uint32_t polls = 0;
    runOnPc([&](PcProgram& pc) {
        results.push_back(connectDevice(pc.link));
        // This has to come after connecting, since it works over the link, and before the start:
        // the 1 planted in the registry above would otherwise end the poll loop on its first read.
        clearDeviceFacts(pc.link);
        PathBuffer from, to;
        ASSERT_TRUE(buildPcPath(from, kProgramFolder, kInfoQueryFile));
        // The query goes to the handheld's root, so no card folder is needed and null is passed
        // for it.
        ASSERT_TRUE(buildDevicePath(to, nullptr, kInfoQueryFile));
        results.push_back(copyFileToDevice(pc.link, from, to, 0));
        results.push_back(startDeviceProgram(pc.link, to));
        // A failed read and a value of 0 both mean "not yet". The count bounds the wait: after 20
        // sleeps of 500 the loop gives up and infoDone fails its check below. The reads made here
        // stay out of `results`, so that list has the same length however long the query takes.
        while (polls < 20 && !(readDeviceDword(pc.link, contracts::kInfoDoneValue, &infoDone) ==
                                   LinkResult::RegistryDone &&
                               infoDone != 0)) {
            ++polls;
            pc.system.kernel().sleep(500);
        }
        results.push_back(readDeviceDword(pc.link, contracts::kBootVersionValue, &bootVersion));
        results.push_back(
            readDeviceDword(pc.link, contracts::kInstallBarcodeValue, &installBarcode));
        results.push_back(readDeviceQword(pc.link, contracts::kSdSizeValue, &sdSize));
        results.push_back(readDeviceQword(pc.link, contracts::kSdFreeSpaceValue, &sdFreeSpace));
        results.push_back(readDeviceDword(pc.link, contracts::kSdResultValue, &sdResult));
    });
    // One entry for each of connecting, copying and starting, then one for each of the five facts,
    // in the order of the calls.
    EXPECT_EQ(results,
              (std::vector<LinkResult>{LinkResult::Connected, LinkResult::CopyDone,
                                       LinkResult::ProcessStarted, LinkResult::RegistryDone,
                                       LinkResult::RegistryDone, LinkResult::RegistryDone,
                                       LinkResult::RegistryDone, LinkResult::RegistryDone}));
    EXPECT_EQ(handheldFiles().readFile(u"\\TalvikInfoQuery.exe"), pcFile(u"TalvikInfoQuery.exe"));
    // The old "InfoDone" was cleared: the poll had to wait for this query's answer.
    EXPECT_GT(polls, 0u);
    EXPECT_EQ(infoDone, 1u);
    // The boot loader version was set to the text "8.1"; the fact holds only the number before the
    // dot.
    EXPECT_EQ(bootVersion, 8u);
    EXPECT_EQ(sdResult, contracts::SdLargeCardOldBoot);
    EXPECT_EQ(sdSize, 1ull << 32);
    EXPECT_EQ(sdFreeSpace, 123456789u);
    EXPECT_EQ(installBarcode, 1u);
}

}  // namespace
}  // namespace desktop::testing
