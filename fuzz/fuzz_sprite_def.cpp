// Sprite definitions from arbitrary bytes: never read past the chunk, and a parsed result
// always accounts for every byte of the chunk.
#include <cstddef>
#include <cstdint>

#include "assets/sprite.hpp"

using namespace stormrend_oathfall_pc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto def = parse_sprite_def(ByteView(data, size));
    if (!def) return 0;
    std::size_t record = 0;
    for (auto w : def->field_widths) {
        if (w > 2) __builtin_trap();
        record += w;
    }
    if (9 + def->frames.size() * record != size) __builtin_trap();
    // Absent fields are 0; one-byte sizes are never negative.
    for (const auto& f : def->frames) {
        const std::int32_t v[10] = {f.anchor_x, f.anchor_y, f.src_x, f.src_y, f.width, f.height,
                                    f.aux_x,    f.aux_y,    f.aux_w, f.aux_h};
        for (int i = 0; i < 10; ++i) {
            const auto w = def->field_widths[static_cast<std::size_t>(i)];
            if (w == 0 && v[i] != 0) __builtin_trap();
            if (v[i] < -32768 || v[i] > 32767) __builtin_trap();
            const bool signed_byte = i == 0 || i == 1 || i == 6 || i == 7;
            if (w == 1 && !signed_byte && v[i] < 0) __builtin_trap();
        }
    }
    return 0;
}
