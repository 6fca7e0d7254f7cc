#pragma once
// A person changing settings anywhere on the two setup sheets: a control drawn from the table of
// every setting control, the sheet and tab it is on brought to the front, the control worked as
// a finger would (a tap, an item of the list, one arrow of the up-down control).
#include "tests/chaos/chaos_world.h"
#include "tests/chaos/page_controls.h"

namespace chaos {

// A page drawn evenly (the six setting pages of the setup sheet and the code options sheet),
// then one of its controls.
const PageControl& drawPageControl(ChaosDice& dice);

// Brings the control's sheet and tab to the front, opening the code options sheet through
// "Options" or closing it with Done as needed; runs until everything waits. False when the
// control is not on screen then (a character list the layout hides).
bool showPageControl(ChaosWorld& world, const PageControl& control);

// One action on the control, drawn from the dice; does not run the simulation.
void workPageControl(ChaosWorld& world, const PageControl& control);

// True while the code options sheet is open (it covers the setup sheet).
bool codeOptionsOpen(ChaosWorld& world);

// The layout list of the data format page, worked instead of a hidden character list.
const PageControl& layoutControl();

}  // namespace chaos
