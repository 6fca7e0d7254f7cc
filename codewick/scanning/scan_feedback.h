#pragma once
// What a scan shows and sounds: the platform's message beeps and the two feedback pictures.
// Codewick's windows implement it; until they exist, RecordedScanFeedback keeps what was asked.
//
// A picture is a modeless pop-up without an owner, topmost and centred on the screen. The scan
// routine shows it, waits while it is up and destroys it; each call returns at once.
#include <cstdint>

namespace codewick::scanning {

// Dialog templates of the two pictures.
inline constexpr std::uint16_t kGoodReadPicture = 132;
inline constexpr std::uint16_t kNoReadPicture = 133;

class ScanFeedback {
public:
    virtual ~ScanFeedback() = default;
    // kMbIconAsterisk for a good read, kMbIconExclamation for a no-read.
    virtual void messageBeep(std::uint32_t type) = 0;
    // Creates the picture window from its template, shows it and paints it at once.
    virtual void showPicture(std::uint16_t dialogTemplate) = 0;
    // Destroys the picture window shown last.
    virtual void destroyPicture() = 0;
};

}  // namespace codewick::scanning
