#include "platform/core/Memory.h"

#include <cstdint>
#include <sys/mman.h>

namespace memory {

void AdviseHugePages(const void* p, size_t n) {
    constexpr uintptr_t kHuge = 2u << 20;
    if (n < kHuge) return;
    const uintptr_t start = (reinterpret_cast<uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(p) + n) & ~(kHuge - 1);
    if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

} // namespace memory
