#pragma once
// Counts every heap allocation of the benchmark process, on any thread, so a benchmark can show
// how many allocations one operation makes. Linking this library replaces the global operator
// new and delete.
#include <cstdint>

namespace talvik::bench {

std::uint64_t allocationCount();

}  // namespace talvik::bench
