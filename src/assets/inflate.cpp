#include "assets/inflate.hpp"

#include <algorithm>

namespace stormrend_oathfall_pc {

namespace {

constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,
                                                       15, 17, 19, 23, 27, 31, 35, 43, 51,  59,
                                                       67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                     6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr std::array<std::uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                           11, 4,  12, 3, 13, 2, 14, 1, 15};

const std::string kUnexpectedEnd = "deflate: unexpected end";

// Takes `count` bits (at most 32), least significant first.
std::expected<std::uint32_t, std::string> read_bits(DeflateInput& in, std::uint32_t count) {
    while (in.bit_count < count) {
        if (in.position >= in.data.size()) return std::unexpected(kUnexpectedEnd);
        in.bit_buffer |= std::uint64_t{in.data[in.position++]} << in.bit_count;
        in.bit_count += 8;
    }
    auto value = static_cast<std::uint32_t>(in.bit_buffer & ((std::uint64_t{1} << count) - 1));
    in.bit_buffer >>= count;
    in.bit_count -= count;
    return value;
}

Huffman fixed_litlen() {
    std::array<std::uint8_t, 288> lengths{};
    std::fill(lengths.begin(), lengths.begin() + 144, 8);
    std::fill(lengths.begin() + 144, lengths.begin() + 256, 9);
    std::fill(lengths.begin() + 256, lengths.begin() + 280, 7);
    std::fill(lengths.begin() + 280, lengths.end(), 8);
    return Huffman::from_lengths(lengths);
}

Huffman fixed_dist() {
    std::array<std::uint8_t, 30> lengths{};
    lengths.fill(5);
    return Huffman::from_lengths(lengths);
}

std::expected<void, std::string> inflate_dynamic(DeflateInput& in, Bytes& out) {
    auto hlit = read_bits(in, 5);
    if (!hlit) return std::unexpected(hlit.error());
    auto hdist = read_bits(in, 5);
    if (!hdist) return std::unexpected(hdist.error());
    auto hclen = read_bits(in, 4);
    if (!hclen) return std::unexpected(hclen.error());
    std::array<std::uint8_t, 19> cl_lengths{};
    for (std::uint32_t k = 0; k < *hclen + 4; ++k) {
        auto len = read_bits(in, 3);
        if (!len) return std::unexpected(len.error());
        cl_lengths[kCodeLengthOrder[k]] = static_cast<std::uint8_t>(*len);
    }
    Huffman cl_code = Huffman::from_lengths(cl_lengths);
    std::size_t nlit = *hlit + 257;
    std::size_t total = nlit + *hdist + 1;
    std::vector<std::uint8_t> lengths(total, 0);
    std::size_t i = 0;
    while (i < total) {
        auto sym = Huffman::decode(cl_code, in);
        if (!sym) return std::unexpected(sym.error());
        if (*sym <= 15) {
            lengths[i++] = static_cast<std::uint8_t>(*sym);
        } else if (*sym == 16) {
            if (i == 0) return std::unexpected(std::string("deflate: repeat with no previous"));
            auto r = read_bits(in, 2);
            if (!r) return std::unexpected(r.error());
            std::uint8_t previous = lengths[i - 1];
            // A repeat that runs past the list is cut off, not refused.
            for (std::uint32_t k = 0; k < 3 + *r && i < total; ++k) lengths[i++] = previous;
        } else if (*sym == 17) {
            auto r = read_bits(in, 3);
            if (!r) return std::unexpected(r.error());
            i += 3 + *r;
        } else if (*sym == 18) {
            auto r = read_bits(in, 7);
            if (!r) return std::unexpected(r.error());
            i += 11 + *r;
        } else {
            return std::unexpected(std::string("deflate: bad code-length symbol"));
        }
    }
    Huffman litlen = Huffman::from_lengths(std::span(lengths).first(nlit));
    Huffman dist = Huffman::from_lengths(std::span(lengths).subspan(nlit));
    return inflate_block(in, litlen, dist, out);
}

}  // namespace

Huffman Huffman::from_lengths(std::span<const std::uint8_t> lengths) {
    Huffman h;
    for (std::uint8_t len : lengths) {
        if (len == 0) continue;
        ++h.counts[len];
        h.max_len = std::max(h.max_len, len);
    }
    // Codes within one length rise with the symbol value, so ordering by (length, code) is
    // ordering by (length, symbol), whether or not the code is complete.
    h.symbols.reserve(lengths.size());
    for (std::uint8_t n = 1; n <= h.max_len; ++n) {
        for (std::size_t s = 0; s < lengths.size(); ++s) {
            if (lengths[s] == n) h.symbols.push_back(static_cast<std::uint16_t>(s));
        }
    }
    return h;
}

std::expected<std::uint16_t, std::string> Huffman::decode(const Huffman& table, DeflateInput& in) {
    std::int64_t code = 0;
    std::int64_t first = 0;
    std::int64_t index = 0;
    for (int n = 1; n <= table.max_len; ++n) {
        auto bit = read_bits(in, 1);
        if (!bit) return std::unexpected(bit.error());
        code |= *bit;
        std::int64_t count = table.counts[static_cast<std::size_t>(n)];
        // code >= first holds at every step, so the entry lies among this length's symbols.
        if (code - count < first) return table.symbols[static_cast<std::size_t>(index + code - first)];
        index += count;
        first = (first + count) << 1;
        code <<= 1;
    }
    return std::unexpected(std::string("deflate: invalid huffman code"));
}

std::expected<std::uint16_t, std::string> huffman_decode(const Huffman& table, DeflateInput& input) {
    return Huffman::decode(table, input);
}

std::expected<void, std::string> inflate_block(DeflateInput& in, const Huffman& litlen, const Huffman& dist,
                                               std::vector<std::uint8_t>& out) {
    for (;;) {
        auto sym = Huffman::decode(litlen, in);
        if (!sym) return std::unexpected(sym.error());
        if (*sym < 256) {
            out.push_back(static_cast<std::uint8_t>(*sym));
            continue;
        }
        if (*sym == 256) return {};
        std::size_t m = *sym - 257u;
        if (m >= kLengthBase.size()) return std::unexpected(std::string("deflate: bad length symbol"));
        auto extra = read_bits(in, kLengthExtra[m]);
        if (!extra) return std::unexpected(extra.error());
        std::size_t length = kLengthBase[m] + *extra;
        auto dsym = Huffman::decode(dist, in);
        if (!dsym) return std::unexpected(dsym.error());
        if (*dsym >= kDistBase.size()) return std::unexpected(std::string("deflate: bad distance symbol"));
        auto dextra = read_bits(in, kDistExtra[*dsym]);
        if (!dextra) return std::unexpected(dextra.error());
        std::size_t distance = kDistBase[*dsym] + *dextra;
        if (distance > out.size()) return std::unexpected(std::string("deflate: distance past start"));
        for (std::size_t k = 0; k < length; ++k) out.push_back(out[out.size() - distance]);
    }
}

std::expected<Bytes, std::string> inflate(ByteView bytes) {
    if (bytes.size() < 2) return std::unexpected(std::string("zlib stream too short"));
    DeflateInput in{bytes.subspan(2)};
    Bytes out;
    for (;;) {
        auto header = read_bits(in, 3);
        if (!header) return std::unexpected(header.error());
        bool final_block = (*header & 1) != 0;
        std::uint32_t type = *header >> 1;
        if (type == 0) {
            // Resume at the byte boundary after the header bits.
            in.position -= in.bit_count / 8;
            in.bit_buffer = 0;
            in.bit_count = 0;
            if (in.data.size() - in.position < 4) {
                return std::unexpected(std::string("deflate: stored block truncated"));
            }
            std::size_t len = in.data[in.position] | (std::size_t{in.data[in.position + 1]} << 8);
            in.position += 4;  // NLEN is not compared with LEN
            if (in.data.size() - in.position < len) {
                return std::unexpected(std::string("deflate: stored block overruns"));
            }
            out.insert(out.end(), in.data.begin() + static_cast<std::ptrdiff_t>(in.position),
                       in.data.begin() + static_cast<std::ptrdiff_t>(in.position + len));
            in.position += len;
        } else if (type == 1) {
            auto done = inflate_block(in, fixed_litlen(), fixed_dist(), out);
            if (!done) return std::unexpected(done.error());
        } else if (type == 2) {
            auto done = inflate_dynamic(in, out);
            if (!done) return std::unexpected(done.error());
        } else {
            return std::unexpected(std::string("deflate: reserved block type"));
        }
        if (final_block) return out;
    }
}

std::expected<InflatedPrefix, std::string> inflate_prefix(ByteView bytes, std::size_t keep) {
    auto all = inflate(bytes);
    if (!all) return std::unexpected(all.error());
    InflatedPrefix result;
    result.total = all->size();
    if (all->size() > keep) all->resize(keep);
    result.bytes = std::move(*all);
    return result;
}

}  // namespace stormrend_oathfall_pc
