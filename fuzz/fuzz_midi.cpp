#include <cstddef>
#include <cstdint>
#include <span>

#include "music/midi.hpp"

using namespace stormrend_oathfall_pc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto header = validate_midi(bytes);
    const auto song = parse_song(bytes);
    if (song) {
        // A song that parses passed the header check, and holds channel messages only.
        if (!header || song->division != header->division) __builtin_trap();
        for (const TimedMsg& m : song->messages) {
            if ((m.msg & 0xF0) < 0x80 || (m.msg & 0xF0) == 0xF0 || m.msg > 0xFFFFFF) __builtin_trap();
        }
    }
    return 0;
}
