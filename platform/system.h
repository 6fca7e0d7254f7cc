#pragma once
// The operating system as one running program sees it. Every program is entered with one
// System and reaches every service through it; nothing else of the host is within reach.
//
// Each service is one accessor returning the interface of its own header, and every backend
// implements them all (sim/machines does for the simulated machines). A service a machine lacks
// (the handheld's shell on the PC, the cradle link where none is connected) is still there: its
// calls fail as the platform's do.
#include <cstdint>

#include "platform/debug.h"
#include "platform/device_io.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/keyboard.h"
#include "platform/libraries.h"
#include "platform/physical_memory.h"
#include "platform/qxapi.h"
#include "platform/rapi.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/serial.h"
#include "platform/shell.h"
#include "platform/storage.h"
#include "platform/windows.h"

namespace platform {

class System {
public:
    virtual ~System() = default;

    virtual Kernel& kernel() = 0;
    virtual Registry& registry() = 0;
    virtual Files& files() = 0;
    virtual Debug& debug() = 0;
    virtual Libraries& libraries() = 0;
    // Resources of the program's own module and of loaded resource modules.
    virtual Resources& resources() = 0;
    // Drawing contexts, bitmaps, copies, brushes and text colours.
    virtual Gdi& gdi() = 0;
    // Windows, messages, dialogs, message boxes, the screen and fonts.
    virtual Windows& windows() = 0;
    // The handheld's shell (menu bars, full-screen dialogs and windows); fails on the PC.
    virtual Shell& shell() = 0;
    virtual Serial& serial() = 0;
    // The storage manager: stores and the free space of folders.
    virtual Storage& storage() = 0;
    // Kernel I/O controls, and I/O controls on open stream devices.
    virtual DeviceIo& deviceIo() = 0;
    // Key events injected into the machine's keyboard input.
    virtual Keyboard& keyboard() = 0;
    // Device registers mapped from their physical addresses.
    virtual PhysicalMemory& physicalMemory() = 0;
    // The cradle link's remote API as bound when the program was loaded; on a machine without a
    // link every call fails.
    virtual Rapi& rapi() = 0;
    // The device platform library as bound when the program was loaded.
    virtual const qxapi::Library& qxapi() = 0;

    // The command line the program was started with (without the program's path).
    virtual const char16_t* commandLine() = 0;
    // The full path of the program's own image file, cut to `capacity` - 1 characters and
    // terminated; returns the characters copied, 0 when the buffer is empty or missing.
    virtual std::uint32_t moduleFileName(char16_t* buffer, std::uint32_t capacity) = 0;
};

// A program's entry point: the value it returns is the process's exit code.
using ProgramEntry = std::uint32_t (*)(System& system);

}  // namespace platform
