#pragma once
// Hints for large allocations.
#include <cstddef>

namespace memory {

// Asks the kernel to back [p, p + n) with huge pages where it can: a file of many megabytes then
// costs a few hundred page faults instead of tens of thousands. Call before the memory is touched.
void AdviseHugePages(const void* p, size_t n);

} // namespace memory
