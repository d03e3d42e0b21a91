#include "assets/large_buffers.hpp"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace stormrend_oathfall_pc {

void prepare_for_writing([[maybe_unused]] void* data, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__)
    constexpr std::size_t kLarge = std::size_t{256} << 10;
    if (bytes < kLarge) return;
    // Only whole pages can be advised.
    constexpr std::uintptr_t kPage = 4096;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kPage - 1);
    if (end <= begin) return;
    void* const at = reinterpret_cast<void*>(begin);
#if defined(MADV_HUGEPAGE)
    (void)madvise(at, end - begin, MADV_HUGEPAGE);  // the aligned 2 MiB spans
#endif
#if defined(MADV_POPULATE_WRITE)
    (void)madvise(at, end - begin, MADV_POPULATE_WRITE);  // Linux 5.14 and later; a failure changes nothing
#endif
#endif
}

}  // namespace stormrend_oathfall_pc
