// Any byte sequence: what the compressor writes must inflate back to exactly that sequence.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "assets/deflate.hpp"
#include "assets/inflate.hpp"

using namespace stormrend_oathfall_pc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteView bytes(data, size);
    const auto back = inflate(zlib_compress(bytes));
    if (!back || back->size() != size || !std::equal(back->begin(), back->end(), bytes.begin())) __builtin_trap();
    return 0;
}
