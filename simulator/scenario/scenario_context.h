#pragma once
// What the commands of one scenario run act on: the simulation, the folders host files are
// read from and saved to, the spools of the traces the script reads whole, and what the script
// has done so far (booted or not).
#include <filesystem>
#include <string_view>

#include "sim/machines/machine.h"
#include "sim/machines/simulation.h"
#include "simulator/scenario/whole_traces.h"

namespace simulator {

class ScenarioContext {
public:
    // Host files the script reads are taken relative to `inputFolder` (the script's own folder),
    // files it saves relative to `outputFolder`.
    ScenarioContext(sim::machines::Simulation& simulation, std::filesystem::path inputFolder,
                    std::filesystem::path outputFolder)
        : simulation_(simulation),
          inputFolder_(std::move(inputFolder)),
          outputFolder_(std::move(outputFolder)) {}

    sim::machines::Simulation& simulation() { return simulation_; }
    sim::machines::Machine& handheld() { return simulation_.handheld(); }
    sim::machines::Machine& pc() { return simulation_.pc(); }

    std::filesystem::path input(std::string_view name) const { return inputFolder_ / name; }
    std::filesystem::path output(std::string_view name) const { return outputFolder_ / name; }

    // Null spools (no spooling) unless the runner sets them; they must outlive the context's use.
    void setSpools(const TraceSpools* spools) { spools_ = spools; }
    SpoolFile* spool(Trace trace) const { return spools_ != nullptr ? spools_->spool(trace) : nullptr; }

    bool booted() const { return booted_; }
    void setBooted() { booted_ = true; }

    // The machine whose screen the operator commands act on.
    enum class Screen { Handheld, Pc };
    void setScreen(Screen screen) { screen_ = screen; }
    sim::machines::Machine& screenMachine() {
        return screen_ == Screen::Pc ? simulation_.pc() : simulation_.handheld();
    }

private:
    sim::machines::Simulation& simulation_;
    std::filesystem::path inputFolder_;
    std::filesystem::path outputFolder_;
    const TraceSpools* spools_ = nullptr;
    bool booted_ = false;
    Screen screen_ = Screen::Handheld;
};

}  // namespace simulator
