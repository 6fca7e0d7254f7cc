/*
 * Decides in two steps whether a barcode pod is there: a register read through a library loaded at
 * run time, then a board query through the kernel's I/O control. The second step runs only when
 * the first succeeds. A failure in either step counts as no pod, and only the first step writes to
 * the debug output.
 */
#include "infoquery/barcode_pod.h"

#include "platform/debug.h"
#include "platform/device_io.h"
#include "platform/qxapi.h"

namespace infoquery {

namespace {

// The pod's identification register, read through the I2C bus: device 0x20, register 0.
constexpr std::uint8_t kPodBusAddress = 0x20;
constexpr std::uint8_t kPodRegister = 0x00;
// A pod answers with 0x20 to 0x3F.
constexpr std::uint8_t kPodIdMask = 0xE0;
constexpr std::uint8_t kPodId = 0x20;

// The pod boards that carry a scan engine.
constexpr std::uint32_t kBarcodeBoards[] = {0x00054434u, 0x00054634u};

bool podAnswers(platform::System& system) {
    platform::Libraries& libraries = system.libraries();
    const platform::Module library = libraries.loadLibrary(platform::qxapi::kLibraryName);
    if (!library.valid()) {
        platform::debugPrintf(system.debug(), u"ERROR loading QXAPI\r\n");
        return false;
    }
    const auto readRegister = reinterpret_cast<platform::qxapi::QXGetI2CRegisterFn>(
        libraries.getProcAddress(library, platform::qxapi::kQXGetI2CRegister));
    // The record is both request and answer: the first two bytes name the device and the register,
    // and the third is read back as the value. It starts at 0, which the identity test does not
    // take for a pod.
    std::uint8_t record[3] = {kPodBusAddress, kPodRegister, 0};
    // A library without the function cannot read the register: the same as a failed read.
    const std::uint32_t result = readRegister != nullptr ? readRegister(record, sizeof record) : 1;
    bool present = false;
    if (result != 0) {
        platform::debugPrintf(system.debug(), u"Error calling QXGetI2CRegister\r\n");
    } else if ((record[2] & kPodIdMask) == kPodId) {
        // The mask keeps the top three bits: 0x2A gives 0x20 and is a pod, 0x4A gives 0x40 and is
        // not.
        platform::debugPrintf(system.debug(), u"Barcode Pod found\r\n");
        present = true;
    }
    // Released only after the last use of readRegister, which points into the library. Success and
    // failed reads both come through here.
    libraries.freeLibrary(library);
    return present;
}

bool isBarcodeBoard(platform::System& system) {
    const std::uint8_t query = platform::kPodBoardQuery;
    std::uint8_t answer[platform::kPodBoardInfoSize] = {};
    if (!system.deviceIo().kernelIoControl(platform::kIoctlPodBoardInfo, &query, sizeof query,
                                           answer, sizeof answer, nullptr)) {
        return false;
    }
    // The bytes arrive lowest first: 34 44 05 00 make 0x00054434. They are widened before the
    // shift so that the top byte cannot run into the sign bit of an int.
    const std::uint32_t board =
        static_cast<std::uint32_t>(answer[0]) | static_cast<std::uint32_t>(answer[1]) << 8 |
        static_cast<std::uint32_t>(answer[2]) << 16 | static_cast<std::uint32_t>(answer[3]) << 24;
    for (std::uint32_t known : kBarcodeBoards) {
        if (board == known) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::uint32_t detectBarcodePod(platform::System& system) {
    return podAnswers(system) && isBarcodeBoard(system) ? 1 : 0;
}

}  // namespace infoquery
