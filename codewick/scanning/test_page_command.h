#pragma once
// How the scan thread hands a press of the scan button to the Test page while the page is on
// screen: the page is sent, synchronously, the command of its Scan button (control 1303).
// Codewick's windows implement it.
#include "platform/windows.h"

namespace codewick::scanning {

inline constexpr int kTestScanButton = 1303;

class TestPageCommand {
public:
    virtual ~TestPageCommand() = default;
    // Returns when the page has run its test scan.
    virtual void sendScanCommand(platform::Hwnd testPage) = 0;
};

}  // namespace codewick::scanning
