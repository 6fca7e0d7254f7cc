#pragma once
// The feedback pictures as windows: a modeless pop-up without owner from template 132 or 133,
// made topmost and centred at 211 x 83 pixels when it initialises, shown and painted at once.
// The scan routine that shows one waits while it is up and destroys it on the same thread.
#include <cstdint>

#include "codewick/scanning/scan_feedback.h"
#include "platform/windows.h"

namespace codewick::shell {

inline constexpr int kPictureWidth = 211;
inline constexpr int kPictureHeight = 83;

class PictureWindows final : public scanning::ScanFeedback {
public:
    explicit PictureWindows(platform::Windows& windows) : windows_(windows) {}

    void messageBeep(std::uint32_t type) override { windows_.messageBeep(type); }
    void showPicture(std::uint16_t dialogTemplate) override;
    void destroyPicture() override;

private:
    std::intptr_t PictureProc(platform::Hwnd picture, std::uint32_t message,
                              platform::WParam wParam, platform::LParam lParam);

    platform::Windows& windows_;
    platform::Hwnd picture_;
};

}  // namespace codewick::shell
