#include "codewick/setup/code_option_pages.h"

#include <cstddef>

#include "codewick/setup/code_option_tables.h"

namespace codewick::setup {

namespace {

constexpr std::size_t indexOf(PageKind kind) {
    return static_cast<std::size_t>(kind) - static_cast<std::size_t>(PageKind::Code39);
}

static_assert(indexOf(PageKind::Matrix25) == 7, "the code options kinds are in tab order");

}  // namespace

CodeOptionPages::CodeOptionPages(platform::System& system, const CodeOptionPagesParts& parts)
    : redundancyList_(system, parts.record, parts.applier, parts.statusLine),
      interleavedCheckDigits_(system, parts.record, parts.changes),
      pages_{{
          {system, parts.changes, parts.record, codeOptionBindings(PageKind::Code39)},
          {system, parts.changes, parts.record, codeOptionBindings(PageKind::Code128)},
          {system, parts.changes, parts.record, codeOptionBindings(PageKind::UpcEan1)},
          {system, parts.changes, parts.record, codeOptionBindings(PageKind::UpcEan2),
           &redundancyList_},
          {system, parts.changes, parts.record, codeOptionBindings(PageKind::Interleaved),
           &interleavedCheckDigits_},
          {system, parts.changes, parts.record, codeOptionBindings(PageKind::Msi)},
          {system, parts.changes, parts.record, codeOptionBindings(PageKind::Codabar)},
          {system, parts.changes, parts.record, codeOptionBindings(PageKind::Matrix25)},
      }} {}

PageHandler CodeOptionPages::handler(PageKind kind) {
    if (kind < PageKind::Code39 || kind > PageKind::Matrix25) {
        return {};
    }
    return {&CodeOptionPage::CodeOptionPageProc, &pages_[indexOf(kind)]};
}

}  // namespace codewick::setup
