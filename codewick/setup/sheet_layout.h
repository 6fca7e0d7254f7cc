#pragma once
// What tells the two setup sheets apart: their templates, control ids and page tables, as
// data. One procedure serves both sheets; it reads its differences from here.
#include <array>
#include <cstddef>
#include <cstdint>

namespace codewick::setup {

inline constexpr std::size_t kSheetPageCount = 8;

// Which procedure a page gets; the setup screens map each kind to its page object.
enum class PageKind : std::uint8_t {
    User,
    Test,
    General,
    DataFormat,
    CodeTypes1D,
    CompositePostal,
    CodeTypes2D,
    Profiles,
    Code39,
    Code128,
    UpcEan1,
    UpcEan2,
    Interleaved,
    Msi,
    Codabar,
    Matrix25,
};

struct PageEntry {
    std::uint16_t dialogId;
    const char16_t* title;
    PageKind kind;
};

struct SheetLayout {
    std::uint16_t templateId;
    int tabControlId;
    int statusLineId;
    // The setup sheet owns the status line for good; the code options sheet borrows it and
    // gives it back, and only the setup sheet ends the Test page's scan redirection.
    bool isCodeOptions;
    std::array<PageEntry, kSheetPageCount> pages;
};

const SheetLayout& setupSheetLayout();
const SheetLayout& codeOptionsSheetLayout();

}  // namespace codewick::setup
