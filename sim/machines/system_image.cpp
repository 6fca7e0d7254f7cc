#include "sim/machines/system_image.h"

#include "sim/hw/keys/key_bindings.h"
#include "sim/machines/shell_applets.h"
#include "sim/machines/shortcut_file.h"

namespace sim::machines {

namespace {

const char16_t* const kHandheldFolders[] = {u"\\Windows",       u"\\Windows\\Start Menu",
                                            kStartMenuFolder,    u"\\Program Files",
                                            u"\\Temp",          u"\\My Documents"};
constexpr char16_t kPcProgramFiles[] = u"\\Program Files";

}  // namespace

void installHandheldSystem(Machine& handheld) {
    for (const char16_t* folder : kHandheldFolders) {
        handheld.files().createDirectory(folder);
    }
    handheld.registry().createKey(registry::RegistryRoot::kLocalMachine, u"Software");
    handheld.registry().createKey(registry::RegistryRoot::kLocalMachine, u"ControlPanel");
    // The keyboard's key with an empty press-release root: no key has a binding of the driver's
    // own, so the four keys start the shell's applets until a program binds one.
    handheld.registry().createKey(registry::RegistryRoot::kCurrentUser, hw::kPressReleaseRootPath);
    installShellApplets(handheld);
    if (hw::HandheldDevices* devices = handheld.devices()) {
        devices->writeFactoryRegistry();
    }
}

void installPcSystem(Machine& pc) {
    pc.files().createDirectory(kPcProgramFiles);
    pc.setProgramFilesFolder(kPcProgramFiles);
}

}  // namespace sim::machines
