#pragma once
// What a table-driven page does beyond its bound controls: the controls its tables cannot
// describe, set up after the bound ones and given every command they do not take.
#include "platform/windows.h"

namespace codewick::setup {

class PageExceptions {
public:
    virtual ~PageExceptions() = default;
    // The page is being initialised; its bound controls are already filled and set.
    virtual void initialise(platform::Hwnd page) = 0;
    // A command from control `id`; false when it is not one of these controls.
    virtual bool command(platform::Hwnd page, int id) = 0;
};

}  // namespace codewick::setup
