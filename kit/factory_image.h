#pragma once
// What the kit's machines carry when they leave the factory, on top of their operating system
// (sim/machines/system_image.h): the handheld's programs and settings files and its barcode pod,
// the PC's installation of TalvikDesktop.
#include <memory>

#include "sim/machines/machine.h"
#include "sim/machines/process.h"

namespace kit {

// The handheld: Codewick's folder, the images of Pressling and Codewick, Codewick's factory
// settings as defaults.cfg and the first LastUser.cfg, Codewick in the start menu, and a
// shielded barcode pod fitted.
void installHandheldFactoryImage(sim::machines::Machine& handheld);
// Powers the handheld on (when it is off) and boots it: starts Codewick from its image, as the
// device does. Fails as Machine::startProcess does when the image is missing or foreign.
sim::kernel::Win32Result<std::shared_ptr<sim::machines::Process>> bootHandheld(
    sim::machines::Machine& handheld);
// Cuts the handheld's power, as the power button held does (Machine::powerOff: every program
// ends without hearing of it), and boots it afresh.
sim::kernel::Win32Result<std::shared_ptr<sim::machines::Process>> rebootHandheld(
    sim::machines::Machine& handheld);
// The PC: TalvikDesktop installed in its program folder.
void installPcImage(sim::machines::Machine& pc);

}  // namespace kit
