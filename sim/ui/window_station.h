#pragma once
// The window station of one machine: its screen, fonts, window classes and windows, the
// message machinery, dialogs, message boxes, beeps and the handheld's shell, each a component
// with one job, reaching the others through the station.
//
// Everything here is touched only by whoever runs in the simulation (a simulated thread, or the
// driver between runs), on its host thread, like the rest of the simulation.
#include <memory>
#include <string>

#include "sim/kernel/scheduler.h"
#include "sim/ui/beep_log.h"
#include "sim/ui/default_procedure.h"
#include "sim/ui/dialog_manager.h"
#include "sim/ui/display.h"
#include "sim/ui/font_table.h"
#include "sim/ui/gdi/font_mapper.h"
#include "sim/ui/gdi/gdi_objects.h"
#include "sim/ui/gdi/paint_host.h"
#include "sim/ui/message_boxes.h"
#include "sim/ui/message_router.h"
#include "sim/ui/screen_composer.h"
#include "sim/ui/shell_state.h"
#include "sim/ui/window_class_table.h"
#include "sim/ui/window_manager.h"
#include "sim/ui/window_painting.h"
#include "sim/ui/window_placement.h"

namespace sim::ui {

class WindowStation final : public gdi::PaintHost {
public:
    WindowStation(kernel::Scheduler& scheduler, std::string machineName,
                  const DisplayProfile& profile);
    ~WindowStation() override;
    WindowStation(const WindowStation&) = delete;
    WindowStation& operator=(const WindowStation&) = delete;

    kernel::Scheduler& scheduler() { return scheduler_; }
    const std::string& machineName() const { return machineName_; }
    Display& display() { return display_; }
    FontTable& fonts() { return fonts_; }
    const gdi::FontMapper& fontMapper() const { return fontMapper_; }
    WindowClassTable& classes() { return classes_; }
    WindowManager& windows() { return windows_; }
    MessageRouter& router() { return router_; }
    WindowPlacement& placement() { return placement_; }
    WindowPainting& painting() { return painting_; }
    // The machine's screen as its display shows it.
    ScreenComposer& composer() { return composer_; }
    DefaultProcedure& defaults() { return defaults_; }
    DialogManager& dialogs() { return dialogs_; }
    MessageBoxes& messageBoxes() { return messageBoxes_; }
    BeepLog& beeps() { return beeps_; }
    ShellState& shell() { return shell_; }

    // The machine's drawing objects: window contexts and the surfaces they draw on.
    void attachGdi(gdi::GdiObjects& objects);
    gdi::GdiObjects* gdi() { return gdi_; }
    // The pixels of a live top-level window's client area, brought to its size; null for any
    // other handle (a child draws into its top-level window's pixels).
    gdi::Surface* surfaceOf(platform::Hwnd window);
    // The font a handle stands for (the system font for the null handle or a deleted one).
    gdi::RealFontPtr realFont(platform::Hfont font) override;

    // What GDI asks of the windows.
    std::optional<gdi::DrawTarget> clientTarget(platform::Hwnd window) override;
    void textDrawn(platform::Hwnd window, const gdi::TextRecord& text) override;

    // The simulated thread calling, or the driver's stand-in.
    kernel::SimThread& caller();

    // A program ended: its windows go without messages (its threads are gone), its classes,
    // queues and fonts with them.
    void processEnded(std::uint32_t processId);
    // A thread ended: its windows go without messages, and its message queue with them, as
    // on the platform; a program's worker threads leave nothing behind.
    void threadEnded(std::uint32_t threadId);

    // The combo box whose list a person has open (null when none): it shows over everything
    // and takes the next tap.
    platform::Hwnd openList() const { return openList_; }
    void setOpenList(platform::Hwnd combo) { openList_ = combo; }

    // The display's power: dark while the machine is off (it shows nothing and takes no tap).
    bool screenOn() const { return screenOn_; }
    void setScreenOn(bool on);

    // Turns the screen and tells every top-level window (kWmSettingChange, kSettingChangeReset),
    // as the display driver does after a rotation. False when the display cannot take it.
    bool rotate(std::uint32_t orientation);

private:
    kernel::Scheduler& scheduler_;
    std::string machineName_;
    Display display_;
    FontTable fonts_;
    gdi::FontMapper fontMapper_;
    WindowClassTable classes_;
    WindowManager windows_;
    MessageRouter router_;
    WindowPlacement placement_;
    WindowPainting painting_;
    DefaultProcedure defaults_;
    DialogManager dialogs_;
    MessageBoxes messageBoxes_;
    BeepLog beeps_;
    ShellState shell_;
    ScreenComposer composer_;
    gdi::GdiObjects* gdi_ = nullptr;
    platform::Hwnd openList_;
    bool screenOn_ = true;
};

}  // namespace sim::ui
