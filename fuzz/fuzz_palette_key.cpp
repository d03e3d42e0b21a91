// Palette keys applied to arbitrary PNG bytes: the first byte splits the input into the key
// length and the rest; a keyed copy always has the PNG's length and differs only inside the
// PLTE data and CRC.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "assets/png.hpp"
#include "assets/sprite.hpp"

using namespace stormrend_oathfall_pc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t key_length = std::min<std::size_t>(data[0] * 3u + 4u, size - 1);
    const ByteView key(data + 1, key_length);
    const ByteView png(data + 1 + key_length, size - 1 - key_length);
    auto keyed = apply_palette_key(png, key);
    if (!keyed) return 0;
    if (keyed->size() != png.size()) __builtin_trap();
    const auto plte = png_plte(png);
    if (!plte) __builtin_trap();
    for (std::size_t i = 0; i < png.size(); ++i) {
        const bool inside = i >= plte->first && i - plte->first < key.size();
        if ((*keyed)[i] != (inside ? key[i - plte->first] : png[i])) __builtin_trap();
    }
    return 0;
}
