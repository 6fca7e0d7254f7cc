/*
 * Builds a machine's factory state through its file system and registry, and starts the handheld
 * from it. The handheld's folders come first, since Codewick's settings files are later written
 * into one of them; registry keys, applets, program images, settings and fitted hardware follow.
 * Booting runs the image stored at Codewick's path, so the install has to come before it. The PC
 * gets its program folder, the setting that names it and the desktop installation.
 */
#include "sim/machines/factory_image.h"

#include "codewick/shell/codewick_program.h"
#include "pressling/pressling_program.h"
#include "sim/hw/devices/pod_lines.h"
#include "sim/hw/keys/key_bindings.h"
#include "sim/machines/desktop_installation.h"
#include "sim/machines/factory_settings.h"
#include "sim/machines/process.h"
#include "sim/machines/program_image.h"
#include "sim/machines/shell_applets.h"

namespace sim::machines {

namespace {

// The folders are created in this order, so a parent must stand before its children: "\Program
// Files" comes before "\Program Files\Codewick".
const char16_t* const kHandheldFolders[] = {u"\\Windows", u"\\Program Files", u"\\Temp",
                                            u"\\My Documents", u"\\Program Files\\Codewick"};
const char16_t* const kPcFolders[] = {u"\\Program Files"};

// The kit's programs on the handheld, by their images.
struct InstalledProgram {
    const char16_t* path;
    const char* programId;
};
const InstalledProgram kHandheldPrograms[] = {
    {pressling::kPresslingImagePath, pressling::kPresslingProgramId},
    {codewick::shell::kCodewickImagePath, codewick::shell::kCodewickProgramId},
};
// Codewick's factory defaults and its first last user's settings: the same record.
const char16_t* const kCodewickSettingsFiles[] = {u"\\Program Files\\Codewick\\defaults.cfg",
                                                  u"\\Program Files\\Codewick\\LastUser.cfg"};

// Replaces a file that is already there. One that cannot be opened is left out without a report,
// and the install goes on with the next.
void writeFactoryFile(Machine& machine, std::u16string_view path, const void* bytes,
                      std::size_t size) {
    std::unique_ptr<fs::OpenFile> file;
    if (machine.files().open(path, platform::kGenericWrite, 0, platform::kCreateAlways, &file,
                             nullptr) != platform::kErrorSuccess) {
        return;
    }
    std::uint32_t written = 0;
    file->write(bytes, static_cast<std::uint32_t>(size), &written);
}

}  // namespace

void installHandheldFactoryImage(Machine& handheld) {
    for (const char16_t* folder : kHandheldFolders) {
        handheld.files().createDirectory(folder);
    }
    handheld.registry().createKey(registry::RegistryRoot::kLocalMachine, u"Software");
    handheld.registry().createKey(registry::RegistryRoot::kLocalMachine, u"ControlPanel");
    // The keyboard's key with an empty press-release root: no key has a binding of the driver's
    // own, so the four keys start the shell's applets until a program binds one.
    handheld.registry().createKey(registry::RegistryRoot::kCurrentUser, hw::kPressReleaseRootPath);
    installShellApplets(handheld);
    for (const InstalledProgram& program : kHandheldPrograms) {
        // The image's content is made from the program id alone, so the id and the path must stay
        // paired in the table.
        const std::string image = makeProgramImage(program.programId);
        writeFactoryFile(handheld, program.path, image.data(), image.size());
    }
    const FactorySettings settings = factorySettingsRecord();
    for (const char16_t* path : kCodewickSettingsFiles) {
        writeFactoryFile(handheld, path, settings.data(), settings.size());
    }
    // A machine without pod lines or without handheld devices gives null here, and that step is
    // skipped.
    if (hw::PodLines* pod = handheld.podLines()) {
        pod->fitPod(hw::kShieldedPod);
    }
    if (hw::HandheldDevices* devices = handheld.devices()) {
        devices->writeFactoryRegistry();
    }
}

std::shared_ptr<Process> bootHandheld(Machine& handheld) {
    return handheld.startProcess(codewick::shell::kCodewickImagePath, u"", nullptr);
}

void installPcImage(Machine& pc) {
    for (const char16_t* folder : kPcFolders) {
        pc.files().createDirectory(folder);
    }
    // A program asking for the program-files folder is answered from this setting; on a machine
    // where it is unset that call fails with kErrorFileNotFound.
    pc.setProgramFilesFolder(u"\\Program Files");
    installDesktop(pc);
}

}  // namespace sim::machines
