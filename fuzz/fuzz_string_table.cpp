#include <cstddef>
#include <cstdint>

#include "assets/rp.hpp"

using namespace stormrend_oathfall_pc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto table = parse_string_table(ByteView(data, size));
    if (table) {
        std::size_t total = 0;
        for (const auto& s : *table) total += s.size();
        // Every string came from at most its stored bytes, each expanded to at most 3 (U+FFFD).
        if (total > size * 3) __builtin_trap();
    } else if (size >= 2) {
        __builtin_trap();
    }
    return 0;
}
