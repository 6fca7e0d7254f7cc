#pragma once
// The scan thread's way into the Test page: the page is sent its Scan button's command and the
// call returns when the test scan has run on the user-interface thread. A page that is gone
// meanwhile makes the send fail, harmlessly.
#include "codewick/scanning/test_page_command.h"
#include "platform/windows.h"

namespace codewick::setup {

class TestPageScanCommand final : public scanning::TestPageCommand {
public:
    explicit TestPageScanCommand(platform::Windows& windows) : windows_(windows) {}
    void sendScanCommand(platform::Hwnd testPage) override {
        windows_.sendMessage(testPage, platform::kWmCommand,
                             platform::makeWParam(scanning::kTestScanButton, platform::kBnClicked),
                             0);
    }

private:
    platform::Windows& windows_;
};

}  // namespace codewick::setup
