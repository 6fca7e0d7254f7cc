#pragma once
// One chaos run's world: a simulation in chaos mode seeded by the run, the handheld as it
// leaves the factory (Codewick with its windows) and the PC with TalvikDesktop, and the points
// the invariants are read from: the running Codewick's settings record, every write of the
// update status, the barcodes the engine handed over, every key event injected.
//
// A world lives on the host thread that made it, which runs its simulation; runs side by side
// are worlds on different host threads (chaos_batch.h), at most one at a time on each.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codewick/settings/settings_record.h"
#include "kit/kit_simulation.h"
#include "sim/fs/memory_file_system.h"
#include "sim/machines/process.h"
#include "sim/ui/driver/operator.h"
#include "tests/chaos/chaos_dice.h"
#include "tests/chaos/fault_tally.h"
#include "tests/chaos/key_binding_snapshot.h"

namespace codewick::shell {
class CodewickShell;
}

namespace chaos {

using sim::kernel::Micros;

class ChaosWorld {
public:
    // `trace`: the scheduler keeps a trace of every platform call (for the determinism checks).
    explicit ChaosWorld(std::uint64_t seed, bool trace = false);
    ~ChaosWorld();
    ChaosWorld(const ChaosWorld&) = delete;
    ChaosWorld& operator=(const ChaosWorld&) = delete;

    sim::machines::Simulation& sim() { return *sim_; }
    sim::machines::Machine& handheld() { return sim_->handheld(); }
    sim::machines::Machine& pc() { return sim_->pc(); }
    sim::hw::ScanEngine& engine() { return *handheld().scanEngine(); }
    sim::fs::MemoryFileSystem& handheldFiles();
    sim::fs::MemoryFileSystem& pcFiles();
    sim::fs::MemoryFileSystem& cardFiles();
    sim::ui::Operator& person() { return handheldPerson_; }
    sim::ui::Operator& pcPerson() { return pcPerson_; }
    ChaosDice& dice() { return dice_; }
    FaultTally& faults() { return faults_; }

    // Powers the handheld on (Codewick starts) and runs until everything waits; false when
    // Codewick did not start or ended during its start-up.
    bool boot();
    // Starts Codewick again from its image and runs until everything waits.
    bool startCodewick();
    bool codewickRunning() const;
    // The running Codewick's settings record; empty while none runs.
    std::optional<codewick::settings::SettingsRecord> record() const;
    // Asks Codewick to exit and runs until every handheld program has ended.
    void exitCodewick();
    // Ends every handheld program at once, as a power cut does.
    void killHandheldPrograms();
    void killCodewick();

    // Runs until every thread waits; a run that does not get there within `limit` is noted as
    // a violation. Any message box left open is answered, as a person would.
    void settle(Micros limit, const std::string& what);
    // Presses the scan button (the key taken over, or key 0) for `hold`.
    void pressScanButton(Micros hold);

    // A stretch of the run in which a program was killed: the barcodes the engine handed over
    // in it may have been typed in part only.
    struct Interruption {
        std::size_t deliveredFrom = 0;
        std::size_t typedFrom = 0;
        std::size_t deliveredTo = 0;
        std::size_t typedTo = 0;
    };
    void beginInterruption();
    void endInterruption();
    const std::vector<Interruption>& interruptions() const { return interruptions_; }

    // Everything typed since the start, read back from the injected key events by the US layout.
    std::string typedText() const;
    // The values the PC wrote to the handheld's update status, in order.
    const std::vector<std::uint32_t>& updateStatusWrites() const { return statusWrites_; }
    // The key bindings before any program ran.
    const KeyBindingSnapshot& factoryBindings() const { return factoryBindings_; }

    // Violations noticed while the run went on; the checks at the end add theirs.
    std::vector<std::string> problems;

private:
    static std::uint32_t runCodewick(platform::System& system);
    static ChaosWorld*& current();
    void answerMessageBoxes();
    void addBindingsFromSeed();

    std::unique_ptr<kit::KitSimulation> sim_;
    ChaosDice dice_;
    FaultTally faults_;
    sim::ui::Operator handheldPerson_;
    sim::ui::Operator pcPerson_;
    KeyBindingSnapshot factoryBindings_;
    std::vector<std::uint32_t> statusWrites_;
    std::vector<Interruption> interruptions_;
    codewick::shell::CodewickShell* codewick_ = nullptr;
};

}  // namespace chaos
