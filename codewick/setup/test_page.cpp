/*
 * Runs a single scan on demand from a dialog page and shows the outcome in that page's own
 * controls. The page procedure keeps the scan redirection informed of whether this page can
 * receive scans, and turns the button's command into a test scan. The test scan holds the engine
 * lock from the start packet until the aim is switched off, so the success and failure displays it
 * calls run under the lock too. The decoded result passes between these steps in a member.
 */
#include "codewick/setup/test_page.h"

#include "codewick/engine/fixed_packets.h"
#include "codewick/resources/resource.h"
#include "codewick/settings/status_texts.h"
#include "codewick/setup/place_page.h"
#include "platform/windows.h"

namespace codewick::setup {

namespace {

constexpr char16_t kScanFailedText[] = u"Failed to Scan!";
// The engine's time to begin the scan, and between the two no-read beeps.
constexpr std::uint32_t kScanStartMs = 250;
constexpr std::uint32_t kNoReadBeepGapMs = 250;
// The packet after a stopped scan is read and dropped.
constexpr std::uint32_t kDropReadMs = 10;

// Each packet may take the scan time (tenths of a second) and two tenths more to begin.
constexpr std::uint32_t testReadTimeoutMs(std::uint8_t scanTimeTenths) {
    // The two added tenths keep a scan time of 0 from giving no wait at all: 0 gives 200 ms, 30
    // gives 3200 ms and 255 gives 25700 ms.
    return (static_cast<std::uint32_t>(scanTimeTenths) + 2) * 100;
}

}  // namespace

std::intptr_t TestPage::TestPageProc(platform::Hwnd page, std::uint32_t message,
                                     platform::WParam wParam, platform::LParam lParam) {
    scanning::ScanRedirect& redirect = parts_.redirect;
    switch (message) {
        case platform::kWmInitDialog:
            placePage(system_.windows(), page);
            return 1;
        case platform::kWmPaint:
            redirect.setTestScanWindow(page);
            return 0;
        case platform::kWmWindowPosChanged: {
            const auto* position = reinterpret_cast<const platform::WindowPos*>(lParam);
            // A position change without the show flag, or with no position at all, withdraws the
            // page as the target until a later show or paint sets it again.
            if (position != nullptr && (position->flags & platform::kSwpShowWindow) != 0) {
                redirect.setTestScanWindow(page);
            } else {
                redirect.clearTestScanWindow();
            }
            return 0;
        }
        case platform::kWmDestroy:
            redirect.clearTestScanWindow();
            return 0;
        case platform::kWmCommand:
            if (platform::loWord(wParam) == IDC_TEST_SCAN) {
                testScan(page);
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}

void TestPage::testScan(platform::Hwnd page) {
    platform::Kernel& kernel = system_.kernel();
    engine::EngineLock& lock = parts_.engineLock;
    // The created flag is tested first, so a section that was never set up is not entered. Past
    // this block there is no early return, which keeps the enter paired with the leave at the end.
    if (!lock.created || !kernel.tryEnterCriticalSection(lock.section)) {
        const platform::Hwnd status = parts_.statusLine.target();
        if (status.valid()) {
            parts_.feedback.showStatus(status, settings::kBusyText);
            system_.windows().messageBeep(platform::kMbIconExclamation);
        }
        return;
    }
    engine::EngineLink& link = parts_.commands.link();
    // The read decides how the scan went, whatever the start's own code.
    link.SendScan(engine::packets::START_DECODE);
    kernel.sleep(kScanStartMs);
    const engine::LinkError code = parts_.reader.ReadDecodeResult(
        testReadTimeoutMs(parts_.record[settings::scanTime]), result_);
    if (code == engine::LinkError::Ok) {
        showData(page);
    } else {
        showFailure(page);
    }
    parts_.commands.AimOff();
    kernel.leaveCriticalSection(lock.section);
}

void TestPage::showData(platform::Hwnd page) {
    platform::Windows& windows = system_.windows();
    const std::uint8_t* data = result_.data();
    const std::size_t length = result_.length();
    // The length must stay below the size of text_, since the terminator takes one more place
    // after the last byte.
    for (std::size_t i = 0; i < length; ++i) {
        // Each byte as the character of the same code: 0x80 to 0xFF show as U+0080 to U+00FF.
        text_[i] = static_cast<char16_t>(data[i]);
    }
    text_[length] = u'\0';
    windows.setDlgItemText(page, IDC_TEST_DATA, text_.data());
    parts_.codeTypes.ShowCodeType(result_.codeType(), windows.getDlgItem(page, IDC_TEST_CODE_TYPE));
    if (parts_.record[settings::beepOnGoodRead] != 0) {
        windows.messageBeep(platform::kMbIconAsterisk);
    }
}

void TestPage::showFailure(platform::Hwnd page) {
    platform::Windows& windows = system_.windows();
    engine::EngineLink& link = parts_.commands.link();
    // Stopping comes before the read, so that a packet still on its way is taken out here and not
    // mistaken for the reply to a later command.
    link.SendPacket_3(engine::packets::STOP_DECODE, true);
    std::uint32_t count = 0;
    link.ReadScanner(dropped_, count, kDropReadMs);
    if (parts_.record[settings::beepOnNoRead] != 0) {
        windows.messageBeep(platform::kMbIconExclamation);
        system_.kernel().sleep(kNoReadBeepGapMs);
        windows.messageBeep(platform::kMbIconExclamation);
    }
    // Cleared so that the type of an earlier good scan does not stand beside the failure text.
    windows.setDlgItemText(page, IDC_TEST_CODE_TYPE, u"");
    windows.setDlgItemText(page, IDC_TEST_DATA, kScanFailedText);
}

}  // namespace codewick::setup
