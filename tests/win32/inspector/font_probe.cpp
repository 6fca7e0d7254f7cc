/*
 * Gets a window's font by having a hook in the window's thread copy it into shared memory. The
 * constructor registers the request message, loads the hook library and maps a section named with
 * this process's id, which the hook rebuilds from the message's first argument. font() hooks the
 * thread on first use, sends the request and copies the record out.
 */
#include "tests/win32/inspector/font_probe.h"

#include <cwchar>

namespace inspector {

namespace {

constexpr UINT kAnswerTimeoutMs = 2000;

}  // namespace

FontProbe::FontProbe() {
    request_ = RegisterWindowMessageW(kFontRequestMessage);
    library_ = LoadLibraryW(kHookLibrary);
    if (library_ != nullptr) {
        procedure_ = reinterpret_cast<HOOKPROC>(
            reinterpret_cast<void (*)()>(GetProcAddress(library_, kHookProcedure)));
    }
    wchar_t name[64];
    std::swprintf(name, 64, L"%ls%lu", kFontSectionPrefix,
                  static_cast<unsigned long>(GetCurrentProcessId()));
    section_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                  sizeof(FontAnswer), name);
    if (section_ != nullptr) {
        answer_ = static_cast<FontAnswer*>(
            MapViewOfFile(section_, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(FontAnswer)));
    }
}

FontProbe::~FontProbe() {
    // Hooks go before the library is freed, since their procedure lives in it.
    for (const auto& [thread, hook] : hooks_) {
        if (hook != nullptr) {
            UnhookWindowsHookEx(hook);
        }
    }
    if (answer_ != nullptr) {
        UnmapViewOfFile(answer_);
    }
    if (section_ != nullptr) {
        CloseHandle(section_);
    }
    if (library_ != nullptr) {
        FreeLibrary(library_);
    }
}

bool FontProbe::font(HWND window, LOGFONTW* font) {
    if (procedure_ == nullptr || answer_ == nullptr) {
        return false;
    }
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    auto found = hooks_.find(thread);
    if (found == hooks_.end()) {
        found =
            hooks_.emplace(thread, SetWindowsHookExW(WH_CALLWNDPROC, procedure_, library_, thread))
                .first;
    }
    // A failed hook stays in the map as null, so later calls for that thread fail here without a
    // retry.
    if (found->second == nullptr) {
        return false;
    }
    *answer_ = FontAnswer{};
    DWORD_PTR ignored = 0;
    // The record was just zeroed, so answered is 1 only if the hook wrote it, not left from an
    // earlier window.
    if (SendMessageTimeoutW(window, request_, GetCurrentProcessId(), 0, SMTO_ABORTIFHUNG,
                            kAnswerTimeoutMs, &ignored) == 0 ||
        answer_->answered == 0 || answer_->hasFont == 0) {
        return false;
    }
    *font = answer_->font;
    return true;
}

}  // namespace inspector
