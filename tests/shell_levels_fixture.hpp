// Levels for the shell's tests on top of the gameplay fixture: level chunks put at any resource
// id, and the box palette keys that levels with a palette variant need to load.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "assets/rp.hpp"
#include "gameplay_fixture.hpp"
#include "pack_writer.hpp"
#include "sprite_writer.hpp"
#include "test_support.hpp"

namespace stormrend_oathfall_pc::testing_support {

// Puts `bytes` at resource `id` (pack id / 1024, chunk id % 1024), keeping the pack's other
// chunks and adding empty ones where needed.
inline void put_chunk(const std::filesystem::path& dir, std::uint32_t id, const Bytes& bytes, std::uint8_t flag = 0) {
    const auto file = dir / ("RP" + std::to_string(resource_pack(id)));
    std::vector<authoring::PackChunk> chunks;
    if (std::filesystem::exists(file)) {
        const Bytes old = read_bytes(file);
        if (auto pack = parse_pack(old)) {
            for (std::size_t i = 0; i < pack->chunk_count(); ++i) {
                const auto c = pack->chunk(i);
                chunks.push_back({Bytes(c->begin(), c->end()), pack->chunk_flags[i]});
            }
        }
    }
    if (chunks.size() <= resource_chunk(id)) chunks.resize(resource_chunk(id) + 1);
    chunks[resource_chunk(id)] = {bytes, flag};
    write_bytes(file, authoring::write_pack(chunks, true));
}

// The box sprites' palette keys of variants 1 and 2 (6151, 6152), which levels 5, 6, 8 and 9
// load their boxes with.
inline void put_box_palette_keys(const std::filesystem::path& dir) {
    const Bytes palette = {0, 0, 0, 90, 40, 40, 40, 90, 40, 200, 200, 200};
    put_chunk(dir, 6151, authoring::write_palette_key(palette));
    put_chunk(dir, 6152, authoring::write_palette_key(palette));
}

}  // namespace stormrend_oathfall_pc::testing_support
