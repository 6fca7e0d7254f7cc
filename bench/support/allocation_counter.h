#pragma once
// Counts every heap allocation of the benchmark process, on any thread, so a benchmark can show
// how many allocations one operation makes; and apart, those a program's own code makes: on a
// simulated thread outside every platform call (sim::kernel::CallScope), so what the simulated
// platform allocates inside its calls is not charged to the programs. Linking this library
// replaces the global operator new and delete.
#include <cstdint>

namespace talvik::bench {

std::uint64_t allocationCount();
std::uint64_t programAllocationCount();

}  // namespace talvik::bench
