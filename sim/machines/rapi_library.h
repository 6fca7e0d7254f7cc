#pragma once
// The remote API library "RAPI.dll" as the simulated PC provides it. Programs bind it when they
// are loaded and reach it through System::rapi(); the image only marks that the PC has it, so a
// PC without it refuses to start them, as the platform does.
#include "sim/machines/library_image.h"

namespace sim::machines {

const LibraryImage& rapiLibraryImage();

}  // namespace sim::machines
