/*
 * Gathers chunks and HD sheets in memory, then writes them out as pack files and loose PNGs.
 * Chunks enter through put, which merge also uses, so both refuse a repeated id by throwing.
 * Failures on disk come back from write as text instead.
 */
#include "packs/pack_set.hpp"

#include <stdexcept>
#include <system_error>

#include "assets/files.hpp"
#include "pack_writer.hpp"

namespace stormrend_oathfall_pc::demo {

void PackSet::put(std::uint32_t id, Bytes bytes, std::uint8_t flag) {
    // Id 28673 is 28 * 1024 + 1, so it becomes chunk 1 of pack 28.
    auto& pack = packs_[resource_pack(id)];
    if (!pack.emplace(resource_chunk(id), Stored{std::move(bytes), flag}).second)
        throw std::logic_error("resource " + std::to_string(id) + " written twice");
}

void PackSet::put_hd(std::uint32_t sheet_id, std::uint32_t key_id, Bytes png) {
    hd_[std::to_string(sheet_id) + "_" + std::to_string(key_id) + ".png"] = std::move(png);
}

void PackSet::merge(PackSet&& other) {
    for (auto& [number, chunks] : other.packs_)
        for (auto& [index, stored] : chunks) put(resource_id(number, index), std::move(stored.bytes), stored.flag);
    for (auto& [name, png] : other.hd_)
        if (!hd_.emplace(name, std::move(png)).second) throw std::logic_error("HD sheet " + name + " written twice");
    // The loops moved the bytes out but left the keys behind; this drops them.
    other = PackSet{};
}

bool PackSet::has(std::uint32_t id) const {
    const auto p = packs_.find(resource_pack(id));
    return p != packs_.end() && p->second.contains(resource_chunk(id));
}

std::string PackSet::write(const std::filesystem::path& dir) const {
    std::error_code ec;
    std::filesystem::create_directories(dir / "hd", ec);
    if (ec) return (dir / "hd").string() + ": " + ec.message();
    for (const auto& [number, chunks] : packs_) {
        // A pack enters the map together with its first chunk, so rbegin is valid. A highest index
        // of 3 gives four slots.
        std::vector<authoring::PackChunk> list(chunks.rbegin()->first + 1);
        bool wide = false;
        for (const auto& [index, stored] : chunks) {
            list[index] = {stored.bytes, stored.flag};
            // One chunk above 65535 bytes makes the whole pack wide.
            wide = wide || stored.bytes.size() > 0xFFFF;
        }
        const auto path = dir / ("RP" + std::to_string(number));
        // The first failure ends the run; files already written stay on disk.
        if (auto written = write_file(path, authoring::write_pack(list, wide)); !written)
            return path.string() + ": " + written.error().display();
    }
    for (const auto& [name, bytes] : hd_) {
        const auto path = dir / "hd" / name;
        if (auto written = write_file(path, bytes); !written) return path.string() + ": " + written.error().display();
    }
    return {};
}

}  // namespace stormrend_oathfall_pc::demo
