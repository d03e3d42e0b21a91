// Digests of our own for telling packs, files and level states apart: 64-bit FNV-1a over the
// bytes. They catch mix-ups and damage; they are no protection against anyone who means harm.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "assets/rp.hpp"

namespace stormrend_oathfall_pc {

class Digest {
public:
    Digest& bytes(ByteView data);
    // Eight bytes, least significant first, whatever the machine's order.
    Digest& number(std::uint64_t value);
    // The length first, so that ("ab", "c") and ("a", "bc") differ.
    Digest& text(std::string_view text);
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

// Sixteen lower-case hex digits, and back (exactly sixteen hex digits of either case).
std::string digest_hex(std::uint64_t value);
std::optional<std::uint64_t> parse_digest_hex(std::string_view text);

// The packs a game runs from: every pack file of the directory ("RP" and a number, in the order
// of the numbers; name, size and bytes) and whether the HD sheets are used. The error is the
// system's text for a file or directory that cannot be read.
[[nodiscard]] Result<std::uint64_t> pack_digest(const std::filesystem::path& dir, bool hd);

}  // namespace stormrend_oathfall_pc
