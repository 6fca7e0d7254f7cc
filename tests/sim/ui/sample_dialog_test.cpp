// The sample dialog of the sample resource script, made by its id from the program's own
// resources and driven as a person would.
#include "tests/sim/ui/ui_fixture.h"

#include "tests/sim/ui/sample/resource.h"
#include "tests/sim/ui/sample/sample_art.h"
#include "tests/sim/ui/sample/sample_resources.h"
#include "tests/support/started_process.h"

namespace sim::ui::testing {
namespace {

// The program entry receives only the System, so the fixture hands over its recorder through this
// pointer. It must be set before \Sample.exe starts, as sampleProgram uses it without a check.
Recorder* gSample = nullptr;
std::intptr_t gResult = 0;

// Stores the system first because a handler ends the dialog through recorder.system while
// dialogBoxParam is still running. That call returns only when the dialog has ended, so gResult
// keeps its old value until then.
std::uint32_t sampleProgram(platform::System& system) {
    gSample->system = &system;
    gResult =
        system.windows().dialogBoxParam(platform::kOwnModule, IDD_SAMPLE, {},
                                        platform::onContext<&Recorder::dialogProc>, gSample, 0);
    return 0;
}

// Registers sampleProgram as "ui-sample" together with the sample's resource table and writes an
// image file carrying the same name. The two strings must match for a start of \Sample.exe to
// reach the program.
class SampleDialogTest : public UiFixture {
protected:
    SampleDialogTest() {
        gSample = &recorder;
        sim.programs().add({"ui-sample", &sampleProgram, false, false, &sample::kSampleResources});
        static_cast<fs::MemoryFileSystem&>(sim.handheld().files())
            .writeFile(u"\\Sample.exe", machines::makeProgramImage("ui-sample"));
    }
    ~SampleDialogTest() override { gSample = nullptr; }

    Recorder recorder;
};

TEST_F(SampleDialogTest, TheScriptsDialogComesUpWithEveryControlAndIsDrivenToItsEnd) {
    // Answers Apply alone. An empty optional makes Recorder::dialogProc return 0, which leaves the
    // message to the dialog's default handling.
    recorder.handler = [&](platform::Hwnd h, std::uint32_t m, platform::WParam w,
                           platform::LParam) -> std::optional<platform::LResult> {
        if (m == platform::kWmCommand && platform::loWord(w) == IDC_APPLY) {
            recorder.system->windows().endDialog(h, IDC_APPLY);
            return 1;
        }
        return std::nullopt;
    };
    ASSERT_NE(talvik::testing::started(sim.handheld().startProcess(u"\\Sample.exe", u"")), nullptr);
    settle();
    const platform::Hwnd dialog = inspect().foreground();
    const auto shown = inspect().state(dialog);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->kind, "dialog");
    EXPECT_EQ(shown->text, u"Barcode Setup");
    EXPECT_TRUE(shown->topmost);
    ASSERT_TRUE(shown->font.has_value());
    EXPECT_EQ(shown->font->face, u"MS Sans Serif");
    EXPECT_EQ(shown->font->weight, 700);
    EXPECT_EQ(shown->font->height, 24);  // 8 points: the cell of the 24-pixel base unit
    // 160 x 200 dialog units of client area, at 12 x 24 pixels per 4 x 8 units.
    EXPECT_EQ(shown->client.right - shown->client.left, 480);
    EXPECT_EQ(shown->client.bottom - shown->client.top, 600);

    struct Expect {
        std::uint32_t id;
        const char* kind;
        const char16_t* text;
    };
    const Expect expected[] = {
        {IDC_APPLY, "button", u"Apply"},
        {IDC_TWO_LINES, "button", u"Power Down Barcode\nand Exit"},
        {IDC_CHECK, "checkbox", u"Beep On"},
        {IDC_MODE_GROUP, "groupbox", u"Mode"},
        {IDC_RADIO_SCAN, "radio", u"Scan"},
        {IDC_RADIO_AIM, "radio", u"Aim"},
        {IDC_RIGHT_TEXT, "static", u"Firmware Version:"},
        {IDC_PICTURE, "bitmap", u""},
        {IDC_ICON, "icon", u""},
        {IDC_STATUS, "edit", u""},
        {IDC_LIST, "combobox", u""},
        {IDC_UPDOWN, "updown", u""},
        {IDC_TABS, "tab", u""},
        {IDC_PROGRESS, "progress", u""},
    };
    for (const Expect& e : expected) {
        const auto s = inspect().state(inspect().findControl(dialog, e.id));
        // Stops the test when a control is not found, since the lines below read through the
        // optional; the id tells which row failed.
        ASSERT_TRUE(s.has_value()) << e.id;
        EXPECT_EQ(s->kind, e.kind) << e.id;
        EXPECT_EQ(s->text, e.text) << e.id;
        EXPECT_TRUE(s->onScreen) << e.id;
        EXPECT_EQ(s->font->face, u"MS Sans Serif") << e.id;
    }
    // 137 is IDB_COLOUR in resource.h.
    EXPECT_EQ(inspect().state(inspect().findControl(dialog, IDC_PICTURE))->control.imageResource,
              137u);
    EXPECT_TRUE(inspect().state(inspect().findControl(dialog, IDC_STATUS))->control.readOnly);

    ASSERT_EQ(act().click(inspect().findControl(dialog, IDC_CHECK)), ActionResult::Done);
    ASSERT_EQ(act().click(inspect().findControl(dialog, IDC_RADIO_AIM)), ActionResult::Done);
    // Gives the program simulated time to take in both clicks before their effect is read. Scan
    // must then be 0, as choosing Aim clears it.
    settle();
    EXPECT_EQ(inspect().check(inspect().findControl(dialog, IDC_CHECK)), 1);
    EXPECT_EQ(inspect().check(inspect().findControl(dialog, IDC_RADIO_AIM)), 1);
    EXPECT_EQ(inspect().check(inspect().findControl(dialog, IDC_RADIO_SCAN)), 0);

    // Comes last because it closes the dialog: the handler passes IDC_APPLY to endDialog,
    // dialogBoxParam returns 1001 into gResult, and the old handle no longer gives a state.
    ASSERT_EQ(act().click(inspect().findControl(dialog, IDC_APPLY)), ActionResult::Done);
    settle();
    EXPECT_EQ(gResult, IDC_APPLY);
    EXPECT_FALSE(inspect().state(dialog).has_value());
}

// As on the platform, a static showing a bitmap or an icon of the template takes its picture's
// size (an icon's is the system's icon size), whatever size its template gives it.
TEST_F(SampleDialogTest, PictureStaticsTakeTheirPicturesSize) {
    recorder.handler = [&](platform::Hwnd h, std::uint32_t m, platform::WParam,
                           platform::LParam) -> std::optional<platform::LResult> {
        // Looks at no control id, so the first command ends the dialog with 0. The test clicks
        // nothing and measures the statics while the dialog is up.
        if (m == platform::kWmCommand) {
            recorder.system->windows().endDialog(h, 0);
            return 1;
        }
        return std::nullopt;
    };
    ASSERT_NE(talvik::testing::started(sim.handheld().startProcess(u"\\Sample.exe", u"")), nullptr);
    settle();
    const platform::Hwnd dialog = inspect().foreground();
    const auto picture = inspect().state(inspect().findControl(dialog, IDC_PICTURE));
    const auto icon = inspect().state(inspect().findControl(dialog, IDC_ICON));
    ASSERT_TRUE(picture.has_value() && icon.has_value());
    EXPECT_EQ(picture->rect.width(), sample::kColourWidth);
    EXPECT_EQ(picture->rect.height(), sample::kColourHeight);
    // key.ico holds images of 16 and 32 pixels, so a side of 64 shows that the image's own size is
    // not used.
    EXPECT_EQ(icon->rect.width(), 64);
    EXPECT_EQ(icon->rect.height(), 64);
}

// Runs in the fixture's probe program, which is registered without a resource table, not in
// \Sample.exe. Both locals start at 0, so the checks also fail if the body never ran.
TEST_F(SampleDialogTest, ADialogIdTheProgramDoesNotHaveFailsWithTheResourceError) {
    std::intptr_t result = 0;
    std::uint32_t error = 0;
    start([&](platform::System& system) {
        result = system.windows().dialogBoxParam(platform::kOwnModule, 4242, {},
                                                 platform::onContext<&Recorder::dialogProc>,
                                                 &recorder, 0);
        // Read straight after the failed call, before another system call can replace the last
        // error.
        error = system.kernel().getLastError();
        return 0u;
    });
    sim.runUntilIdle(kernel::seconds(1));
    EXPECT_EQ(result, -1);
    EXPECT_NE(error, platform::kErrorSuccess);
}

}  // namespace
}  // namespace sim::ui::testing
