/*
 * Answers I/O control codes from one table, after looking in a second table of forced failures.
 * call zeroes the returned size, lets answer decide, and records the request with its result,
 * whether it succeeded or not. The constructor fills its two answers through the public setters,
 * so setting either again simply replaces the entry.
 */
#include "sim/hw/devices/kernel_io_controls.h"

#include <algorithm>
#include <cstring>

#include "platform/device_io.h"
#include "platform/results.h"

namespace sim::hw {

KernelIoControls::KernelIoControls() {
    setBootLoaderVersion(kDefaultBootLoaderVersion);
    setPodBoardId(kDefaultPodBoardId);
}

void KernelIoControls::setBootLoaderVersion(std::u16string_view text) {
    std::vector<std::uint8_t> record(platform::kBootLoaderInfoSize, 0);
    // Room for the text and a terminator after the version's place.
    const std::size_t room =
        (platform::kBootLoaderInfoSize - platform::kBootLoaderVersionOffset) / sizeof(char16_t) - 1;
    // With a 156-byte record and the text at byte 32, room is 124 / 2 - 1 = 61 characters. Longer
    // text is cut, and the zero fill supplies the terminator.
    const std::size_t count = std::min(text.size(), room);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = platform::kBootLoaderVersionOffset + i * sizeof(char16_t);
        // Low byte first whatever the host's byte order: the character 0x0031 is stored as 31 00.
        record[at] = static_cast<std::uint8_t>(text[i] & 0xFF);
        record[at + 1] = static_cast<std::uint8_t>(text[i] >> 8);
    }
    setAnswer(platform::kIoctlBootLoaderInfo, std::move(record));
}

void KernelIoControls::setPodBoardId(std::uint32_t id) {
    std::vector<std::uint8_t> word(sizeof id);
    // The word is in the host's byte order; on a little-endian host 0x00054434 becomes 34 44 05
    // 00.
    std::memcpy(word.data(), &id, sizeof id);
    setAnswer(platform::kIoctlPodBoardInfo, std::move(word),
              std::vector<std::uint8_t>{platform::kPodBoardQuery});
}

void KernelIoControls::setAnswer(std::uint32_t code, std::vector<std::uint8_t> output,
                                 std::optional<std::vector<std::uint8_t>> requiredInput) {
    // Replaces the whole entry, so leaving out requiredInput also lifts an earlier requirement.
    answers_[code] = Answer{std::move(output), std::move(requiredInput)};
}

void KernelIoControls::removeAnswer(std::uint32_t code) {
    answers_.erase(code);
}

void KernelIoControls::failCode(std::uint32_t code, std::optional<std::uint32_t> error) {
    // The answer table is untouched, so clearing the failure brings the code's earlier answer
    // back.
    if (error) {
        failures_[code] = *error;
    } else {
        failures_.erase(code);
    }
}

std::uint32_t KernelIoControls::answer(std::uint32_t code, std::span<const std::uint8_t> input,
                                       std::span<std::uint8_t> output,
                                       std::uint32_t* returned) const {
    if (auto failure = failures_.find(code); failure != failures_.end()) {
        return failure->second;
    }
    auto found = answers_.find(code);
    if (found == answers_.end()) {
        return platform::kErrorNotSupported;
    }
    const Answer& a = found->second;
    // Length and bytes must both match. An empty required vector demands empty input, while no
    // vector accepts anything.
    if (a.requiredInput && !std::ranges::equal(*a.requiredInput, input)) {
        return platform::kErrorInvalidParameter;
    }
    // The check must come before the copy, which writes the full answer. In a larger buffer the
    // bytes past the answer keep their values.
    if (output.size() < a.output.size()) {
        return platform::kErrorInsufficientBuffer;
    }
    std::copy(a.output.begin(), a.output.end(), output.begin());
    *returned = static_cast<std::uint32_t>(a.output.size());
    return platform::kErrorSuccess;
}

std::uint32_t KernelIoControls::call(std::uint32_t code, std::span<const std::uint8_t> input,
                                     std::span<std::uint8_t> output, std::uint32_t* returned) {
    *returned = 0;
    const std::uint32_t result = answer(code, input, output, returned);
    calls_.push_back({code, std::vector<std::uint8_t>(input.begin(), input.end()),
                      static_cast<std::uint32_t>(output.size()), result});
    return result;
}

}  // namespace sim::hw
