/*
 * Puts the factory contents on a powered-off or fresh machine and starts the handheld from them.
 * installHandheldFactoryImage writes the program images, shortcuts and settings through
 * writeFactoryFile, and bootHandheld later starts Codewick from the image path written there. The
 * install step therefore has to come before the first boot.
 */
#include "kit/factory_image.h"

#include "codewick/shell/codewick_program.h"
#include "kit/desktop_installation.h"
#include "kit/factory_settings.h"
#include "pressling/pressling_program.h"
#include "sim/hw/devices/pod_lines.h"
#include "sim/machines/program_image.h"
#include "sim/machines/shortcut_file.h"

namespace kit {

namespace {

using sim::machines::Machine;

constexpr char16_t kCodewickFolder[] = u"\\Program Files\\Codewick";

// The kit's programs on the handheld, by their images.
struct InstalledProgram {
    const char16_t* path;
    const char* programId;
};
const InstalledProgram kHandheldPrograms[] = {
    {pressling::kPresslingImagePath, pressling::kPresslingProgramId},
    {codewick::shell::kCodewickImagePath, codewick::shell::kCodewickProgramId},
};
// The programs a person starts from the start menu, by the shortcut's name.
struct StartMenuShortcut {
    const char16_t* path;
    const char16_t* target;
};
const StartMenuShortcut kHandheldShortcuts[] = {
    {u"\\Windows\\Start Menu\\Programs\\Codewick.lnk", codewick::shell::kCodewickImagePath},
};
// Codewick's factory defaults and its first last user's settings: the same record.
const char16_t* const kCodewickSettingsFiles[] = {u"\\Program Files\\Codewick\\defaults.cfg",
                                                  u"\\Program Files\\Codewick\\LastUser.cfg"};

// Takes a full path and raw bytes, and replaces a file that is already there. When the open fails,
// the file is skipped without a report; the handle is closed as the pointer goes out of scope.
void writeFactoryFile(Machine& machine, std::u16string_view path, const void* bytes,
                      std::size_t size) {
    std::unique_ptr<sim::fs::OpenFile> file;
    if (machine.files().open(path, platform::kGenericWrite, 0, platform::kCreateAlways, &file,
                             nullptr) != platform::kErrorSuccess) {
        return;
    }
    std::uint32_t written = 0;
    file->write(bytes, static_cast<std::uint32_t>(size), &written);
}

}  // namespace

void installHandheldFactoryImage(Machine& handheld) {
    // Both settings files lie in this folder, so it has to exist before they are written. The
    // start menu folder is not created here and must already be on the machine.
    handheld.files().createDirectory(kCodewickFolder);
    for (const InstalledProgram& program : kHandheldPrograms) {
        const std::string image = sim::machines::makeProgramImage(program.programId);
        writeFactoryFile(handheld, program.path, image.data(), image.size());
    }
    for (const StartMenuShortcut& shortcut : kHandheldShortcuts) {
        const std::string link = sim::machines::makeShortcut(shortcut.target);
        writeFactoryFile(handheld, shortcut.path, link.data(), link.size());
    }
    // One record serves both files, so the first user's settings start out equal to the defaults.
    const FactorySettings settings = factorySettingsRecord();
    for (const char16_t* path : kCodewickSettingsFiles) {
        writeFactoryFile(handheld, path, settings.data(), settings.size());
    }
    // A machine without pod lines returns null and simply gets no pod.
    if (sim::hw::PodLines* pod = handheld.podLines()) {
        pod->fitPod(sim::hw::kShieldedPod);
    }
}

sim::kernel::Win32Result<std::shared_ptr<sim::machines::Process>> bootHandheld(Machine& handheld) {
    // Power comes first, since the process is started on the running machine. The caller gets
    // startProcess's result unchanged, error included.
    handheld.powerOn();
    return handheld.startProcess(codewick::shell::kCodewickImagePath, u"");
}

sim::kernel::Win32Result<std::shared_ptr<sim::machines::Process>> rebootHandheld(Machine& handheld) {
    // Without the power cut, programs from the previous boot would still be running when Codewick
    // is started again.
    handheld.powerOff();
    return bootHandheld(handheld);
}

void installPcImage(Machine& pc) { installDesktop(pc); }

}  // namespace kit
