#pragma once
// The start-up's message boxes as the platform shows them: no owner, an empty caption, an OK
// button, brought to the foreground.
#include "codewick/shell/message_boxes.h"
#include "platform/windows.h"

namespace codewick::shell {

class PlatformMessageBoxes final : public MessageBoxes {
public:
    explicit PlatformMessageBoxes(platform::Windows& windows) : windows_(windows) {}

    void showMessage(const char16_t* text) override {
        windows_.messageBox(platform::kNullHwnd, text, u"",
                            platform::kMbOk | platform::kMbSetForeground);
    }

private:
    platform::Windows& windows_;
};

}  // namespace codewick::shell
