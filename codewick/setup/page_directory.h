#pragma once
// How a sheet finds the procedure of each page kind, and the context it is given: the setup
// screens own the page objects and answer for them.
#include "codewick/setup/sheet_layout.h"
#include "platform/context_procedure.h"
#include "platform/windows.h"

namespace codewick::setup {

using PageHandler = platform::WithContext<platform::DialogProc>;

class PageDirectory {
public:
    virtual ~PageDirectory() = default;
    virtual PageHandler pageHandler(PageKind kind) = 0;
};

}  // namespace codewick::setup
