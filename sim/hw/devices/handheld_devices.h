#pragma once
// The handheld's devices beyond the pod lines: the memory card, the storage manager, the
// kernel's I/O controls, "PWB1:" and the battery driver. The machine owns one set and wires it
// to its file system view and registry; tests reach each device's control face here.
#include "sim/fs/mounting_file_system.h"
#include "sim/hw/devices/battery_driver.h"
#include "sim/hw/devices/kernel_io_controls.h"
#include "sim/hw/devices/memory_card.h"
#include "sim/hw/devices/pwb_device.h"
#include "sim/hw/devices/storage_manager.h"
#include "sim/registry/registry_store.h"

namespace sim::hw {

struct HandheldDevices {
    MemoryCard card;
    StorageManager storage{card};
    KernelIoControls ioControls;
    PwbDevice pwb;
    BatteryDriver battery;

    // Mounts the card into `view` and lets card and battery keep their registry values.
    void attach(fs::MountingFileSystem& view, registry::RegistryStore& registry) {
        card.attach(view, registry);
        battery.attach(registry);
    }
    // The registry values the devices publish from the factory on.
    void writeFactoryRegistry() {
        card.writeProfile();
        battery.writeVersion();
    }
};

}  // namespace sim::hw
