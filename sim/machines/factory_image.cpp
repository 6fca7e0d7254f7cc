#include "sim/machines/factory_image.h"

#include "sim/hw/pod_lines.h"

namespace sim::machines {

namespace {

const char16_t* const kHandheldFolders[] = {u"\\Windows", u"\\Program Files", u"\\Temp",
                                            u"\\My Documents"};
const char16_t* const kPcFolders[] = {u"\\Program Files"};

}  // namespace

void installHandheldFactoryImage(Machine& handheld) {
    for (const char16_t* folder : kHandheldFolders) {
        handheld.files().createDirectory(folder);
    }
    handheld.registry().createKey(registry::RegistryRoot::kLocalMachine, u"Software");
    handheld.registry().createKey(registry::RegistryRoot::kLocalMachine, u"ControlPanel");
    if (hw::PodLines* pod = handheld.podLines()) {
        pod->fitPod(hw::kShieldedPod);
    }
    if (hw::HandheldDevices* devices = handheld.devices()) {
        devices->writeFactoryRegistry();
    }
}

void installPcImage(Machine& pc) {
    for (const char16_t* folder : kPcFolders) {
        pc.files().createDirectory(folder);
    }
    pc.setProgramFilesFolder(u"\\Program Files");
}

}  // namespace sim::machines
