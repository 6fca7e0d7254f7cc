/*
 * Owns one instance of each service and hands them out by reference through the System accessors,
 * so those references are good only as long as the process. The services are built in member
 * order, and some take earlier members in their constructors, which makes the order of the fields
 * below part of the design. The private overrides release what the machine's shared window and GDI
 * state holds for a thread or for the whole process.
 */
#pragma once
// A running program on a simulated machine: the kernel's process state, and the System through
// which the program reaches every service of its machine.
#include <cstdint>
#include <string>

#include "platform/system.h"
#include "sim/kernel/kernel_process.h"
#include "sim/kernel/kernel_service.h"
#include "sim/link/rapi_service.h"
#include "sim/machines/debug_service.h"
#include "sim/machines/device_io_service.h"
#include "sim/machines/files_service.h"
#include "sim/machines/keyboard_service.h"
#include "sim/machines/libraries_service.h"
#include "sim/machines/physical_memory_service.h"
#include "sim/machines/program_table.h"
#include "sim/machines/resources_service.h"
#include "sim/machines/serial_service.h"
#include "sim/machines/storage_service.h"
#include "sim/registry/registry_service.h"
#include "sim/ui/gdi/gdi_service.h"
#include "sim/ui/shell_service.h"
#include "sim/ui/windows_service.h"

namespace sim::machines {

class Machine;

class Process final : public kernel::KernelProcess, public platform::System {
public:
    // Keeps references to `machine` and `program`, so both must outlive the process; the two
    // strings become its own. Without an image path, `moduleFileName` writes an empty string and
    // returns 0.
    Process(Machine& machine, std::uint32_t id, const ProgramInfo& program,
            std::u16string commandLine, std::u16string imagePath = {});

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
    // The same table serves all processes; its functions find the right machine from the thread
    // that calls them.
    const platform::qxapi::Library& qxapi() override;
    const char16_t* commandLine() override { return commandLine_.c_str(); }
    std::uint32_t moduleFileName(char16_t* buffer, std::uint32_t capacity) override;

    Machine& machine() { return machine_; }
    const ProgramInfo& program() const { return program_; }
    std::size_t openRegistryKeys() const { return registry_.openKeyCount(); }
    std::uint32_t loadedLibraries() const { return libraries_.loadedCount(); }

    // The entry of the process's main thread.
    std::uint32_t mainThread();

private:
    // What a thread held of its machine's windows goes with it.
    void onThreadEnded(std::uint32_t threadId) override;
    // What the program held of its machine's shared objects goes with it.
    void onEnded() override;

    Machine& machine_;
    // Not a copy. If it refers to an entry of a ProgramTable, adding other programs leaves it in
    // place, but adding the same id again overwrites what is seen here.
    const ProgramInfo& program_;
    // `commandLine` returns a pointer into this string, so changing it would leave callers with a
    // dangling pointer.
    std::u16string commandLine_;
    std::u16string imagePath_;
    kernel::KernelService kernel_;
    registry::RegistryService registry_;
    FilesService files_;
    DebugService debug_;
    // Must stay above `resources_`, which is constructed with a reference to it and uses it to
    // find the tables of loaded modules.
    LibrariesService libraries_;
    SerialService serial_;
    StorageService storage_;
    DeviceIoService deviceIo_;
    KeyboardService keyboard_;
    PhysicalMemoryService physicalMemory_;
    link::RapiService rapi_;
    // Must stay below `libraries_` and above `gdi_` and `windows_`: both are given this service in
    // their constructors, and members are built in the order they are declared, whatever the
    // initializer list says.
    ResourcesService resources_;
    ui::gdi::GdiService gdi_;
    ui::WindowsService windows_;
    ui::ShellService shell_;
};

}  // namespace sim::machines
