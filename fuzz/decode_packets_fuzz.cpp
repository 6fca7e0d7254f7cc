// The packets of a scan come from the engine over the serial line: whatever bytes arrive,
// ReadDecodeResult must end with one of its codes, acknowledge or reject every packet it took,
// and never write beyond its decode area.
//
// An input is an options byte (the data format in force, for the no-read test) and then the
// bytes the engine sends, frame after frame. The custom mutator puts the lengths' checksums
// right after every mutation, leaving one frame in sixteen with a bad one, so the search goes
// past the checksum test. The bytes travel over the simulated line into Codewick's own link,
// sent packet by packet as the engine would.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "codewick/engine/barcode_pod.h"
#include "codewick/engine/engine_link.h"
#include "codewick/engine/engine_lock.h"
#include "codewick/engine/engine_wake.h"
#include "codewick/scanning/decode_reader.h"
#include "codewick/settings/settings_record.h"
#include "fuzz/support/handheld_program.h"
#include "fuzz/support/packet_frames.h"
#include "fuzz/support/scripted_engine.h"
#include "kit/kit_simulation.h"
#include "sim/hw/serial/serial_line.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

using codewick::engine::LinkError;

constexpr std::uint32_t kPacketTimeoutMs = 100;
constexpr std::uint8_t kDataFormats = 8;
constexpr std::size_t kMostInputBytes = 16384;

class SilentUserInterface final : public codewick::engine::PodUserInterface {
public:
    void showMessage(const char16_t*) override {}
    void hidePowerOnBox() override {}
    void stopRunning() override {}
    void closeWedgeWindow() override {}
};

struct Input {
    std::uint8_t dataFormat = 0;
    std::span<const std::uint8_t> wire;
    bool finished = false;
};

// One simulation for the whole run, its reader program waiting between inputs: a fresh
// simulation per input would cost more than the scan itself. Each input finds the line empty
// and the reader's objects as every scan finds them.
struct Rig {
    Rig();
    kit::KitSimulation simulation;
    platform::System* system = nullptr;
    platform::Handle next{};
    Input* input = nullptr;
};
Rig* gRig = nullptr;

bool knownCode(LinkError code) {
    switch (code) {
        case LinkError::Ok:
        case LinkError::NoRead:
        case LinkError::BadChecksum:
        case LinkError::UnexpectedPacket:
        case LinkError::ReadBodyFailed:
        case LinkError::PacketLengthMismatch:
        case LinkError::LengthReadFailed:
        case LinkError::NothingReceived:
            return true;
        default:
            return false;
    }
}

std::uint32_t readerProgram(platform::System& system) {
    Rig& rig = *gRig;
    SilentUserInterface ui;
    codewick::engine::EngineWake wake(system, ui);
    codewick::engine::EngineLink link(system, wake);
    codewick::engine::EngineLock lock;
    codewick::engine::BarcodePod pod(system, link, ui, lock);
    if (!pod.OpenBarcodePod()) {
        std::abort();  // the handheld's pod always opens
    }
    codewick::settings::SettingsRecord record;
    codewick::scanning::DecodeReader reader(system, link, record);
    codewick::scanning::DecodedResult result;
    rig.system = &system;
    rig.next = system.kernel().createEvent(false, false, nullptr);
    for (;;) {
        system.kernel().waitForSingleObject(rig.next, platform::kInfinite);
        Input& input = *rig.input;
        record[codewick::settings::dataFormat] = input.dataFormat;
        talvik::fuzz::ScriptedEngine engine(rig.simulation.scheduler(),
                                            rig.simulation.handheld().serialLine()->device(),
                                            input.wire);
        engine.start();
        const LinkError code = reader.ReadDecodeResult(kPacketTimeoutMs, result);
        if (!knownCode(code) || link.lastLinkError() != code ||
            result.length() > codewick::scanning::kMaxDecodedData ||
            result.data()[result.length()] != 0) {
            std::abort();
        }
        input.finished = true;
    }
}

Rig::Rig() {
    gRig = this;
    simulation.handheld().removeScanEngine();
    // Every byte an input can hold finds room in the host's queue.
    simulation.handheld().serialLine()->host().setReceiveCapacity(kMostInputBytes);
    talvik::fuzz::startOnHandheld(simulation, "fuzz-decode", &readerProgram);
    simulation.runUntil([this] { return next.valid(); }, sim::kernel::seconds(60));
    if (!next.valid()) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static Rig* const rig = new Rig;  // kept to the end of the process
    sim::hw::SerialLine& line = *rig->simulation.handheld().serialLine();
    line.device().abortSending();
    line.host().discardReceived();
    Input input{static_cast<std::uint8_t>(data[0] % kDataFormats),
                std::span(data + 1, std::min(size - 1, kMostInputBytes))};
    rig->input = &input;
    rig->system->kernel().setEvent(rig->next);
    const sim::kernel::RunResult run =
        rig->simulation.runUntil([&] { return input.finished; }, sim::kernel::seconds(3600));
    rig->input = nullptr;
    if (run.status != sim::kernel::RunStatus::Satisfied ||
        !rig->simulation.scheduler().crashes().empty()) {
        std::abort();  // a hang, a crash of the program or a deadlock
    }
    return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    size = LLVMFuzzerMutate(data, size, maxSize);
    if (size > 1) {
        const std::uint32_t leaveBad = seed % 16 == 0 ? 1u << (seed / 16 % 8) : 0;
        talvik::fuzz::fixFrameChecksums(std::span(data + 1, size - 1), leaveBad);
    }
    return size;
}
