#pragma once
// Scan feedback for a Codewick without its windows: the beeps sound through the platform, and
// each beep and picture is kept, with the tick it came at, in a fixed ring of the latest ones
// (nothing is allocated), so a debugger or a test can see what the user would have seen.
#include <array>
#include <cstddef>
#include <cstdint>

#include "codewick/scanning/scan_feedback.h"
#include "platform/kernel.h"
#include "platform/windows.h"

namespace codewick::scanning {

struct FeedbackEvent {
    enum class Kind : std::uint8_t { Beep, ShowPicture, DestroyPicture };
    Kind kind;
    // The beep type, or the picture's template (0 for a destroy).
    std::uint32_t value;
    std::uint32_t tick;
};

class RecordedScanFeedback final : public ScanFeedback {
public:
    static constexpr std::size_t kCapacity = 32;

    RecordedScanFeedback(platform::Kernel& kernel, platform::Windows& windows)
        : kernel_(kernel), windows_(windows) {}

    void messageBeep(std::uint32_t type) override {
        add(FeedbackEvent::Kind::Beep, type);
        windows_.messageBeep(type);
    }
    void showPicture(std::uint16_t dialogTemplate) override {
        add(FeedbackEvent::Kind::ShowPicture, dialogTemplate);
    }
    void destroyPicture() override { add(FeedbackEvent::Kind::DestroyPicture, 0); }

    // Events kept, at most kCapacity; `at(0)` is the oldest of them.
    std::size_t size() const { return count_ < kCapacity ? count_ : kCapacity; }
    const FeedbackEvent& at(std::size_t i) const {
        const std::size_t first = count_ < kCapacity ? 0 : count_ % kCapacity;
        return events_[(first + i) % kCapacity];
    }

private:
    void add(FeedbackEvent::Kind kind, std::uint32_t value) {
        events_[count_ % kCapacity] = {kind, value, kernel_.tickCount()};
        ++count_;
    }

    platform::Kernel& kernel_;
    platform::Windows& windows_;
    std::array<FeedbackEvent, kCapacity> events_{};
    std::size_t count_ = 0;
};

}  // namespace codewick::scanning
