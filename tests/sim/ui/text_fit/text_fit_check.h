#pragma once
// The text-fit check: on a machine's screen as it stands, every text a window drew whose ink its
// window (or the screen's edge) cut off or the shell's bars cover, and every drop-down item
// wider than its open list. The controls that are meant to cut their text are left out: a tab
// strip (tabs past its scroll arrows are cut) and a multi-line edit with a scroll bar (lines
// scrolled out of view).
//
// The check has every window on screen painted afresh first, so what it reads is what the
// screen shows now: call it with the simulation settled (see repaintAll).
//
// Each screen visited can be saved as a picture beside the test's output, to look at.
#include <cstdint>
#include <string>
#include <vector>

#include "host/result.h"
#include "sim/machines/machine.h"

namespace sim::ui::testing {

struct CutText {
    std::string screen;   // where the tour stood, e.g. "handheld portrait: General page"
    std::string control;  // the control's class and id
    std::string text;     // UTF-8
    std::int32_t ink = 0;  // ink pixels cut off (0 for a drop-down item: it is measured)
    std::string how = "cut";  // or "under the menu bar", "under the task bar"

    friend bool operator==(const CutText& a, const CutText& b) {
        return a.screen == b.screen && a.control == b.control && a.text == b.text;
    }
};

// Marks every window on the machine's screen as needing paint; run the simulation until idle
// afterwards, and then read cutTexts.
void repaintAll(machines::Machine& machine);
std::vector<CutText> cutTexts(machines::Machine& machine, const std::string& screen);

// Writes the machine's screen to `folder`/`name`.png (a name of letters, digits and dashes made
// from `screen`).
host::Result<void> saveScreen(machines::Machine& machine, const std::string& folder,
                              const std::string& screen);

std::string describe(const CutText& cut);

}  // namespace sim::ui::testing
