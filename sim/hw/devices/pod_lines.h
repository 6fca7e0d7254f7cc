#pragma once
// The handheld's hardware behind the device platform library: 32 general-purpose I/O lines,
// the barcode pod's I2C identification register, and the power state.
//
// Library face: one method per library function, with its name and arguments. The line and
// power calls answer kLineCallDone (1), or kLineCallRefused (0) for bad arguments;
// QXGetI2CRegister answers kI2CDone (0) or non-zero. A refused call changes nothing. Every
// library call, refused or not, is logged in order.
//
// Control face, for tests and the simulated engine: fit or remove a pod, drive the levels the
// outside puts on the lines, read any line, watch the handheld's outputs. It is not logged.
//
// Lines start as plain inputs at level 0 with output latches 0 and no pull or suspend mode
// set. An output latch keeps its level while the line is an input and shows once the line turns
// output, as port latches do.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/hw/devices/pod_lines_observer.h"
#include "sim/records/record_ring.h"

namespace sim::hw {

inline constexpr std::uint32_t kLineCount = 32;

// Identification register values of the pods the handheld takes.
inline constexpr std::uint8_t kShieldedPod = 0x20;
inline constexpr std::uint8_t kNonShieldedPod = 0x21;

inline constexpr std::uint32_t kLineCallDone = 1;
inline constexpr std::uint32_t kLineCallRefused = 0;
inline constexpr std::uint32_t kI2CDone = 0;
inline constexpr std::uint32_t kI2CBadArguments = 1;
inline constexpr std::uint32_t kI2CNoDevice = 2;  // no pod answers on the bus

// The identification read: {device address, register, value out}.
inline constexpr std::uint8_t kPodI2CAddress = 0x20;
inline constexpr std::uint8_t kPodIdRegister = 0x00;
inline constexpr std::uint32_t kI2CBufferLength = 3;

// Mode codes the library knows.
inline constexpr std::uint32_t kPullModes[] = {0xC000, 0xA000};
inline constexpr std::uint32_t kSuspendModes[] = {0x200, 0x280, 0x300};

// One library call as logged.
struct PodCall {
    std::string function;      // exported name, "QXSetGPIO"
    std::uint32_t first = 0;   // first value argument; QXGetGPIO: the word as left on return
    std::uint32_t second = 0;  // second value argument; QXGetI2CRegister: the length
    std::uint32_t result = 0;
    bool nullPointer = false;  // QXGetGPIO, QXGetI2CRegister: the pointer passed was null
    // QXGetI2CRegister: the buffer as left on return, its first `bufferBytes` bytes.
    std::array<std::uint8_t, kI2CBufferLength> buffer{};
    std::uint32_t bufferBytes = 0;
};

struct LineState {
    bool outputLevel = false;  // the latch
    bool inputLevel = false;   // what the outside drives
    bool output = false;       // direction
    bool alternate = false;
    std::uint32_t pull = 0;  // 0: never set
    std::uint32_t suspend = 0;
};

class PodLines {
public:
    // Library face.
    // Stores the line levels: an output reads back its latch, an input what is driven onto it.
    std::uint32_t QXGetGPIO(std::uint32_t* levels);
    std::uint32_t QXSetGPIO(std::uint32_t value, std::uint32_t mask);
    std::uint32_t QXSetGPIODirection(std::uint32_t value, std::uint32_t mask);
    std::uint32_t QXSetGPIOAltState(std::uint32_t value, std::uint32_t mask);
    // `line` is one line's bit; `mode` one of kPullModes / kSuspendModes.
    std::uint32_t QXSetGPIOPull(std::uint32_t line, std::uint32_t mode);
    std::uint32_t QXSetGPIOSuspend(std::uint32_t line, std::uint32_t mode);
    // `buffer` {0x20, 0x00, out}, `length` 3: with a pod fitted, out := its identification.
    std::uint32_t QXGetI2CRegister(std::uint8_t* buffer, std::uint32_t length);
    std::uint32_t QXSetPower(std::uint32_t mode);

    // Control face.
    // A pod put in or taken out, at any time, as a person does: the observer is told (the
    // engine in it comes and goes with it).
    void fitPod(std::uint8_t identification);
    void removePod();
    bool podFitted() const { return podFitted_; }
    // The handheld's own power, which feeds the pod: while it is off the pod has none, whatever
    // the lines say (the observer is told as for a pod taken out).
    void setSupplied(bool on);
    bool supplied() const { return supplied_; }
    // The handheld lost its power: every line is back as at power-on (a plain input, latch 0, no
    // pull or suspend mode, no power mode). The pod stays fitted and the log is kept.
    void reset();
    std::uint8_t podIdentification() const { return podIdentification_; }
    // Line numbers 0 ... 31; false for any other.
    bool driveInput(std::uint32_t line, bool high);
    // The default state for a line number out of range.
    LineState line(std::uint32_t line) const;
    std::uint32_t outputLatches() const { return latches_; }
    std::uint32_t inputLevels() const { return inputs_; }
    std::uint32_t directions() const { return directions_; }
    std::uint32_t alternates() const { return alternates_; }
    // Lines the handheld drives high: outputs whose latch is 1.
    std::uint32_t drivenHigh() const { return latches_ & directions_; }
    // 0 until QXSetPower is called, then its last mode.
    std::uint32_t powerMode() const { return powerMode_; }
    // One observer, or none (nullptr); it must outlive its registration.
    void setObserver(PodLinesObserver* observer) { observer_ = observer; }

    // The newest kLogKept calls, so a long session's memory stays flat.
    static constexpr std::size_t kLogKept = 4096;
    const records::RecordRing<PodCall>& log() const { return log_; }
    void clearLog() { log_.clear(); }
    // The log as lines: "QXSetGPIO(0x00000010, 0x00000010) = 1".
    std::vector<std::string> logLines() const;
    static std::string callText(const PodCall& call);

private:
    std::uint32_t setMasked(const char* function, std::uint32_t* word, std::uint32_t value,
                            std::uint32_t mask);
    std::uint32_t setLineMode(const char* function, std::array<std::uint32_t, kLineCount>* modes,
                              std::uint32_t line, std::uint32_t mode, bool known);
    std::uint32_t logged(const PodCall& call);
    void notify(std::uint32_t before);

    std::uint32_t latches_ = 0;
    std::uint32_t inputs_ = 0;
    std::uint32_t directions_ = 0;
    std::uint32_t alternates_ = 0;
    std::array<std::uint32_t, kLineCount> pulls_{};
    std::array<std::uint32_t, kLineCount> suspends_{};
    bool podFitted_ = false;
    bool supplied_ = true;
    std::uint8_t podIdentification_ = 0;
    std::uint32_t powerMode_ = 0;
    PodLinesObserver* observer_ = nullptr;
    records::RecordRing<PodCall> log_{kLogKept};
};

}  // namespace sim::hw
