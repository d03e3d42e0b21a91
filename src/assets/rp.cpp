/*
 * Turns raw resource bytes into packs, chunk views and strings. Both parse_pack overloads share
 * one header parser, which fills the sizes and flags and returns where the payload starts; they
 * differ in how the payload reaches the pack. Chunk lookup then rests on the size check made
 * there, since it does not compare its range with the data. The string table reader passes its
 * entries through the UTF-8 decoder, so malformed bytes do not make it fail.
 */
#include "assets/rp.hpp"

#include <cstdio>

namespace stormrend_oathfall_pc {

namespace {

// Reads a big-endian number without a bounds check, so callers must first make sure that at +
// width lies inside b. A width above 4 would lose the high bytes. Bytes 01 02 give 258.
std::uint32_t read_be(ByteView b, std::size_t at, std::size_t width) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < width; ++i) v = (v << 8) | b[at + i];
    return v;
}

}  // namespace

// The offset is the sum of the sizes before it: with sizes 10, 0 and 5, chunk 2 starts at 10, and
// chunk 1 is an empty view rather than nothing. The view points into data, so it must not outlive
// that buffer.
std::optional<ByteView> RpPack::chunk(std::size_t index) const {
    if (index >= chunk_sizes.size()) return std::nullopt;
    std::uint64_t start = 0;
    for (std::size_t i = 0; i < index; ++i) start += chunk_sizes[i];
    return ByteView(data).subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(chunk_sizes[index]));
}

namespace {

// Reads and checks the header into `pack` (sizes and flags); returns the header's length.
Result<std::size_t> parse_pack_header(ByteView bytes, RpPack& pack) {
    const std::uint64_t length = bytes.size();
    if (length <= 6) return rp_error("pack too short");
    const std::size_t width = (bytes[0] & 1) ? 4 : 2;
    const std::size_t count = read_be(bytes, 1, 2);
    // The fixed 7 bytes are the first byte, the 2-byte count and the 4-byte total. Two chunks with
    // 2-byte sizes need 4 + 2 + 7 = 13 bytes.
    const std::uint64_t header = width * count + count + 7;
    if (length < header) {
        return rp_error("pack header truncated: need " + std::to_string(header) + ", have " + std::to_string(length));
    }
    pack.chunk_sizes.reserve(count);
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint64_t size = read_be(bytes, 3 + i * width, width);
        pack.chunk_sizes.push_back(size);
        sum += size;
    }
    const std::size_t flags_at = 3 + count * width;
    pack.chunk_flags.assign(bytes.begin() + static_cast<std::ptrdiff_t>(flags_at),
                            bytes.begin() + static_cast<std::ptrdiff_t>(flags_at + count));
    const std::uint64_t total = read_be(bytes, flags_at + count, 4);
    const std::uint64_t payload = length - header;
    // The match must be exact, so extra bytes after the last chunk are refused too. The 64-bit sum
    // cannot wrap with at most 65535 sizes of 32 bits.
    if (payload != total || total != sum) {
        return rp_error("size mismatch: sum=" + std::to_string(sum) + " total=" + std::to_string(total) +
                        " payload=" + std::to_string(payload));
    }
    return static_cast<std::size_t>(header);
}

}  // namespace

Result<RpPack> parse_pack(ByteView bytes) {
    RpPack pack;
    auto header = parse_pack_header(bytes, pack);
    if (!header) return pass_up(header);
    pack.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(*header), bytes.end());
    return pack;
}

Result<RpPack> parse_pack(Bytes&& bytes) {
    RpPack pack;
    auto header = parse_pack_header(bytes, pack);
    if (!header) return pass_up(header);
    // The payload moves down over the header within the same buffer: no second allocation.
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(*header));
    pack.data = std::move(bytes);
    return pack;
}

std::string pack_file_name(std::uint32_t pack) { return "RP" + std::to_string(pack); }

std::string utf8_lossy(ByteView bytes) {
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const std::uint8_t b = bytes[i];
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        // Length and the allowed range of the second byte (excludes overlongs, surrogates, > U+10FFFF).
        std::size_t len = 0;
        std::uint8_t lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        }
        if (len == 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        // A maximal valid prefix of a sequence is replaced by one U+FFFD (WHATWG / Unicode practice).
        std::size_t j = 1;
        bool ok = true;
        for (; j < len; ++j) {
            if (i + j >= n) { ok = false; break; }
            const std::uint8_t c = bytes[i + j];
            const std::uint8_t l = (j == 1) ? lo : 0x80, h = (j == 1) ? hi : 0xBF;
            if (c < l || c > h) { ok = false; break; }
        }
        if (ok) {
            out.append(reinterpret_cast<const char*>(bytes.data() + i), len);
            i += len;
        } else {
            out += kReplacement;
            // The byte that broke the sequence is looked at again: E2 82 41 gives one U+FFFD for
            // the first two bytes, then a plain A. Since j is at least 1, the loop moves on.
            i += j;
        }
    }
    return out;
}

Result<std::vector<std::string>> parse_string_table(ByteView bytes) {
    const std::size_t length = bytes.size();
    if (length < 2) return rp_error("string table too short");
    const std::size_t count = read_be(bytes, 0, 2);
    std::vector<std::string> strings;
    std::size_t p = 2;
    for (std::size_t i = 0; i < count; ++i) {
        if (p + 2 > length) break;
        const std::size_t n = read_be(bytes, p, 2);
        if (p + 2 + n > length) break;
        strings.push_back(utf8_lossy(bytes.subspan(p + 2, n)));
        p += 2 + n;
    }
    return strings;
}

}  // namespace stormrend_oathfall_pc
