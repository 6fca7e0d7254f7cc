#pragma once
// The handheld kernel's own I/O controls (kernelIoControl): a table of codes with the answer
// each gives, which tests and the simulator set.
//
// Two codes are known from the factory: the boot loader's information (a 156-byte record with
// the version text at byte 32) and the pod board's identification (input the query byte 0x43,
// a 4-byte word out). Any code may be given another answer or made to fail. A code without an
// answer fails with kErrorNotSupported; an input other than the one a code requires (when it
// requires one) with kErrorInvalidParameter; an output buffer smaller than the answer with
// kErrorInsufficientBuffer. Every call is recorded.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace sim::hw {

struct KernelIoCall {
    std::uint32_t code = 0;
    std::vector<std::uint8_t> input;
    std::uint32_t outputSize = 0;
    std::uint32_t result = 0;
};

class KernelIoControls {
public:
    // The boot loader's version text, and the board word of a pod that carries the scan engine.
    static constexpr std::u16string_view kDefaultBootLoaderVersion = u"10.2.1";
    static constexpr std::uint32_t kDefaultPodBoardId = 0x00054434u;

    KernelIoControls();

    // Library face: a platform error code; `*returned` gets the answer's size on success.
    std::uint32_t call(std::uint32_t code, std::span<const std::uint8_t> input,
                       std::span<std::uint8_t> output, std::uint32_t* returned);

    // Control face.
    // The boot loader record with `text` at its version place (cut to fit the record; the
    // caller decides whether it ends within 8 characters).
    void setBootLoaderVersion(std::u16string_view text);
    void setPodBoardId(std::uint32_t id);
    // Any code: the bytes it answers, and the exact input it requires (none: any input).
    void setAnswer(std::uint32_t code, std::vector<std::uint8_t> output,
                   std::optional<std::vector<std::uint8_t>> requiredInput = std::nullopt);
    void removeAnswer(std::uint32_t code);
    // The code fails with `error` until cleared (nullopt).
    void failCode(std::uint32_t code, std::optional<std::uint32_t> error);

    const std::vector<KernelIoCall>& calls() const { return calls_; }

private:
    struct Answer {
        std::vector<std::uint8_t> output;
        std::optional<std::vector<std::uint8_t>> requiredInput;
    };

    std::uint32_t answer(std::uint32_t code, std::span<const std::uint8_t> input,
                         std::span<std::uint8_t> output, std::uint32_t* returned) const;

    std::map<std::uint32_t, Answer> answers_;
    std::map<std::uint32_t, std::uint32_t> failures_;
    std::vector<KernelIoCall> calls_;
};

}  // namespace sim::hw
