/*
 * Builds the simulated handheld and PC for one seed and gives a journey the means to start, stop,
 * kill and use the programs on them. Codewick runs through an entry of this class, which notes the
 * live shell so that its settings record can be read from outside. A hook on the registry collects
 * the update status as it is written, and typed text is rebuilt from the keyboard log. Problems
 * met on the way are noted and the run goes on; the checks at its end report them.
 */
#include "tests/chaos/chaos_world.h"

#include <algorithm>
#include <string_view>

#include "codewick/shell/codewick_program.h"
#include "codewick/shell/codewick_shell.h"
#include "contracts/device_facts.h"
#include "kit/factory_image.h"
#include "kit/kit_programs.h"
#include "kit/kit_simulation.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "pressling/pressling_program.h"
#include "sim/hw/keys/key_bindings.h"
#include "sim/hw/keys/notes_app.h"

namespace chaos {

namespace {

using sim::kernel::seconds;
using sim::registry::RegistryRoot;

constexpr std::u16string_view kUpdateStatusValue = u"DesktopUpdate";

// The preemption rate follows from the seed and stays between 10 and 899: seed 1 gives 47, seed 24
// gives 898, and seed 25 wraps round to 45.
sim::machines::SimulationOptions chaosOptions(std::uint64_t seed, bool trace) {
    sim::machines::SimulationOptions options;
    options.scheduler.chaos = true;
    options.scheduler.seed = seed;
    options.scheduler.trace = trace;
    // From rare to frequent preemption, so both long and short runs of one thread occur.
    options.scheduler.preemptPerMille = static_cast<std::uint32_t>(10 + (seed * 37) % 890);
    return options;
}

// A binding of the driver's own that the factory does not have: the mapping must back it up
// and give it back byte for byte.
struct ExtraBinding {
    bool hold;
    std::uint32_t key;
    std::u16string_view appName;
    std::uint32_t scanCode;
};

// The rows are drawn in this order from the seeded dice. Adding, removing or moving one shifts the
// later draws, so a known seed then builds another world.
constexpr ExtraBinding kExtraBindings[] = {
    {false, 0, u"\\Windows\\Camera.exe", 0x5B},
    {true, 0, u"\\Windows\\Contacts.exe", 0x5C},
    {false, 1, u"\\Windows\\Calendar.exe", 0x5D},
    {true, 2, u"\\Windows\\Camera.exe", 0x5E},
};

// Appends the key as one digit, so it holds for keys 0 to 9: key 2 gives a path ending in \2.
std::u16string pressHoldPath(std::uint32_t key) {
    return u"ControlPanel\\Keybd\\PressHold\\" +
           std::u16string(1, static_cast<char16_t>(u'0' + key));
}

}  // namespace

// The world of this host thread: its programs run on it, as fibers of its simulation.
ChaosWorld*& ChaosWorld::current() {
    // One pointer for each host thread, so worlds side by side do not see each other, while the
    // fibers of one simulation share theirs.
    thread_local ChaosWorld* world = nullptr;
    return world;
}

ChaosWorld::ChaosWorld(std::uint64_t seed, bool trace)
    : sim_(std::make_unique<kit::KitSimulation>(chaosOptions(seed, trace))),
      dice_(seed),
      handheldPerson_(sim_->handheld()),
      pcPerson_(sim_->pc()) {
    // Set before a program can start, since runCodewick finds its world through it.
    current() = this;
    // Codewick as the kit installs it, with its windows; its entry also lets the run read the
    // settings record of the Codewick that runs.
    const sim::machines::ProgramInfo* kit =
        sim_->programs().find(codewick::shell::kCodewickProgramId);
    // Works on a copy of the kit's entry and changes nothing but the function to run, so the id
    // and the rest stay as the kit has them.
    sim::machines::ProgramInfo program = *kit;
    program.entry = &ChaosWorld::runCodewick;
    sim_->programs().add(program);
    // Comes before the snapshot, so that the extra bindings belong to the state that has to be
    // given back at the end.
    addBindingsFromSeed();
    factoryBindings_ = KeyBindingSnapshot::take(handheld().registry());
    auto& registry = handheld().registry();
    registry.onValueWritten([this, &registry](sim::registry::RegistryStore::KeyId key,
                                              const sim::registry::RegistryValue& value) {
        sim::registry::RegistryStore::KeyId facts = sim::registry::RegistryStore::kNoKey;
        // A value of the same name under another key must not count, so the written key is
        // compared with the facts key. The name and the size are tested first, which spares
        // opening that key for other values, and the size of 4 makes the byte reads below valid.
        if (value.name != kUpdateStatusValue || value.data.size() != 4 ||
            registry.openKey(registry.rootKey(RegistryRoot::kLocalMachine), contracts::kFactsKey,
                             &facts) != 0 ||
            facts != key) {
            return;
        }
        // Puts the four bytes together with the lowest first: F4 01 00 00 becomes 500.
        statusWrites_.push_back(static_cast<std::uint32_t>(value.data[0]) |
                                static_cast<std::uint32_t>(value.data[1]) << 8 |
                                static_cast<std::uint32_t>(value.data[2]) << 16 |
                                static_cast<std::uint32_t>(value.data[3]) << 24);
    });
}

ChaosWorld::~ChaosWorld() {
    // The hook holds this world's address, so it goes first. The simulation goes next, while the
    // other members and current() still exist, because a program that unwinds with it may still
    // clear codewick_ through its Forget.
    handheld().registry().onValueWritten(nullptr);
    sim_.reset();
    current() = nullptr;
}

void ChaosWorld::addBindingsFromSeed() {
    auto& registry = handheld().registry();
    for (const ExtraBinding& binding : kExtraBindings) {
        // A row that is passed over takes one draw and a chosen one takes two, in a fixed order,
        // so the seed alone decides the bindings.
        if (!dice_.chance(400)) {
            continue;
        }
        const std::u16string path = binding.hold ? pressHoldPath(binding.key)
                                                 : sim::hw::pressReleaseBindingPath(binding.key);
        registry.setString(RegistryRoot::kCurrentUser, path, u"AppName", binding.appName);
        registry.setDword(RegistryRoot::kCurrentUser, path, u"ScanCode", binding.scanCode);
        // CmdLine is left out for some bindings, so both forms occur among the bindings to be
        // restored.
        if (dice_.chance(500)) {
            registry.setString(RegistryRoot::kCurrentUser, path, u"CmdLine", u"-chaos");
        }
    }
}

sim::fs::MemoryFileSystem& ChaosWorld::handheldFiles() {
    // An unchecked cast: it holds as long as the machine keeps its files in a MemoryFileSystem.
    return static_cast<sim::fs::MemoryFileSystem&>(handheld().files());
}
sim::fs::MemoryFileSystem& ChaosWorld::pcFiles() {
    return static_cast<sim::fs::MemoryFileSystem&>(pc().files());
}
sim::fs::MemoryFileSystem& ChaosWorld::cardFiles() {
    return handheld().devices()->card.files();
}

// A static function, because a program's entry is a plain function pointer without room for a
// world; hence the lookup through current().
std::uint32_t ChaosWorld::runCodewick(platform::System& system) {
    ChaosWorld& world = *current();
    // Must be declared before forget. Locals are destroyed in reverse order, so codewick_ is
    // cleared while the shell still exists and does not point to a destroyed one.
    const auto shell = std::make_unique<codewick::shell::CodewickShell>(system);
    // Forgotten also when the process is killed and its thread unwinds.
    struct Forget {
        ChaosWorld& world;
        codewick::shell::CodewickShell* shell;
        ~Forget() {
            if (world.codewick_ == shell) {
                world.codewick_ = nullptr;
            }
        }
    } forget{world, shell.get()};
    // The first shell keeps the place. A second Codewick started beside it is not recorded, and
    // the test in ~Forget keeps its end from clearing the first one's pointer.
    if (world.codewick_ == nullptr) {
        world.codewick_ = shell.get();
    }
    return shell->winMain(platform::kSwShow);
}

bool ChaosWorld::boot() {
    if (!kit::bootHandheld(handheld())) {
        problems.push_back("the handheld's Codewick image does not start");
        return false;
    }
    settle(seconds(120), "the start-up");
    // Asked again after settling, because Codewick may have started and then ended by itself.
    // Running past the limit is noted by settle and does not make this false.
    return codewickRunning();
}

bool ChaosWorld::startCodewick() {
    return boot();
}

bool ChaosWorld::codewickRunning() const {
    return !sim_->handheld().running(codewick::shell::kCodewickProgramId).empty();
}

std::optional<codewick::settings::SettingsRecord> ChaosWorld::record() const {
    // codewick_ is set only while a shell is in runCodewick. The record is returned by value, so
    // it can still be compared after that Codewick has gone.
    if (codewick_ == nullptr) {
        return std::nullopt;
    }
    return codewick_->app().record();
}

void ChaosWorld::exitCodewick() {
    // Makes the call harmless when a journey has already ended Codewick; nothing is waited for
    // then.
    if (!codewickRunning()) {
        return;
    }
    kit::requestCodewickExit(handheld());
    // Pressling must end as well as Codewick. A deadlock is told apart from a slow exit because
    // its report shows what the threads were waiting for.
    const auto result = sim_->runUntil(
        [&] {
            return !codewickRunning() && handheld().running(pressling::kPresslingProgramId).empty();
        },
        seconds(120));
    if (result.status == sim::kernel::RunStatus::Deadlock) {
        problems.push_back("deadlock while Codewick exits:\n" + result.report);
    } else if (result.status == sim::kernel::RunStatus::LimitReached) {
        problems.push_back("Codewick did not exit within 120 s of being asked");
    }
}

void ChaosWorld::killHandheldPrograms() {
    for (const auto& process : handheld().processes()) {
        if (!process->ended()) {
            process->terminate(sim_->scheduler(), 1);
        }
    }
    // Comes after the loop and lets no virtual time pass, so the programs end at the same virtual
    // moment.
    sim_->runFor(0);
}

void ChaosWorld::killCodewick() {
    for (sim::machines::Process* process :
         handheld().running(codewick::shell::kCodewickProgramId)) {
        process->terminate(sim_->scheduler(), 1);
    }
    sim_->runFor(0);
}

void ChaosWorld::answerMessageBoxes() {
    // An answer can bring up another box, hence the rounds; the limit of eight keeps a box that
    // returns each time from holding the run forever.
    for (int round = 0; round < 8; ++round) {
        bool answered = false;
        for (sim::ui::Operator* someone : {&handheldPerson_, &pcPerson_}) {
            if (someone->openMessageBox() != nullptr) {
                // Yes is tried only when OK was not accepted, which covers boxes that offer Yes
                // and No.
                answered = static_cast<bool>(someone->answer(platform::kIdOk)) ||
                           static_cast<bool>(someone->answer(platform::kIdYes));
            }
        }
        if (!answered) {
            return;
        }
        sim_->runUntilIdle(seconds(60));
    }
}

void ChaosWorld::settle(Micros limit, const std::string& what) {
    // The limit covers this wait alone. The boxes are answered afterwards, even when the limit was
    // reached, and that can add up to eight waits of 60 s.
    const auto result = sim_->runUntilIdle(limit);
    if (result.status != sim::kernel::RunStatus::Satisfied) {
        problems.push_back(what + ": still busy after " + std::to_string(limit / 1000000) +
                           " s of virtual time");
    }
    answerMessageBoxes();
}

void ChaosWorld::pressScanButton(Micros hold) {
    const auto taken = handheld().registry().getDword(
        RegistryRoot::kCurrentUser, sim::hw::kPressReleaseRootPath, u"CurrentScanKey");
    // With CurrentScanKey at 2 this holds key 2; a missing value, or one of 4 or more, falls back
    // to key 0.
    handheld().keys()->hold(taken && *taken < 4 ? *taken : 0, hold);
}

// Notes how much was handed over and typed so far, as the start of the stretch; call it before the
// kill. After one whole "AB\r", deliveredFrom is 1 and typedFrom is 3.
void ChaosWorld::beginInterruption() {
    Interruption cut;
    cut.deliveredFrom = engine().deliveredBarcodes().size();
    cut.typedFrom = typedText().size();
    interruptions_.push_back(cut);
}

void ChaosWorld::endInterruption() {
    // Closes the latest stretch, so a beginInterruption must come first. The ends are sizes, one
    // past the last barcode and character inside.
    Interruption& cut = interruptions_.back();
    cut.deliveredTo = engine().deliveredBarcodes().size();
    cut.typedTo = typedText().size();
}

std::string ChaosWorld::typedText() const {
    // Each call replays the whole key log through a new reader, so no state carries over from an
    // earlier call. The positions kept in interruptions_ stay valid because later key events add
    // to the end of the text.
    sim::hw::NotesApp reader;
    for (const sim::hw::KeyEvent& event : sim_->handheld().keyboardLog().events()) {
        reader.keyEvent(event);
    }
    return reader.typedText();
}

}  // namespace chaos
