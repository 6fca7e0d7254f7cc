/*
 * Registers the shell's applets and installs them, the two halves meeting at the program id: the
 * program table gets an entry for each id, and the handheld gets an image made from the same id.
 * Both functions walk the same array, so an applet added to it is registered and installed alike.
 */
#include "sim/machines/shell_applets.h"

#include <string>

#include "platform/registry.h"
#include "sim/hw/keys/key_bindings.h"
#include "sim/machines/program_image.h"

namespace sim::machines {

namespace {

using registry::RegistryRoot;

std::uint32_t appletMain(platform::System&) {
    return 0;
}

void writeFile(Machine& machine, std::u16string_view path, std::string_view bytes) {
    std::unique_ptr<fs::OpenFile> file;
    if (machine.files().open(path, platform::kGenericWrite, 0, platform::kCreateAlways, &file,
                             nullptr) != platform::kErrorSuccess) {
        return;
    }
    std::uint32_t written = 0;
    file->write(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                static_cast<std::uint32_t>(bytes.size()), &written);
}

}  // namespace

void addShellApplets(ProgramTable& programs) {
    for (const ShellApplet& applet : kShellApplets) {
        programs.add({applet.programId, &appletMain});
    }
}

void installShellApplets(Machine& handheld) {
    registry::RegistryStore& registry = handheld.registry();
    for (const ShellApplet& applet : kShellApplets) {
        // The image goes to the same path that the binding names in "default" and "ResetCmd"
        // below.
        writeFile(handheld, applet.path, makeProgramImage(applet.programId));
        const std::u16string key = hw::shellBindingPath(applet.key);
        registry.setString(RegistryRoot::kLocalMachine, key, u"default", applet.path);
        registry.setString(RegistryRoot::kLocalMachine, key, u"Name", applet.name);
        registry.setString(RegistryRoot::kLocalMachine, key, u"Icon", applet.icon);
        registry.setString(RegistryRoot::kLocalMachine, key, u"ResetCmd", applet.path);
        registry.setDword(RegistryRoot::kLocalMachine, key, u"Flags", applet.flags);
        // Zero for each applet, even the camera and the recorder, whose "Flags" value is 1.
        registry.setDword(RegistryRoot::kLocalMachine, key, u"ResetFlags", 0);
    }
}

}  // namespace sim::machines
