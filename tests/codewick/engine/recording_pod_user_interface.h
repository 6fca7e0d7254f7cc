#pragma once
// A PodUserInterface that only remembers what it was asked, in order, with the virtual time:
// the message boxes answer themselves at once.
#include <string>
#include <vector>

#include "codewick/engine/pod_user_interface.h"
#include "sim/kernel/scheduler.h"

namespace codewick::engine::testing {

class RecordingPodUserInterface final : public PodUserInterface {
public:
    explicit RecordingPodUserInterface(const sim::kernel::Scheduler& scheduler)
        : scheduler_(scheduler) {}

    void showMessage(const char16_t* text) override { add(u"message: " + std::u16string(text)); }
    void hidePowerOnBox() override { add(u"hide power-on box"); }
    void stopRunning() override { add(u"stop running"); }
    void closeWedgeWindow() override { add(u"close wedge window"); }

    std::vector<std::u16string> events;
    std::vector<sim::kernel::Micros> times;

private:
    void add(std::u16string event) {
        events.push_back(std::move(event));
        times.push_back(scheduler_.now());
    }

    const sim::kernel::Scheduler& scheduler_;
};

}  // namespace codewick::engine::testing
