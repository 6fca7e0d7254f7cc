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

WindowStation::~WindowStation() = default;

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
    if (!display_.setOrientation(orientation)) {
        return false;
    }
    shell_.screenChanged();
    router_.broadcast(platform::kWmSettingChange, platform::kSettingChangeReset, 0);
    return true;
}

}  // namespace sim::ui
