#pragma once
// One simulated computer: its registry, file system, named objects, debug output, libraries,
// hardware and processes, on the simulation's shared clock.
//
// The handheld has the pod lines behind its platform library; the PC has neither. Programs start
// by path from program images in the machine's own file system.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/fs/file_system.h"
#include "sim/hw/pod_lines.h"
#include "sim/kernel/object_namespace.h"
#include "sim/kernel/scheduler.h"
#include "sim/machines/debug_log.h"
#include "sim/machines/library_image.h"
#include "sim/machines/program_table.h"
#include "sim/kernel/stream_object.h"
#include "sim/registry/registry_store.h"

namespace sim::machines {

class Process;

enum class MachineKind { Handheld, Pc };

class Machine {
public:
    Machine(kernel::Scheduler& scheduler, const ProgramTable& programs, std::string name,
            MachineKind kind, std::unique_ptr<fs::FileSystem> files);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    const std::string& name() const { return name_; }
    MachineKind kind() const { return kind_; }
    kernel::Scheduler& scheduler() { return scheduler_; }
    registry::RegistryStore& registry() { return registry_; }
    fs::FileSystem& files() { return *files_; }
    kernel::ObjectNamespace& names() { return names_; }
    DebugLog& debugLog() { return debugLog_; }
    // The pod lines behind the platform library; null on a machine without them.
    hw::PodLines* podLines() { return podLines_.get(); }
    kernel::Micros bootTime() const { return bootTime_; }

    // The program-files folder the platform reports, or nothing when it cannot report one.
    const std::optional<std::u16string>& programFilesFolder() const { return programFilesFolder_; }
    void setProgramFilesFolder(std::optional<std::u16string> folder) {
        programFilesFolder_ = std::move(folder);
    }

    // Libraries the machine provides to programs.
    void addLibrary(const LibraryImage& library);
    void removeLibrary(std::u16string_view name);
    const LibraryImage* findLibrary(std::u16string_view name) const;

    // Devices opened by name through the file calls ("COM3:"). The machine does not own them.
    void addDevice(std::u16string_view name, kernel::StreamDevice& device);
    kernel::StreamDevice* findDevice(std::u16string_view name) const;

    // Starts the program whose image is at `path`. Null with `*error` set when the file is
    // missing (kErrorFileNotFound, kErrorPathNotFound), is no program image or names no known
    // program (kErrorBadExeFormat), or needs a library the machine lacks (kErrorModNotFound).
    std::shared_ptr<Process> startProcess(std::u16string_view path,
                                          std::u16string_view commandLine, std::uint32_t* error);
    // Every process started, running or ended, in start order.
    const std::vector<std::shared_ptr<Process>>& processes() const { return processes_; }
    // The running processes of one program.
    std::vector<Process*> running(std::string_view programId) const;

private:
    kernel::Scheduler& scheduler_;
    const ProgramTable& programs_;
    std::string name_;
    MachineKind kind_;
    kernel::Micros bootTime_;
    registry::RegistryStore registry_;
    std::unique_ptr<fs::FileSystem> files_;
    kernel::ObjectNamespace names_;
    DebugLog debugLog_;
    std::unique_ptr<hw::PodLines> podLines_;
    std::optional<std::u16string> programFilesFolder_{u"\\Program Files"};
    std::vector<const LibraryImage*> libraries_;
    std::vector<std::pair<std::u16string, kernel::StreamDevice*>> devices_;
    std::vector<std::shared_ptr<Process>> processes_;
    std::uint32_t nextProcessId_ = 1;
};

}  // namespace sim::machines
