// The Test page: a tap on "Scan" shows the barcode and its code type on the page, a no-read
// shows the failure, a busy engine is reported on the status line, and while the page is on
// screen the scan button scans into it instead of typing.
#include <gtest/gtest.h>

#include <string>

#include "codewick/engine/opcodes.h"
#include "platform/context_procedure.h"
#include "platform/windows.h"
#include "sim/machines/program_image.h"
#include "tests/codewick/setup/setup_rig.h"
#include "tests/support/started_process.h"

namespace codewick::setup {
namespace {

using testing::Bytes;
using testing::millis;
using testing::seconds;

class TestPageTest : public testing::SetupTest {
public:
    void SetUp() override {
        startWithSheet();
        chooseTab(1);
    }
    std::vector<std::uint32_t> beeps() { return handheld().windows().beeps().types(); }
};

std::u16string widen(const Bytes& bytes) {
    return std::u16string(bytes.begin(), bytes.end());
}

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

TEST_F(TestPageTest, AScanShowsItsDataAndCodeTypeOnThePage) {
    Bytes highBytes;
    for (int b = 0x80; b <= 0xFF; ++b) {
        highBytes.push_back(static_cast<std::uint8_t>(b));
    }
    struct Case {
        const char* name;
        int reportedCodeType;  // -1: the symbology's own
        Bytes data;
        std::u16string codeTypeText;
    };
    const Case cases[] = {
        {"short", -1, bytesOf("ABC-123"), u"Code 128"},
        // Longer than one DECODE_DATA packet carries: joined from several.
        {"several packets", -1, bytesOf(std::string(600, 'x') + "END"), u"Code 128"},
        {"unknown code type", 0x0D, bytesOf("0D"), u"Unknown"},
        {"bytes above 0x7F", -1, highBytes, u"Code 128"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        present(0x03, c.data);
        engine().faults().codeTypeOfNextDecode = c.reportedCodeType;
        const std::uint32_t decodes = engine().decodes();
        click(IDC_TEST_SCAN);
        EXPECT_EQ(engine().decodes(), decodes + 1);
        // The engine frames the data with the factory suffix, a carriage return.
        EXPECT_EQ(op.text(IDC_TEST_DATA), widen(c.data) + u"\r");
        EXPECT_EQ(op.text(IDC_TEST_CODE_TYPE), c.codeTypeText);
    }
    // Nothing was typed and no scan event went out: the page only shows.
    EXPECT_EQ(handheld().notes()->typedText(), "");
    EXPECT_TRUE(handheld().keyboardLog().events().empty());
}

TEST_F(TestPageTest, ANoReadShowsTheFailureWithTheNoReadBeeps) {
    present(0x03, bytesOf("FIRST"));
    click(IDC_TEST_SCAN);
    ASSERT_EQ(op.text(IDC_TEST_CODE_TYPE), u"Code 128");
    engine().removeBarcode();
    handheld().windows().beeps().clear();

    click(IDC_TEST_SCAN);
    EXPECT_EQ(op.text(IDC_TEST_DATA), u"Failed to Scan!");
    EXPECT_EQ(op.text(IDC_TEST_CODE_TYPE), u"");
    const auto& records = handheld().windows().beeps().records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].type, platform::kMbIconExclamation);
    EXPECT_EQ(records[1].type, platform::kMbIconExclamation);
    EXPECT_EQ(records[1].time - records[0].time, millis(250));
}

TEST_F(TestPageTest, APacketWithABadChecksumIsRejectedAndTheNextOneShown) {
    // The page reads 250 ms after the scan start, when the engine has sent the packet more
    // than once; the first copy read is spoilt, the host's NAK brings a good one.
    present(0x03, bytesOf("AGAIN"));
    engine().faults().corruptDecodeReports = 1;
    click(IDC_TEST_SCAN);
    EXPECT_EQ(op.text(IDC_TEST_DATA), u"AGAIN\r");
    EXPECT_EQ(op.text(IDC_TEST_CODE_TYPE), u"Code 128");
    EXPECT_EQ(engine().deliveredBarcodes().size(), 1u);
}

TEST_F(TestPageTest, ScanningWhileTheScanThreadHoldsTheEngineIsRefusedAsBusy) {
    // The scan button pressed elsewhere: the scan thread holds the engine for its whole cycle.
    chooseTab(7);
    pressScanButton();
    sim.runUntil([&] { return engine().decodeRequests() == 1; }, seconds(5));
    ASSERT_EQ(engine().decodeRequests(), 1u);
    ASSERT_TRUE(op.tab(IDC_SETUP_TABS, 1).ok());
    sim.runFor(millis(50));
    ASSERT_TRUE(op.click(IDC_TEST_SCAN).ok());
    sim.runFor(millis(50));
    EXPECT_EQ(status(), u"Barcode Module is busy.");
    EXPECT_EQ(op.text(IDC_TEST_DATA), u"");
    EXPECT_EQ(op.text(IDC_TEST_CODE_TYPE), u"");
    EXPECT_EQ(handheld().windows().beeps().types().back(), platform::kMbIconExclamation);
    settle();
    EXPECT_EQ(engine().decodeRequests(), 1u);
}

TEST_F(TestPageTest, TheScanButtonScansIntoThePageAndTypesNothing) {
    present(0x03, bytesOf("PRESSED"));
    pressScanButton();
    settle();
    EXPECT_EQ(op.text(IDC_TEST_DATA), u"PRESSED\r");
    EXPECT_EQ(op.text(IDC_TEST_CODE_TYPE), u"Code 128");
    EXPECT_EQ(handheld().notes()->typedText(), "");
}

platform::LResult otherWindowProc(platform::Windows& windows, platform::Hwnd window,
                                  std::uint32_t message, platform::WParam wParam,
                                  platform::LParam lParam) {
    return windows.defWindowProc(window, message, wParam, lParam);
}

// A program with one window of its own, which comes to the front when it starts.
std::uint32_t otherWindowProgram(platform::System& system) {
    platform::Windows& windows = system.windows();
    platform::WindowClass windowClass;
    windowClass.procedure = platform::onContext<&otherWindowProc>;
    windowClass.context = &windows;
    windowClass.className = u"OtherWindow";
    windows.registerClass(windowClass);
    windows.createWindowEx(0, u"OtherWindow", u"Other", platform::kWsPopup | platform::kWsVisible,
                           0, 0, 480, 640, platform::kNullHwnd, 0, platform::kOwnModule, nullptr);
    platform::Msg msg;
    while (windows.getMessage(&msg, platform::kNullHwnd, 0, 0) > 0) {
        windows.dispatchMessage(&msg);
    }
    return 0;
}

TEST_F(TestPageTest, LeavingTheSheetGivesTheScanButtonBackToTheFocusedApplication) {
    constexpr char16_t kOtherPath[] = u"\\Windows\\Other.exe";
    sim.programs().add({"other-window", &otherWindowProgram});
    files().writeFile(kOtherPath, sim::machines::makeProgramImage("other-window"));
    ASSERT_NE(talvik::testing::started(handheld().startProcess(kOtherPath, u"")), nullptr);
    settle();
    ASSERT_NE(op.foreground(), op.control(IDC_SETUP_TABS)->parent);

    present(0x03, bytesOf("TYPED"));
    pressScanButton();
    settle();
    EXPECT_EQ(handheld().notes()->typedText(), "TYPED\r");
    EXPECT_EQ(op.text(IDC_TEST_DATA), u"");
}

}  // namespace
}  // namespace codewick::setup
