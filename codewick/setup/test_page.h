#pragma once
// The Test page: one scan on demand, its data and code type shown on the page instead of typed.
// While the page is on screen it is the scan redirection's target, so a press of the scan
// button (sent over from the scan thread as the Scan button's command) scans here too.
//
// The test scan runs on the user-interface thread and only tries the engine lock: a busy
// engine is reported on the status line and nothing is sent. Its buffers live as long as the
// program.
#include <array>
#include <cstdint>

#include "codewick/engine/engine_commands.h"
#include "codewick/engine/engine_link.h"
#include "codewick/engine/engine_lock.h"
#include "codewick/engine/packet.h"
#include "codewick/scanning/code_type_display.h"
#include "codewick/scanning/decode_reader.h"
#include "codewick/scanning/decoded_result.h"
#include "codewick/scanning/scan_redirect.h"
#include "codewick/settings/settings_feedback.h"
#include "codewick/settings/settings_record.h"
#include "codewick/setup/status_line.h"
#include "platform/system.h"

namespace codewick::setup {

struct TestPageParts {
    engine::EngineCommands& commands;
    engine::EngineLock& engineLock;
    scanning::DecodeReader& reader;
    scanning::CodeTypeDisplay& codeTypes;
    scanning::ScanRedirect& redirect;
    const settings::SettingsRecord& record;
    settings::SettingsFeedback& feedback;
    const StatusLine& statusLine;
};

class TestPage {
public:
    TestPage(platform::System& system, const TestPageParts& parts)
        : system_(system), parts_(parts) {}
    TestPage(const TestPage&) = delete;
    TestPage& operator=(const TestPage&) = delete;

    std::intptr_t TestPageProc(platform::Hwnd page, std::uint32_t message, platform::WParam wParam,
                               platform::LParam lParam);

private:
    void testScan(platform::Hwnd page);
    void showData(platform::Hwnd page);
    void showFailure(platform::Hwnd page);

    platform::System& system_;
    TestPageParts parts_;
    scanning::DecodedResult result_;
    engine::ReceiveBuffer dropped_{};
    // The data as wide characters, one for each byte, and the terminator.
    std::array<char16_t, scanning::kDecodeAreaSize> text_{};
};

}  // namespace codewick::setup
