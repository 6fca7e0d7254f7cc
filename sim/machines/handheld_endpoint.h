#pragma once
// The handheld machine as the cradle link reaches it: its file system as its programs see it
// (memory card mounted), its registry, its program start, and its storage manager's space.
#include "sim/link/linked_device.h"

namespace sim::machines {

class Machine;

class HandheldEndpoint final : public link::LinkedDevice {
public:
    explicit HandheldEndpoint(Machine& handheld) : handheld_(handheld) {}

    fs::FileSystem& files() override;
    registry::RegistryStore& registry() override;
    std::uint32_t startProgram(std::u16string_view path, std::u16string_view commandLine,
                               link::StartedProgram* started) override;
    std::uint32_t diskSpace(std::u16string_view folder, std::uint64_t* totalBytes,
                            std::uint64_t* freeBytes) override;
    void storeSpace(std::uint64_t* totalBytes, std::uint64_t* freeBytes) override;

private:
    Machine& handheld_;
};

}  // namespace sim::machines
