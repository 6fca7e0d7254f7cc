/*
 * Joins the parts of one machine's user interface and carries out the operations that span several
 * of them. Drawing code comes in through the paint host calls, which turn a window or font handle
 * into something to draw with and note the text drawn. The end of a process or thread is passed to
 * the tables that hold its belongings, and a rotation goes from the display to the shell, the
 * router and then the painting. Window handles are looked up anew in each call, so a stale one
 * gives an empty result.
 */
#include "sim/ui/window_station.h"

namespace sim::ui {

// Members are built in the order the header declares them, so a component handed the station here
// may use only members declared before it while it is being constructed.
WindowStation::WindowStation(kernel::Scheduler& scheduler, std::string machineName,
                             const DisplayProfile& profile)
    : scheduler_(scheduler),
      machineName_(std::move(machineName)),
      display_(profile),
      fontMapper_(gdi::fontCatalogue(profile.fonts)),
      classes_(profile.dialogClassName),
      windows_(*this),
      router_(*this),
      placement_(*this),
      painting_(*this),
      defaults_(*this),
      dialogs_(*this),
      messageBoxes_(*this),
      beeps_(scheduler),
      shell_(*this),
      composer_(*this) {}

// The drawing objects are not owned and must outlive the station; the host is cleared so that they
// do not call into a destroyed one.
WindowStation::~WindowStation() {
    if (gdi_ != nullptr) {
        gdi_->setPaintHost(nullptr);
    }
}

void WindowStation::attachGdi(gdi::GdiObjects& objects) {
    gdi_ = &objects;
    objects.setPaintHost(this);
}

gdi::Surface* WindowStation::surfaceOf(platform::Hwnd window) {
    Window* w = windows_.find(window);
    if (w == nullptr || w->isChild()) {
        return nullptr;
    }
    return painting_.target(*w).canvas != nullptr ? &w->surface : nullptr;
}

gdi::RealFontPtr WindowStation::realFont(platform::Hfont font) {
    const platform::LogFont* described = fonts_.find(font);
    return described != nullptr ? fontMapper_.realise(*described) : fontMapper_.systemFont();
}

std::optional<gdi::DrawTarget> WindowStation::clientTarget(platform::Hwnd window) {
    Window* w = windows_.find(window);
    if (w == nullptr) {
        return std::nullopt;
    }
    return painting_.target(*w);
}

void WindowStation::textDrawn(platform::Hwnd window, const gdi::TextRecord& text) {
    Window* w = windows_.find(window);
    if (w == nullptr) {
        return;
    }
    // Text drawn again in the same box replaces what was there, as repainting does.
    std::erase_if(w->texts, [&](const gdi::TextRecord& t) {
        return t.left == text.left && t.top == text.top && t.right == text.right &&
               t.bottom == text.bottom;
    });
    // A program that draws text in ever new places without ever painting the window whole
    // keeps only the latest.
    constexpr std::size_t kTextsKept = 256;
    // The front is the oldest record, and text drawn again has just moved to the back, so with 256
    // kept the one drawn longest ago makes room.
    if (w->texts.size() >= kTextsKept) {
        w->texts.erase(w->texts.begin());
    }
    w->texts.push_back(text);
}

kernel::SimThread& WindowStation::caller() {
    kernel::SimThread* self = kernel::Scheduler::current();
    return self != nullptr ? *self : scheduler_.driverThread();
}

void WindowStation::processEnded(std::uint32_t processId) {
    // Windows go before the classes because they point to their class entries.
    windows_.removeProcessWindows(processId);
    windows_.removeProcessQueues(processId);
    classes_.removeProcess(processId);
    fonts_.removeProcess(processId);
}

void WindowStation::threadEnded(std::uint32_t threadId) {
    windows_.removeThreadWindows(threadId);
    windows_.removeThreadQueue(threadId);
}

void WindowStation::setScreenOn(bool on) {
    if (screenOn_ != on) {
        screenOn_ = on;
        painting_.changed();
    }
}

bool WindowStation::rotate(std::uint32_t orientation) {
    // Both values are read before the turn, which replaces them; the shell needs the old work
    // area.
    const std::uint32_t before = display_.orientation();
    const platform::Rect workBefore = display_.workArea();
    if (!display_.setOrientation(orientation)) {
        return false;
    }
    if (orientation == before) {
        return true;  // nothing turned, nobody is told
    }
    shell_.screenChanged(workBefore);
    router_.broadcast(platform::kWmSettingChange, platform::kSettingChangeReset, 0);
    // The display draws everything anew in its new shape.
    for (platform::Hwnd h : std::vector<platform::Hwnd>(windows_.zOrder())) {
        if (Window* w = windows_.find(h)) {
            painting_.invalidate(*w, nullptr, true, true);
        }
    }
    painting_.changed();
    return true;
}

}  // namespace sim::ui
