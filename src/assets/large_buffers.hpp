// Large buffers (a pack file, a decoded sheet) are filled right after they are made. Left to
// themselves, fresh pages cost one page fault each (4 KiB) as they are first written; asking for
// them up front, and for huge pages where the system has them, costs a few calls instead.
#pragma once

#include <cstddef>
#include <vector>

namespace stormrend_oathfall_pc {

// Hints that these bytes are about to be written: backed by huge pages where possible and
// mapped in one go. Without effect on systems that offer neither, and for small buffers.
void prepare_for_writing(void* data, std::size_t bytes);

// v.reserve(n), with new storage prepared as above.
template <class T>
void reserve_large(std::vector<T>& v, std::size_t n) {
    if (v.capacity() >= n) return;
    v.reserve(n);
    prepare_for_writing(v.data(), n * sizeof(T));
}

}  // namespace stormrend_oathfall_pc
