// The resource registry: packs parsed once, decoded sheets cached by (id, key), HD art.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/anim.hpp"
#include "assets/png.hpp"
#include "assets/rp.hpp"
#include "assets/sprite.hpp"
#include "raster/midp.hpp"

namespace stormrend_oathfall_pc {

// A sprite definition with its (shared) sheet.
struct SpriteSet {
    std::vector<Frame> frames;
    SharedImage image;
};

// An image (scale 1) of a PNG's pixels, or the reader's failure as an RP error whose message is
// "PNG error: <message>".
[[nodiscard]] Result<Image> image_from_png(ByteView bytes);
// The same with a decoder whose buffers serve one image after another.
[[nodiscard]] Result<Image> image_from_png(PngDecoder& decoder, ByteView bytes);

class Resources {
public:
    explicit Resources(std::filesystem::path dir);

    const std::filesystem::path& dir() const { return dir_; }
    bool hd() const { return hd_; }
    // On exactly when dir/hd is a directory with at least one "*.png" entry.
    bool enable_hd();

    // A copy of the chunk's bytes, for callers that keep them.
    [[nodiscard]] Result<Bytes> chunk(std::uint32_t id);
    // The chunk's bytes where the registry holds them: valid as long as the registry, since
    // packs are never dropped.
    [[nodiscard]] Result<ByteView> chunk_view(std::uint32_t id);
    [[nodiscard]] Result<std::vector<std::string>> strings(std::uint32_t id);
    [[nodiscard]] Result<SharedImage> image(std::uint32_t id, std::optional<std::uint32_t> key = std::nullopt);
    [[nodiscard]] Result<Image> image_from_jar(std::uint32_t id, std::optional<std::uint32_t> key = std::nullopt);
    [[nodiscard]] Result<SpriteSet> sprite_set(std::uint32_t id, std::optional<std::uint32_t> key = std::nullopt);
    // Parsed once and kept: a chunk always parses to the same set, so the level step and the
    // drawing, which ask for an actor's art every tick, share one copy. Failures are not kept.
    [[nodiscard]] Result<std::shared_ptr<const AnimSet>> anim_set(std::uint32_t id);
    [[nodiscard]] Result<std::shared_ptr<const SpriteSet>> shared_sprite_set(std::uint32_t id,
                                                                 std::optional<std::uint32_t> key = std::nullopt);

    // For tests: how many packs and images are cached.
    std::size_t cached_packs() const { return packs_.size(); }
    std::size_t cached_images() const { return images_.size(); }

private:
    [[nodiscard]] Result<const RpPack*> pack(std::uint32_t number);
    // The HD sheet for (id, key) when it exists, decodes and is four times the phone sheet;
    // otherwise the phone sheet.
    [[nodiscard]] Result<Image> hd_image(std::uint32_t id, std::optional<std::uint32_t> key);

    std::filesystem::path dir_;
    std::unordered_map<std::uint32_t, RpPack> packs_;
    std::map<std::pair<std::uint32_t, std::optional<std::uint32_t>>, SharedImage> images_;
    std::unordered_map<std::uint32_t, std::shared_ptr<const AnimSet>> anim_sets_;
    std::map<std::pair<std::uint32_t, std::optional<std::uint32_t>>, std::shared_ptr<const SpriteSet>> sprite_sets_;
    PngDecoder png_;  // its buffers serve every sheet the registry decodes
    bool hd_ = false;
};

}  // namespace stormrend_oathfall_pc
