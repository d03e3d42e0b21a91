/*
 * Parses arbitrary bytes as a pack and traps unless each listed chunk can be fetched, the chunk
 * sizes add up to the pack's data, and the index after the last is refused.
 */
#include <cstddef>
#include <cstdint>

#include "assets/rp.hpp"

using namespace stormrend_oathfall_pc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto pack = parse_pack(ByteView(data, size));
    if (pack) {
        std::uint64_t sum = 0;
        for (std::size_t i = 0; i < pack->chunk_count(); ++i) {
            auto chunk = pack->chunk(i);
            if (!chunk) __builtin_trap();
            // The volatile sink keeps this read of the last byte, so a sanitizer notices a chunk
            // that overruns the input.
            volatile std::uint8_t sink = chunk->empty() ? 0 : (*chunk)[chunk->size() - 1];
            (void)sink;
            sum += chunk->size();
        }
        if (sum != pack->data.size() || pack->chunk(pack->chunk_count())) __builtin_trap();
    }
    return 0;
}
