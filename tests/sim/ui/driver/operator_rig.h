#pragma once
// The sample dialog of sample.rc as a program runs it, for the operator and snapshot tests:
// Done in its title bar, three list items, three tabs, one control hidden and one disabled.
// A red band across the middle says "Ready". Apply asks "Apply the settings?" (Yes or No); Yes
// writes "Settings Updated." into the status line. Done ends the dialog with kIdOk.
#include <string>

#include "sim/ui/driver/operator.h"
#include "tests/sim/ui/sample/resource.h"
#include "tests/sim/ui/sample/sample_resources.h"
#include "tests/sim/ui/ui_fixture.h"
#include "tests/support/started_process.h"

namespace sim::ui::testing {

class OperatorRig : public UiFixture {
protected:
    OperatorRig() {
        current_ = this;
        sim.programs().add(
            {"ui-operator-sample", &OperatorRig::program, false, false, &sample::kSampleResources});
        static_cast<fs::MemoryFileSystem&>(sim.handheld().files())
            .writeFile(u"\\Sample.exe", machines::makeProgramImage("ui-operator-sample"));
        recorder.handler = [this](platform::Hwnd h, std::uint32_t m, platform::WParam w,
                                  platform::LParam) -> std::optional<platform::LResult> {
            if (m == platform::kWmInitDialog) {
                initialise(h);
                return 1;
            }
            if (m == platform::kWmPaint) {
                paint(h);
                return 1;
            }
            if (m == platform::kWmCommand && platform::loWord(w) == IDC_APPLY) {
                auto& windows = recorder.system->windows();
                if (windows.messageBox(h, u"Apply the settings?", u"Barcode Setup",
                                       platform::kMbYesNo) == platform::kIdYes) {
                    windows.setDlgItemText(h, IDC_STATUS, u"Settings Updated.");
                }
                return 1;
            }
            if (m == platform::kWmCommand && platform::loWord(w) == platform::kIdOk) {
                recorder.system->windows().endDialog(h, platform::kIdOk);
                return 1;
            }
            return std::nullopt;
        };
    }
    ~OperatorRig() override { current_ = nullptr; }

    // Starts the program and lets its dialog come up; returns the dialog.
    platform::Hwnd openSample() {
        EXPECT_NE(talvik::testing::started(sim.handheld().startProcess(u"\\Sample.exe", u"")),
                  nullptr);
        settle();
        return inspect().foreground();
    }

    Recorder recorder;
    std::intptr_t result = 0;
    Operator op{sim.handheld()};

private:
    void initialise(platform::Hwnd dialog) {
        platform::System& s = *recorder.system;
        auto& w = s.windows();
        platform::ShInitDlgInfo info;
        info.hDlg = dialog;
        info.dwFlags = platform::kShidifDoneButton;
        s.shell().shInitDialog(&info);
        for (const char16_t* text : {u"Low", u"Medium", u"High"}) {
            w.sendDlgItemMessage(dialog, IDC_LIST, platform::kCbAddString, 0,
                                 reinterpret_cast<platform::LParam>(text));
        }
        const char16_t* titles[] = {u"User", u"Test", u"General"};
        for (int i = 0; i < 3; ++i) {
            platform::TcItem t;
            t.mask = platform::kTcifText;
            t.pszText = const_cast<char16_t*>(titles[i]);
            w.sendDlgItemMessage(dialog, IDC_TABS, platform::kTcmInsertItem,
                                 static_cast<platform::WParam>(i),
                                 reinterpret_cast<platform::LParam>(&t));
        }
        w.showWindow(w.getDlgItem(dialog, IDC_LEFT_TEXT), platform::kSwHide);
        w.enableWindow(w.getDlgItem(dialog, IDC_TWO_LINES), false);
    }

    // A red band with a word across the middle, drawn over the erased background each time the
    // dialog is painted.
    void paint(platform::Hwnd dialog) {
        platform::System& s = *recorder.system;
        platform::Gdi& gdi = s.gdi();
        platform::PaintStruct ps;
        const platform::Hdc dc = s.windows().beginPaint(dialog, &ps);
        const platform::Hbrush red = gdi.createSolidBrush(platform::rgb(255, 0, 0));
        gdi.fillRect(dc, {0, 300, 480, 330}, red);
        platform::Rect line{0, 300, 480, 330};
        gdi.setBkMode(dc, platform::kTransparent);
        gdi.drawText(dc, u"Ready", -1, &line, 0);
        gdi.deleteObject(red);
        s.windows().endPaint(dialog, &ps);
    }

    static std::uint32_t program(platform::System& system) {
        OperatorRig& self = *current_;
        self.recorder.system = &system;
        self.result = system.windows().dialogBoxParam(platform::kOwnModule, IDD_SAMPLE, {},
                                                      platform::onContext<&Recorder::dialogProc>,
                                                      &self.recorder, 0);
        return 0;
    }
    static inline OperatorRig* current_ = nullptr;
};

}  // namespace sim::ui::testing
