/*
 * Builds a simulated computer of either kind, starts programs on it and cuts or restores its
 * power. The constructor wires up the hardware, libraries and keyboard focus that the kind calls
 * for. A start runs from a path through the mounted file system to a program id, then to the
 * program table, and ends in a Process with its first scheduler thread. The power flag gates every
 * start, and the process list, kept in start order, serves power-off, lookups and pruning alike.
 */
#include "sim/machines/machine.h"

#include <algorithm>

#include "platform/context_procedure.h"
#include "sim/fs/fs_name.h"
#include "sim/machines/process.h"
#include "sim/machines/program_image.h"
#include "sim/machines/qxapi_library.h"
#include "sim/machines/rapi_library.h"
#include "sim/machines/shortcut_file.h"
#include "sim/machines/window_keyboard_focus.h"

namespace sim::machines {

// The scheduler and program table are held by reference and must outlive the machine.
// mountedFiles_ wraps *files_, so files_ has to stay declared before it in the class: members
// initialize in declaration order, whatever the order written here.
Machine::Machine(kernel::Scheduler& scheduler, const ProgramTable& programs, std::string name,
                 MachineKind kind, std::unique_ptr<fs::FileSystem> files)
    : scheduler_(scheduler),
      programs_(programs),
      name_(std::move(name)),
      kind_(kind),
      bootTime_(scheduler.now()),
      files_(std::move(files)),
      mountedFiles_(*files_) {
    windows_ = std::make_unique<ui::WindowStation>(
        scheduler_, name_,
        kind_ == MachineKind::Handheld ? ui::handheldDisplayProfile() : ui::pcDisplayProfile());
    windows_->attachGdi(gdi_);
    if (kind_ == MachineKind::Handheld) {
        podLines_ = std::make_unique<hw::PodLines>();
        // The line comes first because the port takes its host end and the engine its device end.
        serialLine_ = std::make_unique<hw::SerialLine>(scheduler_);
        serialPort_ = std::make_unique<hw::SerialPort>(scheduler_, serialLine_->host());
        addDevice(u"COM3:", *serialPort_);
        scanEngine_ =
            std::make_unique<hw::ScanEngine>(scheduler_, serialLine_->device(), *podLines_);
        addLibrary(qxapiLibraryImage());
        handheldDevices_ = std::make_unique<hw::HandheldDevices>();
        handheldDevices_->attach(mountedFiles_, registry_);
        addDevice(u"PWB1:", handheldDevices_->pwb);
        notes_ = std::make_unique<hw::NotesApp>();
        keyboardInput_.setFocus(notes_.get());
        // The callbacks given to the driver and the start menu capture `this`, which holds because
        // a Machine can't be copied or moved.
        keys_ = std::make_unique<hw::KeyboardDriver>(
            scheduler_, registry_, [this](std::u16string_view path, std::u16string_view command) {
                return launch(path, command);
            });
        windows_->shell().startMenu().attach(
            [this] { return startMenuPrograms(mountedFiles_); },
            [this](std::u16string_view target) { return launch(target, u""); });
    } else {
        addLibrary(rapiLibraryImage());
        // The PC's keys go to its windows, as a desktop's keyboard does.
        windowKeys_ = std::make_unique<WindowKeyboardFocus>(*windows_);
        keyboardInput_.setFocus(windowKeys_.get());
    }
}

Machine::~Machine() = default;

void Machine::addLibrary(const LibraryImage& library) {
    // The first library under a name wins; a later one with an equal name is silently ignored.
    // Only a pointer is stored, so the image must outlive its use here.
    if (findLibrary(library.name) == nullptr) {
        libraries_.push_back(&library);
    }
}

void Machine::removeLibrary(std::u16string_view name) {
    // Affects later lookups only. Modules that a LibrariesService has already loaded keep their
    // own image pointer and go on working.
    std::erase_if(libraries_, [&](const LibraryImage* l) { return fs::namesEqual(l->name, name); });
}

const LibraryImage* Machine::findLibrary(std::u16string_view name) const {
    for (const LibraryImage* library : libraries_) {
        if (fs::namesEqual(library->name, name)) {
            return library;
        }
    }
    return nullptr;
}

// Equal names are not rejected, but findDevice returns the first added, so a later duplicate is
// never found.
void Machine::addDevice(std::u16string_view name, kernel::StreamDevice& device) {
    devices_.emplace_back(std::u16string(name), &device);
}

kernel::StreamDevice* Machine::findDevice(std::u16string_view name) const {
    for (const auto& [deviceName, device] : devices_) {
        if (fs::namesEqual(deviceName, name)) {
            return device;
        }
    }
    return nullptr;
}

kernel::Win32Result<std::shared_ptr<Process>> Machine::startProcess(
    std::u16string_view path, std::u16string_view commandLine) {
    if (!poweredOn_) {
        return host::fail(platform::kErrorNotReady);
    }
    std::unique_ptr<fs::OpenFile> file;
    std::uint32_t result =
        mountedFiles_.open(path, platform::kGenericRead, platform::kFileShareRead,
                           platform::kOpenExisting, &file, nullptr);
    if (result != platform::kErrorSuccess) {
        return host::fail(result);
    }
    // One byte more than the largest image, so an oversized file reaches the parser as
    // kMaxProgramImageSize + 1 bytes instead of being cut to a length that could pass.
    std::uint8_t bytes[kMaxProgramImageSize + 1];
    std::uint32_t size = 0;
    // A read may return less than asked, so it repeats until the buffer is full, the file ends or
    // a read fails. What was read by then goes to the parser, which decides whether it is an
    // image.
    while (size < sizeof bytes) {
        std::uint32_t got = 0;
        if (file->read(bytes + size, static_cast<std::uint32_t>(sizeof bytes - size), &got) !=
                platform::kErrorSuccess ||
            got == 0) {
            break;
        }
        size += got;
    }
    file.reset();
    const auto programId = parseProgramImage(std::span(bytes, size));
    const ProgramInfo* program = programId ? programs_.find(*programId) : nullptr;
    if (program == nullptr || program->entry == nullptr) {
        return host::fail(platform::kErrorBadExeFormat);
    }
    // Imports are checked before the process is created, so a refused start uses up no process id
    // and leaves no entry in the list.
    if (program->importsQxapi && findLibrary(platform::qxapi::kLibraryName) == nullptr) {
        return host::fail(platform::kErrorModNotFound);
    }
    if (program->importsRapi && findLibrary(platform::rapi::kLibraryName) == nullptr) {
        return host::fail(platform::kErrorModNotFound);
    }
    auto process = std::make_shared<Process>(*this, nextProcessId_++, *program,
                                             std::u16string(commandLine), std::u16string(path));
    // Pruning happens on each successful start, before the new process joins the list, so it can't
    // be dropped here.
    forgetOldEndedProcesses();
    processes_.push_back(process);
    // The thread gets a raw pointer to the process; the shared pointer just stored in processes_
    // keeps the object alive while it runs.
    scheduler_.createThread(process.get(), program->id + " thread 1",
                            platform::onContext<&Process::mainThread>, process.get());
    return process;
}

std::uint32_t Machine::launch(std::u16string_view path, std::u16string_view commandLine) {
    const auto started = startProcess(path, commandLine);
    return started ? platform::kErrorSuccess : started.error();
}

void Machine::powerOff() {
    if (!poweredOn_) {
        return;
    }
    // Cleared before anything is killed, so startProcess already refuses while the old threads
    // unwind.
    poweredOn_ = false;
    for (const auto& process : processes_) {
        process->terminate(scheduler_, kPowerCutExitCode);
    }
    // The killed threads unwind now, closing what they held, before anything else can happen.
    scheduler_.runFor(0);
    // From here on the hardware state is reset, after the run above has let the programs close
    // what they held.
    if (keys_ != nullptr) {
        keys_->releaseAll();
    }
    if (podLines_ != nullptr) {
        // The engine loses its power first, so it never sees the lines let go while fed.
        podLines_->setSupplied(false);
        podLines_->reset();
    }
    if (notes_ != nullptr) {
        notes_->clear();
    }
    windows_->shell().startMenu().close();
    windows_->setScreenOn(false);
}

void Machine::powerOn() {
    if (poweredOn_) {
        return;
    }
    poweredOn_ = true;
    // Ticks count from here: off at 5 s and on again at 8 s of virtual time, the count starts
    // afresh at 8 s.
    bootTime_ = scheduler_.now();
    windows_->setScreenOn(true);
    if (podLines_ != nullptr) {
        podLines_->setSupplied(true);
    }
}

// Drops the ended processes that started earliest until kEndedProcessesKept remain. With 103
// ended, the first three met are erased; running ones are stepped over and never count towards the
// limit. A shared pointer held elsewhere keeps a dropped process alive.
void Machine::forgetOldEndedProcesses() {
    std::size_t ended = 0;
    for (const auto& process : processes_) {
        ended += process->ended() ? 1 : 0;
    }
    for (auto it = processes_.begin(); ended > kEndedProcessesKept && it != processes_.end();) {
        if ((*it)->ended()) {
            it = processes_.erase(it);
            --ended;
        } else {
            ++it;
        }
    }
}

// The pointers don't own their processes. Once one has ended, a later start may drop it from the
// list, so don't store them.
std::vector<Process*> Machine::running(std::string_view programId) const {
    std::vector<Process*> found;
    for (const auto& process : processes_) {
        if (!process->ended() && process->program().id == programId) {
            found.push_back(process.get());
        }
    }
    return found;
}

}  // namespace sim::machines
