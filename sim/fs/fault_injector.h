#pragma once
// Faults a test arranges for the in-memory file system, all counted from when they are set, so a
// run with the same calls fails at the same call every time.
//
// - failCall: the nth call of one kind from now fails with a chosen error, doing nothing.
// - shortenNextWrite: the next write stores only the first bytes and reports success with that
//   count, as a device that gives up early does.
// - cutPowerAfter: after that many more bytes written in total the power goes. The write that
//   crosses the cut stores the bytes before it and fails with kErrorNotReady; from then every
//   call fails with kErrorNotReady until restorePower. What was written stays.
#include <cstdint>
#include <optional>
#include <vector>

namespace sim::fs {

enum class FsOperation {
    kOpen,
    kRead,
    kWrite,
    kSeek,
    kRemove,
    kReplace,
    kCreateDirectory,
    kRemoveDirectory,
    kAttributes,
    kList,
};

class FaultInjector {
public:
    // The control face.

    // `nth` 1 (or 0) is the next call of `operation`. Several may be pending, for one kind or many;
    // when two fall on the same call the one set first gives the error.
    void failCall(FsOperation operation, std::uint32_t nth, std::uint32_t error);
    void shortenNextWrite(std::uint32_t bytes);
    // 0 cuts the power at once.
    void cutPowerAfter(std::uint64_t bytes);
    void restorePower();
    bool powerIsOff() const { return powerOff_; }
    // Drops every pending fault and restores the power.
    void clear();

    // The file system's side.

    // Called first by every operation: the error it must fail with, or kErrorSuccess.
    std::uint32_t enter(FsOperation operation);
    // How many of the `count` bytes a write may store; spends the short write.
    // `*cutByPower` says the power goes inside this write, after the bytes allowed.
    std::uint32_t allowWrite(std::uint32_t count, bool* cutByPower);
    // Counts the bytes a write stored against the power budget; the power goes when it is spent.
    void recordWritten(std::uint32_t bytes);

private:
    struct PendingFailure {
        FsOperation operation;
        std::uint32_t callsLeft;
        std::uint32_t error;
    };

    std::vector<PendingFailure> failures_;
    std::optional<std::uint32_t> shortWrite_;
    std::optional<std::uint64_t> powerBudget_;
    bool powerOff_ = false;
};

}  // namespace sim::fs
