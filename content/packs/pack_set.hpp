// The pack directory being built: chunks by resource id, gathered into "RP<n>" files, and
// the HD sheets of the hd/ subdirectory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "assets/rp.hpp"

namespace stormrend_oathfall_pc::demo {

// Chunk flag bytes. The game reads chunks by id and never looks at the flags, but the
// diagnostic modes find sprite definitions and sheets by them; the rest only label the
// kind of chunk for someone reading the pack listing.
inline constexpr std::uint8_t kFlagReserved = 0x00;
inline constexpr std::uint8_t kFlagSpriteDef = 0xFE;
inline constexpr std::uint8_t kFlagPng = 0xFD;
inline constexpr std::uint8_t kFlagPaletteKey = 0xFC;
inline constexpr std::uint8_t kFlagAnimSet = 0xFB;
inline constexpr std::uint8_t kFlagMidi = 0xFA;
inline constexpr std::uint8_t kFlagStrings = 0xF9;
inline constexpr std::uint8_t kFlagMenu = 0xF8;

constexpr std::uint32_t resource_id(std::uint32_t pack, std::uint32_t chunk) { return pack * 1024 + chunk; }

class PackSet {
public:
    // Stores a chunk; a second chunk for the same id is a content error (throws).
    void put(std::uint32_t id, Bytes bytes, std::uint8_t flag);
    // An HD sheet file hd/<id>_<key>.png (key 0 without a palette key).
    void put_hd(std::uint32_t sheet_id, std::uint32_t key_id, Bytes png);

    // Takes every chunk and HD sheet of `other`; an id both hold is a content error (throws).
    void merge(PackSet&& other);

    bool has(std::uint32_t id) const;
    // Writes every pack (chunks missing below the highest index are empty) and the hd/
    // files. Returns an error text, or an empty string on success.
    std::string write(const std::filesystem::path& dir) const;

private:
    struct Stored {
        Bytes bytes;
        std::uint8_t flag = kFlagReserved;
    };
    std::map<std::uint32_t, std::map<std::uint32_t, Stored>> packs_;  // pack -> chunk -> bytes
    std::map<std::string, Bytes> hd_;
};

}  // namespace stormrend_oathfall_pc::demo
