#pragma once
// One entry of a setup sheet's page table: the page's dialog window, the template it is made
// from, its tab's text and the procedure (with the context it is given) that handles it.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/windows.h"

namespace codewick::setup {

// Characters of a tab's text, terminator included.
inline constexpr std::size_t kPageTitleCapacity = 48;

struct SheetPage {
    platform::Hwnd window;
    std::uint16_t dialogId = 0;
    std::array<char16_t, kPageTitleCapacity> title{};
    platform::DialogProc procedure = nullptr;
    void* context = nullptr;
};

}  // namespace codewick::setup
