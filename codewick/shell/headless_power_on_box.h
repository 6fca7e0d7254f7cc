#pragma once
// The power-on box of a Codewick without windows: it keeps the state a person would see (the
// status text, the bar's range and position, hidden or closed) and nothing else.
#include "codewick/shell/power_on_box.h"

namespace codewick::shell {

class HeadlessPowerOnBox final : public PowerOnBox {
public:
    void setStatusText(const char16_t* text) override { statusText = text; }
    void setProgressRange(int low, int high) override {
        rangeLow = low;
        rangeHigh = high;
    }
    void setProgressStep(int newStep) override { step = newStep; }
    void setProgressPosition(int newPosition) override { position = newPosition; }
    void stepIt() override { position += step; }
    void bringBoxToForeground() override { ++foregrounds; }
    void hide() override { hidden = true; }
    void close() override { closed = true; }

    const char16_t* statusText = u"";
    int rangeLow = 0;
    int rangeHigh = 100;
    int step = 10;
    int position = 0;
    int foregrounds = 0;
    bool hidden = false;
    bool closed = false;
};

}  // namespace codewick::shell
