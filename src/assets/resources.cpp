#include "assets/resources.hpp"

#include <memory>
#include <system_error>
#include <utility>

#include "assets/files.hpp"

namespace stormrend_oathfall_pc {

Resources::Resources(std::filesystem::path dir) : dir_(std::move(dir)) {}

bool Resources::enable_hd() {
    hd_ = false;
    const auto hd_dir = dir_ / "hd";
    std::error_code ec;
    if (!std::filesystem::is_directory(hd_dir, ec)) return hd_;
    // One PNG is enough to switch HD on; sheets without a file fall back one by one.
    std::filesystem::directory_iterator it(hd_dir, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (it->path().extension() == ".png") {
            hd_ = true;
            break;
        }
    }
    return hd_;
}

RpResult<const RpPack*> Resources::pack(std::uint32_t number) {
    if (auto found = packs_.find(number); found != packs_.end()) return &found->second;
    const auto path = dir_ / pack_file_name(number);
    auto bytes = read_file(path);
    if (!bytes) return rp_error(path.string() + ": " + bytes.error());
    auto parsed = parse_pack(*bytes);
    // A pack that failed is not remembered: it may appear or be repaired before the next request.
    if (!parsed) return std::unexpected(parsed.error());
    return &packs_.emplace(number, std::move(*parsed)).first->second;
}

RpResult<Bytes> Resources::chunk(std::uint32_t id) {
    const std::uint32_t number = resource_pack(id);
    const std::uint32_t index = resource_chunk(id);
    auto p = pack(number);
    if (!p) return std::unexpected(p.error());
    const auto bytes = (*p)->chunk(index);
    if (!bytes) {
        return rp_error("resource " + std::to_string(id) + " (" + pack_file_name(number) + " chunk " +
                        std::to_string(index) + ") missing");
    }
    return Bytes(bytes->begin(), bytes->end());
}

RpResult<std::vector<std::string>> Resources::strings(std::uint32_t id) {
    auto bytes = chunk(id);
    if (!bytes) return std::unexpected(bytes.error());
    return parse_string_table(*bytes);
}

}  // namespace stormrend_oathfall_pc
