#include "sim/ui/window_station.h"

namespace sim::ui {

WindowStation::WindowStation(kernel::Scheduler& scheduler, std::string machineName,
                             const DisplayProfile& profile)
    : scheduler_(scheduler),
      machineName_(std::move(machineName)),
      display_(profile),
      classes_(profile.dialogClassName),
      windows_(*this),
      router_(*this),
      placement_(*this),
      defaults_(*this),
      dialogs_(*this),
      messageBoxes_(*this),
      beeps_(scheduler),
      shell_(*this) {}

WindowStation::~WindowStation() {
    if (gdi_ != nullptr) {
        gdi_->setSurfaceSource(nullptr);
    }
}

void WindowStation::attachGdi(gdi::GdiObjects& objects) {
    gdi_ = &objects;
    objects.setSurfaceSource(this);
}

gdi::Surface* WindowStation::surfaceOf(platform::Hwnd window) {
    Window* w = windows_.find(window);
    if (w == nullptr) {
        return nullptr;
    }
    const platform::Rect client = windows_.clientRect(*w);
    if (w->surface.width() != client.right || w->surface.height() != client.bottom) {
        w->surface.resize(client.right, client.bottom);
    }
    return &w->surface;
}

kernel::SimThread& WindowStation::caller() {
    kernel::SimThread* self = kernel::Scheduler::current();
    return self != nullptr ? *self : scheduler_.driverThread();
}

void WindowStation::processEnded(std::uint32_t processId) {
    windows_.removeProcessWindows(processId);
    windows_.removeProcessQueues(processId);
    classes_.removeProcess(processId);
}

bool WindowStation::rotate(std::uint32_t orientation) {
    const std::uint32_t before = display_.orientation();
    if (!display_.setOrientation(orientation)) {
        return false;
    }
    if (orientation == before) {
        return true;  // nothing turned, nobody is told
    }
    shell_.screenChanged();
    router_.broadcast(platform::kWmSettingChange, platform::kSettingChangeReset, 0);
    return true;
}

}  // namespace sim::ui
