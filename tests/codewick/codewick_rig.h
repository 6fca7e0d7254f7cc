#pragma once
// A simulated handheld as it leaves the factory, with Codewick run on it as a program: the
// whole application object, its windows stood in for by recorders that note each beep, picture,
// message box and Test page command with its virtual time. The hardware keys, Pressling, the
// keyboard driver, the scan engine and the notes application are the handheld's own.
//
// The rig's recorders and the running application are read between runs of the simulation
// (the driver runs alone then).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "codewick/scanning/scan_feedback.h"
#include "codewick/scanning/test_page_command.h"
#include "codewick/settings/settings_fields.h"
#include "codewick/shell/codewick_app.h"
#include "codewick/shell/message_boxes.h"
#include "codewick/shell/power_on_box.h"
#include "kit/factory_settings.h"
#include "kit/kit_simulation.h"
#include "sim/fs/memory_file_system.h"
#include "sim/machines/process.h"
#include "sim/machines/program_image.h"
#include "tests/support/started_process.h"

namespace codewick::testing {

using sim::kernel::Micros;

constexpr char16_t kLastUserPath[] = u"\\Program Files\\Codewick\\LastUser.cfg";

struct FeedbackRecord {
    enum class Kind { Beep, Show, Destroy };
    Kind kind;
    std::uint32_t value;  // beep type or picture template
    Micros time;
    friend bool operator==(const FeedbackRecord&, const FeedbackRecord&) = default;
};

class RecordingScanFeedback final : public scanning::ScanFeedback {
public:
    explicit RecordingScanFeedback(const sim::kernel::Scheduler& scheduler)
        : scheduler_(scheduler) {}
    void messageBeep(std::uint32_t type) override { add(FeedbackRecord::Kind::Beep, type); }
    void showPicture(std::uint16_t id) override { add(FeedbackRecord::Kind::Show, id); }
    void destroyPicture() override { add(FeedbackRecord::Kind::Destroy, 0); }

    std::vector<FeedbackRecord> records;

private:
    void add(FeedbackRecord::Kind kind, std::uint32_t value) {
        records.push_back({kind, value, scheduler_.now()});
    }
    const sim::kernel::Scheduler& scheduler_;
};

class RecordingMessageBoxes final : public shell::MessageBoxes {
public:
    void showMessage(const char16_t* text) override { texts.emplace_back(text); }
    std::vector<std::u16string> texts;
};

class RecordingTestPage final : public scanning::TestPageCommand {
public:
    void sendScanCommand(platform::Hwnd page) override { pages.push_back(page); }
    std::vector<platform::Hwnd> pages;
};

// The power-on box: every call in order, with its virtual time; the bar's position as it would
// show.
class RecordingPowerOnBox final : public shell::PowerOnBox {
public:
    explicit RecordingPowerOnBox(const sim::kernel::Scheduler& scheduler) : scheduler_(scheduler) {}
    void setStatusText(const char16_t* text) override {
        add("text " + std::string(text, text + std::char_traits<char16_t>::length(text)));
    }
    void setProgressRange(int low, int high) override {
        add("range " + std::to_string(low) + " " + std::to_string(high));
    }
    void setProgressStep(int newStep) override {
        step = newStep;
        add("step " + std::to_string(newStep));
    }
    void setProgressPosition(int newPosition) override {
        position = newPosition;
        add("position " + std::to_string(newPosition));
    }
    void stepIt() override {
        position += step;
        add("stepIt");
    }
    void bringBoxToForeground() override { add("foreground"); }
    void hide() override { add("hide"); }
    void close() override {
        closed = true;
        add("close");
    }

    std::vector<std::string> calls;
    std::vector<Micros> times;
    int step = 0;
    int position = 0;
    bool closed = false;

private:
    void add(std::string call) {
        calls.push_back(std::move(call));
        times.push_back(scheduler_.now());
    }
    const sim::kernel::Scheduler& scheduler_;
};

class CodewickRig {
public:
    static constexpr char kProgramId[] = "codewick-under-test";
    static constexpr char16_t kImagePath[] = u"\\Windows\\CodewickUnderTest.exe";

    explicit CodewickRig(sim::machines::SimulationOptions options = {}) : sim(options) {
        current() = this;
        sim.programs().add({kProgramId, &runCodewick, true});
        files().writeFile(kImagePath, sim::machines::makeProgramImage(kProgramId));
    }
    ~CodewickRig() {
        sim.scheduler().killAll();
        current() = nullptr;
    }
    CodewickRig(const CodewickRig&) = delete;
    CodewickRig& operator=(const CodewickRig&) = delete;

    sim::machines::Machine& handheld() { return sim.handheld(); }
    sim::hw::ScanEngine& engine() { return *handheld().scanEngine(); }
    sim::hw::KeyboardDriver& keys() { return *handheld().keys(); }
    sim::hw::SerialTrace& wire() { return handheld().serialLine()->trace(); }
    sim::fs::MemoryFileSystem& files() {
        return static_cast<sim::fs::MemoryFileSystem&>(handheld().files());
    }
    Micros now() { return sim.scheduler().now(); }
    std::string typed() { return handheld().notes()->typedText(); }
    std::vector<std::u16string> debugTexts() { return handheld().debugLog().texts(); }

    // Rewrites LastUser.cfg with the factory record and these bytes changed; before start().
    void setSettings(std::initializer_list<std::pair<settings::Field, std::uint8_t>> changes) {
        for (const auto& [field, value] : changes) {
            record_[field] = value;
        }
        files().writeFile(kLastUserPath, record_);
    }

    // Starts Codewick and runs until its power-on box has closed.
    void start() {
        process = talvik::testing::started(handheld().startProcess(kImagePath, u""));
        sim.runUntil([&] { return box.closed; }, sim::kernel::seconds(30));
    }
    // Starts it and runs on until every thread waits (the start-up done, the scan thread idle).
    void startAndSettle() {
        start();
        sim.runUntilIdle(sim::kernel::seconds(30));
    }
    bool running() const { return process != nullptr && !process->ended(); }

    // Asks Codewick to exit as "Power Down Barcode and Exit" does, and runs until it has.
    void exit() {
        requestExit();
        sim.runUntil([&] { return !running(); }, sim::kernel::seconds(600));
    }
    void requestExit() {
        auto event = handheld().names().findEvent(shell::kCodewickExitEventName);
        if (event != nullptr) {
            event->set(sim.scheduler());
        }
    }

    kit::KitSimulation sim;
    RecordingScanFeedback scans{sim.scheduler()};
    RecordingMessageBoxes messages;
    RecordingPowerOnBox box{sim.scheduler()};
    RecordingTestPage testPage;
    // While Codewick runs.
    shell::CodewickApp* app = nullptr;
    std::shared_ptr<sim::machines::Process> process;

private:
    static CodewickRig*& current() {
        static CodewickRig* rig = nullptr;
        return rig;
    }
    static std::uint32_t runCodewick(platform::System& system) {
        CodewickRig& rig = *current();
        shell::CodewickUserInterface ui;
        ui.messages = &rig.messages;
        ui.powerOnBox = &rig.box;
        ui.scanFeedback = &rig.scans;
        ui.testPage = &rig.testPage;
        auto app = std::make_unique<shell::CodewickApp>(system, ui);
        // Cleared also when the process is killed and the thread unwinds.
        struct Forget {
            CodewickRig& rig;
            ~Forget() { rig.app = nullptr; }
        } forget{rig};
        rig.app = app.get();
        return app->run();
    }

    kit::FactorySettings record_ = kit::factorySettingsRecord();
};

}  // namespace codewick::testing
