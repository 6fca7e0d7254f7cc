#pragma once
// The controls of a bound page that its bindings do not cover: the page's own rules for them.
// A BoundPage asks them after its bindings when it fills its lists and shows the record, and
// before its bindings when a command comes, so a rule may also take over a control the bindings
// show.
#include "platform/windows.h"

namespace codewick::setup {

class PageRules {
public:
    virtual ~PageRules() = default;
    // Adds the items of the page's own lists; once, when the page is made.
    virtual void addItems(platform::Hwnd /*page*/) {}
    // Sets the page's own controls from the settings record.
    virtual void show(platform::Hwnd page) = 0;
    // A command from one of the page's own controls; false for any other control.
    virtual bool command(platform::Hwnd page, int id) = 0;
};

}  // namespace codewick::setup
