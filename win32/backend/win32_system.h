#pragma once
// The operating system as a program sees it on a desktop Windows: every service of platform/
// on the Win32 API, one object for the program's process.
//
// Most calls are the desktop's own, one to one. Where the handheld has something a desktop
// lacks, the call does the nearest desktop thing, and never reports success for an effect the
// caller relies on and did not get; each service's header says what it does:
//   kernel_service.h     thread priorities, the events' data values
//   files_service.h      handheld paths, "COMn:" as the desktop's ports (or RFC 2217 ports,
//                        bridged_serial_port.h), "PWB1:" and the other handheld devices missing
//   debug_service.h      OutputDebugString and the log file beside the program
//   shell_service.h      menu bars, full-screen dialogs and their Done or X button, full screen
//   storage_service.h    the desktop's volumes as the storage manager's stores
//   device_io_service.h  no kernel I/O controls of the handheld's platform
//   physical_memory_service.h  no device registers (the button state register, but for the
//                        simulator's device connection)
//   keyboard_service.h   SendInput
//   gdi_service.h        drawing into a window on the screen when the call returns
//   windows_service.h    dialogs of the desktop's class, the window slots, display settings
//   rapi_binding.h       the imported "RAPI.dll"
// The key-binding driver of the handheld (which starts the program a hardware key is bound to)
// has no desktop counterpart: the programs' bindings are written to and restored in the
// registry as on the handheld, and no key starts a program, unless the stand-in QXAPI.dll holds
// the simulator's device connection: its key driver then starts what the simulated handheld's
// keys are bound to (win32/standins/device_connection.h).
#include <windows.h>

#include "platform/system.h"
#include "win32/backend/debug_service.h"
#include "win32/backend/device_io_service.h"
#include "win32/backend/files_service.h"
#include "win32/backend/gdi_service.h"
#include "win32/backend/kernel_service.h"
#include "win32/backend/keyboard_service.h"
#include "win32/backend/libraries_service.h"
#include "win32/backend/module_table.h"
#include "win32/backend/physical_memory_service.h"
#include "win32/backend/rapi_binding.h"
#include "win32/backend/registry_service.h"
#include "win32/backend/resources_service.h"
#include "win32/backend/serial_service.h"
#include "win32/backend/shell_service.h"
#include "win32/backend/storage_service.h"
#include "win32/backend/windows_service.h"

namespace win32 {

// The libraries a program binds when it is loaded: null for one it does not import.
struct ProgramImports {
    const platform::qxapi::Library* qxapi = nullptr;
    const RapiFunctions* rapi = nullptr;
};

class Win32System final : public platform::System {
public:
    explicit Win32System(const ProgramImports& imports);

    platform::Kernel& kernel() override { return kernel_; }
    platform::Registry& registry() override { return registry_; }
    platform::Files& files() override { return files_; }
    platform::Debug& debug() override { return debug_; }
    platform::Libraries& libraries() override { return libraries_; }
    platform::Resources& resources() override { return resources_; }
    platform::Gdi& gdi() override { return gdi_; }
    platform::Windows& windows() override { return windows_; }
    platform::Shell& shell() override { return shell_; }
    platform::Serial& serial() override { return serial_; }
    platform::Storage& storage() override { return storage_; }
    platform::DeviceIo& deviceIo() override { return deviceIo_; }
    platform::Keyboard& keyboard() override { return keyboard_; }
    platform::PhysicalMemory& physicalMemory() override { return physicalMemory_; }
    platform::Rapi& rapi() override { return rapi_; }
    const platform::qxapi::Library& qxapi() override { return qxapi_; }
    const char16_t* commandLine() override;
    std::uint32_t moduleFileName(char16_t* buffer, std::uint32_t capacity) override;

private:
    wchar_t programPath_[MAX_PATH * 4] = {};
    ModuleTable modules_;
    KernelService kernel_;
    RegistryService registry_;
    FilesService files_;
    DebugService debug_;
    LibrariesService libraries_;
    ResourcesService resources_;
    GdiService gdi_;
    WindowsService windows_;
    ShellService shell_;
    SerialService serial_;
    StorageService storage_;
    DeviceIoService deviceIo_;
    KeyboardService keyboard_;
    PhysicalMemoryService physicalMemory_;
    RapiBinding rapi_;
    const platform::qxapi::Library& qxapi_;
};

// A program's whole run: makes the system (DPI-aware, so dialogs are laid out at the
// machine's resolution as on the handheld), runs the program's entry and ends the process with
// its exit code. The system is never torn down: threads the program left running keep using it
// until the process ends.
[[noreturn]] void runProgram(platform::ProgramEntry entry, const ProgramImports& imports);

}  // namespace win32
