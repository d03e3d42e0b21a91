/*
 * Folds bytes, numbers and text into one running 64-bit hash, and uses it to give a directory of
 * packs a single digest. Numbers and text become bytes first, so all input passes through one loop
 * and the order of calls changes the result. For a directory, packs are picked by name, sorted by
 * number and hashed whole; a pack that cannot be read gives an error instead of a digest.
 */
#include "assets/digest.hpp"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <utility>
#include <vector>

#include "assets/files.hpp"

namespace stormrend_oathfall_pc {

namespace {

constexpr std::uint64_t kFnvPrime = 0x100000001B3ull;

// The pack number a file name stands for, when it is exactly pack_file_name(n).
std::optional<std::uint32_t> pack_number(const std::string& name) {
    if (name.size() < 3 || !name.starts_with("RP")) return std::nullopt;
    std::uint32_t n = 0;
    const char* first = name.data() + 2;
    const char* last = name.data() + name.size();
    const auto [end, ec] = std::from_chars(first, last, n);
    // The number is turned back into a name and compared, which refuses other spellings of it. Two
    // names in one directory therefore never give the same n.
    if (ec != std::errc() || end != last || pack_file_name(n) != name) return std::nullopt;
    return n;
}

}  // namespace

Digest& Digest::bytes(ByteView data) {
    std::uint64_t h = hash_;
    for (const std::uint8_t b : data) {
        h ^= b;
        h *= kFnvPrime;
    }
    hash_ = h;
    return *this;
}

Digest& Digest::number(std::uint64_t value) {
    std::uint8_t le[8];
    for (std::size_t i = 0; i < 8; ++i) le[i] = static_cast<std::uint8_t>(value >> (8 * i));
    return bytes(le);
}

Digest& Digest::text(std::string_view text) {
    number(text.size());
    return bytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::string digest_hex(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    // Digit i holds bits 4i to 4i + 3 and is placed from the right: 0x1F puts 'f' at 15 and '1' at
    // 14.
    for (std::size_t i = 0; i < 16; ++i) out[15 - i] = kDigits[(value >> (4 * i)) & 0xF];
    return out;
}

std::optional<std::uint64_t> parse_digest_hex(std::string_view text) {
    // from_chars alone would also take fewer digits.
    if (text.size() != 16) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

Result<std::uint64_t> pack_digest(const std::filesystem::path& dir, bool hd) {
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    if (ec) return fail(ec.message());
    std::vector<std::pair<std::uint32_t, std::filesystem::path>> packs;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return fail(ec.message());
        if (const auto n = pack_number(it->path().filename().string())) packs.emplace_back(*n, it->path());
    }
    // Directories are listed in no fixed order; unsorted, the same packs could give different
    // digests.
    std::sort(packs.begin(), packs.end());
    Digest digest;
    digest.number(packs.size());
    for (const auto& [n, path] : packs) {
        auto bytes = read_file(path);
        if (!bytes) return fail(path.filename().string() + ": " + bytes.error().display());
        digest.text(pack_file_name(n)).number(bytes->size()).bytes(*bytes);
    }
    digest.number(hd ? 1 : 0);
    return digest.value();
}

}  // namespace stormrend_oathfall_pc
