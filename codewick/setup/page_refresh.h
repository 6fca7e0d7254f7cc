#pragma once
// The refresh routines of the pages that show settings (User, General, Data Format, 1D,
// Composite/Postal and 2D Code Types), which set every control from the settings record again
// after a profile load. A page registers its routine when it is initialised; an empty entry
// (a page without one) is passed over.
#include <array>
#include <cstddef>

#include "platform/context_procedure.h"

namespace codewick::setup {

enum class RefreshedPage : std::size_t {
    User,
    General,
    DataFormat,
    CodeTypes1D,
    CompositePostal,
    CodeTypes2D,
};
inline constexpr std::size_t kRefreshedPageCount = 6;

class PageRefresh {
public:
    using Routine = platform::WithContext<void (*)(void* context)>;

    // platform::bind<&Page::refresh>(page) makes the routine.
    void set(RefreshedPage page, Routine routine) {
        entries_[static_cast<std::size_t>(page)] = routine;
    }
    // Every registered routine, in the order of the pages above.
    void refreshAll() const {
        for (const Routine& entry : entries_) {
            if (entry.procedure != nullptr) {
                entry.procedure(entry.context);
            }
        }
    }

private:
    std::array<Routine, kRefreshedPageCount> entries_{};
};

}  // namespace codewick::setup
