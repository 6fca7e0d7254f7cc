/*
 * Builds the pages of the code options sheet and finds the one for a page kind. Each page joins
 * the shared record and change handling with its own binding table, and two pages also get a rules
 * object owned here.
 */
#include "codewick/setup/code_option_pages.h"

#include <cstddef>

#include "codewick/setup/code_option_tables.h"

namespace codewick::setup {

namespace {

// For a kind before Code39 the unsigned subtraction would wrap to a huge index, so handler checks
// the range first.
constexpr std::size_t indexOf(PageKind kind) {
    return static_cast<std::size_t>(kind) - static_cast<std::size_t>(PageKind::Code39);
}

// Ties the last kind to the last of the eight places, 0 to 7. The initialisers below must follow
// the order of the kinds.
static_assert(indexOf(PageKind::Matrix25) == 7, "the code options kinds are in tab order");

}  // namespace

// Two pages hold pointers to the rules members, which must therefore be declared before pages_ and
// stay at their address. The nullopt means that a page has no refresh slot.
CodeOptionPages::CodeOptionPages(platform::System& system, const CodeOptionPagesParts& parts)
    : bound_{parts.record, parts.changes, parts.refresh},
      redundancyList_(system, parts.record, parts.applier, parts.statusLine),
      interleavedCheckDigits_(system, parts.record, parts.changes),
      pages_{{
          {system, bound_, std::nullopt, codeOptionBindings(PageKind::Code39)},
          {system, bound_, std::nullopt, codeOptionBindings(PageKind::Code128)},
          {system, bound_, std::nullopt, codeOptionBindings(PageKind::UpcEan1)},
          {system, bound_, std::nullopt, codeOptionBindings(PageKind::UpcEan2), &redundancyList_},
          {system, bound_, std::nullopt, codeOptionBindings(PageKind::Interleaved),
           &interleavedCheckDigits_},
          {system, bound_, std::nullopt, codeOptionBindings(PageKind::Msi)},
          {system, bound_, std::nullopt, codeOptionBindings(PageKind::Codabar)},
          {system, bound_, std::nullopt, codeOptionBindings(PageKind::Matrix25)},
      }} {}

PageHandler CodeOptionPages::handler(PageKind kind) {
    if (kind < PageKind::Code39 || kind > PageKind::Matrix25) {
        return {};
    }
    return pages_[indexOf(kind)].handler();
}

}  // namespace codewick::setup
