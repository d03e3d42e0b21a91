/*
 * Turns numeric resource ids into bytes, strings, images, animation sets and sprite sets. Every
 * lookup goes through chunk_view, which splits the id into a pack and a chunk and has the pack
 * file read on first use. Decoded sheets, animation sets and shared sprite sets are then kept in
 * maps and handed out as shared pointers. The caches do not record whether HD was on, so enable_hd
 * has to run before the first image or sprite set is requested: entries made earlier stay as they
 * are.
 */
#include "assets/resources.hpp"

#include <memory>
#include <system_error>
#include <utility>

#include "assets/files.hpp"

namespace stormrend_oathfall_pc {

Result<Image> image_from_png(PngDecoder& decoder, ByteView bytes) {
    Image image;
    // The decoder writes the pixels where the image keeps them.
    DecodedPng decoded;
    if (auto done = decoder.decode_into(bytes, decoded); !done) return rp_error(done.error().display());
    image.width = decoded.width;
    image.height = decoded.height;
    // Each call starts with an empty DecodedPng and gives its pixels away, so a reused decoder
    // saves only its internal buffers.
    image.pixels = std::move(decoded.pixels);
    return image;
}

Result<Image> image_from_png(ByteView bytes) {
    PngDecoder decoder;
    return image_from_png(decoder, bytes);
}

Resources::Resources(std::filesystem::path dir) : dir_(std::move(dir)) {}

bool Resources::enable_hd() {
    // Cleared first, so a repeated call reflects the directory as it is now. The error_code
    // overloads turn a missing or unreadable directory into "off" instead of an exception.
    hd_ = false;
    const auto hd_dir = dir_ / "hd";
    std::error_code ec;
    if (!std::filesystem::is_directory(hd_dir, ec)) return hd_;
    // One PNG is enough to switch HD on; sheets without a file fall back one by one.
    std::filesystem::directory_iterator it(hd_dir, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        // The comparison is case-sensitive: "1036_0.PNG" does not switch HD on.
        if (it->path().extension() == ".png") {
            hd_ = true;
            break;
        }
    }
    return hd_;
}

Result<const RpPack*> Resources::pack(std::uint32_t number) {
    if (auto found = packs_.find(number); found != packs_.end()) return &found->second;
    const auto path = dir_ / pack_file_name(number);
    auto bytes = read_file(path);
    if (!bytes) return rp_error(path.string() + ": " + bytes.error().display());
    auto parsed = parse_pack(std::move(*bytes));
    // A pack that failed is not remembered: it may appear or be repaired before the next request.
    if (!parsed) return pass_up(parsed);
    // References to unordered_map elements survive a rehash, so this pointer, and views into the
    // pack, stay good while further packs are added.
    return &packs_.emplace(number, std::move(*parsed)).first->second;
}

Result<ByteView> Resources::chunk_view(std::uint32_t id) {
    // Id 2058 is 2 × 1024 + 10: chunk 10 of pack 2.
    const std::uint32_t number = resource_pack(id);
    const std::uint32_t index = resource_chunk(id);
    auto p = pack(number);
    if (!p) return pass_up(p);
    const auto bytes = (*p)->chunk(index);
    if (!bytes) {
        return rp_error("resource " + std::to_string(id) + " (" + pack_file_name(number) + " chunk " +
                        std::to_string(index) + ") missing");
    }
    return *bytes;
}

Result<Bytes> Resources::chunk(std::uint32_t id) {
    auto bytes = chunk_view(id);
    if (!bytes) return pass_up(bytes);
    return Bytes(bytes->begin(), bytes->end());
}

Result<std::vector<std::string>> Resources::strings(std::uint32_t id) {
    auto bytes = chunk_view(id);
    if (!bytes) return pass_up(bytes);
    return parse_string_table(*bytes);
}

Result<Image> Resources::image_from_jar(std::uint32_t id, std::optional<std::uint32_t> key) {
    auto png = chunk_view(id);
    if (!png) return pass_up(png);
    if (!key) return image_from_png(png_, *png);
    // This may load another pack while the view in png is still in use, which relies on loaded
    // packs staying in place.
    auto key_bytes = chunk_view(*key);
    if (!key_bytes) return pass_up(key_bytes);
    // The recoloured sheet is a new file: the palette lies inside the compressed sheet's chunks.
    auto keyed = apply_palette_key(*png, *key_bytes);
    if (!keyed) return pass_up(keyed);
    return image_from_png(png_, *keyed);
}

Result<SharedImage> Resources::image(std::uint32_t id, std::optional<std::uint32_t> key) {
    // No key and key 0 are separate entries.
    const auto cache_key = std::make_pair(id, key);
    if (auto found = images_.find(cache_key); found != images_.end()) return found->second;

    auto chosen = hd_ ? hd_image(id, key) : image_from_jar(id, key);
    if (!chosen) return pass_up(chosen);
    SharedImage shared = std::make_shared<const Image>(std::move(*chosen));
    images_.emplace(cache_key, shared);
    return shared;
}

// Sheet 2058 with key 2070 is looked up as "2058_2070.png", without a key as "2058_0.png". A file
// that is missing or does not decode falls back to the pack's sheet.
Result<Image> Resources::hd_image(std::uint32_t id, std::optional<std::uint32_t> key) {
    // The key is part of the name: a recoloured variant needs its own HD file.
    const auto path = dir_ / "hd" / (std::to_string(id) + "_" + std::to_string(key.value_or(0)) + ".png");
    auto bytes = read_file(path);
    if (!bytes) return image_from_jar(id, key);
    auto hd = image_from_png(png_, *bytes);
    if (!hd) return image_from_jar(id, key);
    hd->scale = 4;
    // The phone sheet is loaded alongside only to check that the HD file really replaces it.
    auto phone = image_from_jar(id, key);
    // With no phone sheet to compare against, the HD one is accepted as it is.
    if (!phone) return hd;
    // Both sides must match exactly: a 128 × 64 phone sheet needs 512 × 256, and 512 × 255 gives
    // the phone sheet. The products are 64-bit because four times a large 32-bit width could wrap
    // and match by accident.
    if (std::uint64_t{hd->width} == 4ull * phone->width && std::uint64_t{hd->height} == 4ull * phone->height) {
        return hd;
    }
    return phone;
}

Result<SpriteSet> Resources::sprite_set(std::uint32_t id, std::optional<std::uint32_t> key) {
    auto bytes = chunk_view(id);
    if (!bytes) return pass_up(bytes);
    auto def = parse_sprite_def(*bytes);
    if (!def) return pass_up(def);
    auto sheet_id = sprite_sheet_id(id, def->image_chunk);
    if (!sheet_id) return pass_up(sheet_id);
    // The key recolours only the sheet; the frames are the same for every key. The sheet comes
    // from the image cache, while the definition is parsed again on each call.
    auto sheet = image(*sheet_id, key);
    if (!sheet) return pass_up(sheet);
    return SpriteSet{std::move(def->frames), std::move(*sheet)};
}

Result<std::shared_ptr<const AnimSet>> Resources::anim_set(std::uint32_t id) {
    if (auto found = anim_sets_.find(id); found != anim_sets_.end()) return found->second;
    auto bytes = chunk_view(id);
    if (!bytes) return pass_up(bytes);
    auto shared = std::make_shared<const AnimSet>(load_anim_set(*bytes));
    anim_sets_.emplace(id, shared);
    return shared;
}

Result<std::shared_ptr<const SpriteSet>> Resources::shared_sprite_set(std::uint32_t id,
                                                                         std::optional<std::uint32_t> key) {
    const auto cache_key = std::make_pair(id, key);
    if (auto found = sprite_sets_.find(cache_key); found != sprite_sets_.end()) return found->second;
    auto set = sprite_set(id, key);
    if (!set) return pass_up(set);
    auto shared = std::make_shared<const SpriteSet>(std::move(*set));
    sprite_sets_.emplace(cache_key, shared);
    return shared;
}

}  // namespace stormrend_oathfall_pc
