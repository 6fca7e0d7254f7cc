// Program images are files anyone can copy to a machine: any bytes must parse or be refused,
// and an accepted id must make the same image again.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "sim/machines/program_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto id = sim::machines::parseProgramImage(std::span(data, size));
    if (id) {
        const std::string image = sim::machines::makeProgramImage(*id);
        if (image.size() != size ||
            image.compare(0, size, reinterpret_cast<const char*>(data), size) != 0) {
            std::abort();
        }
    }
    return 0;
}
