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
#include "sim/fs/mounting_file_system.h"
#include "sim/hw/devices/handheld_devices.h"
#include "sim/hw/devices/pod_lines.h"
#include "sim/hw/engine/scan_engine.h"
#include "sim/hw/keys/keyboard_driver.h"
#include "sim/hw/keys/keyboard_input.h"
#include "sim/hw/keys/notes_app.h"
#include "sim/hw/serial/serial_line.h"
#include "sim/hw/serial/serial_port.h"
#include "sim/kernel/object_namespace.h"
#include "sim/kernel/scheduler.h"
#include "sim/kernel/stream_object.h"
#include "sim/kernel/win32_result.h"
#include "sim/machines/debug_log.h"
#include "sim/machines/library_image.h"
#include "sim/machines/program_table.h"
#include "sim/registry/registry_store.h"
#include "sim/ui/gdi/gdi_objects.h"
#include "sim/ui/window_station.h"

namespace sim::link {
class CradleLink;
}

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
    // The file system as the machine's programs see it: its own, with the memory card mounted
    // at the card's folder while the card is present.
    fs::MountingFileSystem& mountedFiles() { return mountedFiles_; }
    kernel::ObjectNamespace& names() { return names_; }
    DebugLog& debugLog() { return debugLog_; }
    // The drawing contexts, bitmaps and brushes of the machine's programs.
    ui::gdi::GdiObjects& gdi() { return gdi_; }
    // The window station: windows, message queues, dialogs, message boxes, the display.
    ui::WindowStation& windows() { return *windows_; }
    // The pod lines behind the platform library; null on a machine without them.
    hw::PodLines* podLines() { return podLines_.get(); }
    // The line to the scan engine and the port "COM3:" on its host end; null on a machine
    // without them. The line's device end is free for the engine to attach to.
    hw::SerialLine* serialLine() { return serialLine_.get(); }
    hw::SerialPort* serialPort() { return serialPort_.get(); }
    // The scan engine in the barcode pod, on the line's device end and the pod lines.
    hw::ScanEngine* scanEngine() { return scanEngine_.get(); }
    // Takes the engine off the line and the pod lines (a pod whose engine never answers; tests
    // that play the engine's part themselves).
    void removeScanEngine() { scanEngine_.reset(); }
    // The memory card, storage manager, kernel I/O controls, "PWB1:" and battery driver; null on
    // a machine without them.
    hw::HandheldDevices* devices() { return handheldDevices_.get(); }
    // The four hardware keys, their keyboard driver and the button state register; null on a
    // machine without them.
    hw::KeyboardDriver* keys() { return keys_.get(); }
    // Injected key events: their log and the focus they go to (the notes application on the
    // handheld unless a test sets another; on the PC the window with the keyboard focus).
    hw::KeyboardInput& keyboardInput() { return keyboardInput_; }
    hw::KeyLog& keyboardLog() { return keyboardInput_.log(); }
    // The handheld's notes application, whose text is what was typed; null on the PC.
    hw::NotesApp* notes() { return notes_.get(); }
    // The cradle link the machine's programs reach the other machine through; null when none.
    link::CradleLink* cradleLink() const { return cradleLink_; }
    void setCradleLink(link::CradleLink* link) { cradleLink_ = link; }
    // Virtual time at which the machine last powered on; its tick count starts there.
    kernel::Micros bootTime() const { return bootTime_; }

    // The machine's power. It starts on with nothing running: what a boot starts is the kit's
    // choice (kit::bootHandheld). Powering off is the power cut of the device's button held
    // down: every program ends at once without hearing of it, and what lived only in memory goes
    // with them (windows, named objects, open ports, the notes, the keys held, the pod's lines),
    // while the registry, the files and the memory card stay as they were. While off nothing
    // starts (kErrorNotReady) and the keys start nothing. Powering on starts the tick count
    // afresh. Both are driver operations, between runs; each does nothing when the machine is
    // already in that state.
    static constexpr std::uint32_t kPowerCutExitCode = 1;
    bool poweredOn() const { return poweredOn_; }
    void powerOff();
    void powerOn();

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

    // Starts the program whose image is at `path`. Fails when the machine is off
    // (kErrorNotReady), the file is missing (kErrorFileNotFound, kErrorPathNotFound), is no
    // program image or names no known program (kErrorBadExeFormat), or needs a library the
    // machine lacks (kErrorModNotFound).
    kernel::Win32Result<std::shared_ptr<Process>> startProcess(std::u16string_view path,
                                                               std::u16string_view commandLine);
    // The processes started, in start order: every one still running, and the newest
    // kEndedProcessesKept of those that ended (a press of the scan button starts one, so a long
    // session would otherwise hold every one it ever ran).
    static constexpr std::size_t kEndedProcessesKept = 100;
    const std::vector<std::shared_ptr<Process>>& processes() const { return processes_; }
    // The running processes of one program.
    std::vector<Process*> running(std::string_view programId) const;

private:
    void forgetOldEndedProcesses();
    // startProcess for the shell: only the error code.
    std::uint32_t launch(std::u16string_view path, std::u16string_view commandLine);

    kernel::Scheduler& scheduler_;
    const ProgramTable& programs_;
    std::string name_;
    MachineKind kind_;
    kernel::Micros bootTime_;
    bool poweredOn_ = true;
    registry::RegistryStore registry_;
    ui::gdi::GdiObjects gdi_;
    std::unique_ptr<ui::WindowStation> windows_;
    std::unique_ptr<fs::FileSystem> files_;
    fs::MountingFileSystem mountedFiles_;
    kernel::ObjectNamespace names_;
    DebugLog debugLog_;
    std::unique_ptr<hw::PodLines> podLines_;
    // Before the processes, so the port outlives the handles that name it.
    std::unique_ptr<hw::SerialLine> serialLine_;
    std::unique_ptr<hw::SerialPort> serialPort_;
    std::unique_ptr<hw::ScanEngine> scanEngine_;
    std::unique_ptr<hw::HandheldDevices> handheldDevices_;
    hw::KeyboardInput keyboardInput_;
    std::unique_ptr<hw::NotesApp> notes_;
    std::unique_ptr<hw::KeyboardFocus> windowKeys_;
    std::unique_ptr<hw::KeyboardDriver> keys_;
    link::CradleLink* cradleLink_ = nullptr;
    std::optional<std::u16string> programFilesFolder_{u"\\Program Files"};
    std::vector<const LibraryImage*> libraries_;
    std::vector<std::pair<std::u16string, kernel::StreamDevice*>> devices_;
    std::vector<std::shared_ptr<Process>> processes_;
    std::uint32_t nextProcessId_ = 1;
};

}  // namespace sim::machines
