// A deliberately plain deflate decoder for the tests: one bit at a time, one canonical code
// walk per symbol, byte-by-byte copies. The game's decoder must agree with it exactly, on
// output and on every error message.
#pragma once

#include <array>
#include <expected>
#include <string>
#include <vector>

#include "assets/rp.hpp"

namespace stormrend_oathfall_pc {

// Decodes a raw deflate stream in one pass, with out_ serving both as the result and as the window
// that matches copy from. run() reads the block headers and hands coded blocks to block(), either
// with the fixed code lengths or through dynamic(), which first decodes the lengths from the
// stream. A failure while reading bits or codes is kept in error_ and failed_, and the helpers
// pass false or nullopt up to run(). Nothing resets the position or the output, so one object
// serves one run().
class ReferenceInflater {
public:
    explicit ReferenceInflater(ByteView data) : data_(data) {}

    std::expected<Bytes, std::string> run() {
        for (;;) {
            auto final_block = bits(1);
            auto type = bits(2);
            if (failed_) return fail();
            if (*type == 0) {
                // Stored data starts on a byte boundary. When bit_ is 0, bit() has already moved
                // pos_ to the next byte, and another step would lose one.
                if (bit_ != 0) bit_ = 0, ++pos_;  // drop the rest of the byte
                // pos_ never passes data_.size(), so this unsigned subtraction cannot wrap.
                if (data_.size() - pos_ < 4) return std::unexpected(std::string("deflate: stored block truncated"));
                std::size_t len = data_[pos_] | (data_[pos_ + 1] << 8);
                pos_ += 4;
                if (data_.size() - pos_ < len) return std::unexpected(std::string("deflate: stored block overruns"));
                out_.insert(out_.end(), data_.begin() + static_cast<long>(pos_), data_.begin() + static_cast<long>(pos_ + len));
                pos_ += len;
            } else if (*type == 1) {
                // The fixed code: 7-bit codes start at 0 for symbols 256 to 279, 8-bit ones at (0
                // + 24) << 1 = 48, 9-bit ones at (48 + 152) << 1 = 400. With 30 distance lengths,
                // the 5-bit patterns 30 and 31 end in decode()'s error.
                std::vector<int> lit(288), dist(30, 5);
                for (int s = 0; s < 288; ++s) lit[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
                if (!block(lit, dist)) return fail();
            } else if (*type == 2) {
                if (!dynamic()) return fail();
            } else {
                return std::unexpected(std::string("deflate: reserved block type"));
            }
            if (*final_block) return out_;
        }
    }

private:
    ByteView data_;
    std::size_t pos_ = 0;
    int bit_ = 0;  // bits of data_[pos_] already used
    Bytes out_;
    bool failed_ = false;
    std::string error_;

    std::unexpected<std::string> fail() { return std::unexpected(error_); }
    // Keeps the first message only, and returns false so that a bool method can fail with "return
    // error(...)".
    bool error(const char* text) {
        if (!failed_) error_ = text;
        failed_ = true;
        return false;
    }

    // Takes bits from the lowest of each byte up. Once failed_ is set it reads no more, so a
    // caller may read several fields and check once.
    std::optional<unsigned> bit() {
        if (failed_) return std::nullopt;
        if (pos_ >= data_.size()) {
            error("deflate: unexpected end");
            return std::nullopt;
        }
        unsigned b = (data_[pos_] >> bit_) & 1u;
        if (++bit_ == 8) bit_ = 0, ++pos_;
        return b;
    }
    // The first bit read becomes the lowest: 1, 0, 1 gives 5. A count of 0 reads nothing and gives
    // 0.
    std::optional<unsigned> bits(int count) {
        unsigned v = 0;
        for (int k = 0; k < count; ++k) {
            auto b = bit();
            if (!b) return std::nullopt;
            v |= *b << k;
        }
        return v;
    }

    // Walks the canonical code lengths directly: after n bits, the codes of length n are the
    // values from first[n] on, in symbol order.
    struct Code {
        // Indexed by symbol; 0 means the symbol has no code.
        std::vector<int> lengths;
        std::array<long, 16> counts{};
        int max_len = 0;
        explicit Code(std::vector<int> l) : lengths(std::move(l)) {
            for (int n : lengths) {
                if (n) ++counts[static_cast<std::size_t>(n)];
                max_len = std::max(max_len, n);
            }
        }
    };

    // Code bits arrive highest first, unlike the numbers of bits(). Lengths {2, 1, 3, 3} give
    // symbol 1 the code 0, symbol 0 the code 10, and symbols 2 and 3 the codes 110 and 111.
    std::optional<int> decode(const Code& code_lengths) {
        const std::vector<int>& lengths = code_lengths.lengths;
        long code = 0, first = 0;
        for (int n = 1; n <= code_lengths.max_len; ++n) {
            auto b = bit();
            if (!b) return std::nullopt;
            code = (code << 1) | *b;
            const long count = code_lengths.counts[static_cast<std::size_t>(n)];
            // No lower check is needed: a code that was past the previous length's range, doubled,
            // is at least the new first.
            if (code < first + count) {
                long k = code - first;
                for (std::size_t s = 0; s < lengths.size(); ++s) {
                    if (lengths[s] == n && k-- == 0) return static_cast<int>(s);
                }
            }
            first = (first + count) << 1;
        }
        error("deflate: invalid huffman code");
        return std::nullopt;
    }

    bool block(const std::vector<int>& lit_lengths, const std::vector<int>& dist_lengths) {
        const Code lit(lit_lengths), dist(dist_lengths);
        static const int lbase[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59,
                                    67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const int lext[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static const int dbase[] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        for (;;) {
            auto s = decode(lit);
            if (!s) return false;
            if (*s < 256) {
                out_.push_back(static_cast<std::uint8_t>(*s));
            } else if (*s == 256) {
                return true;
            } else {
                if (*s > 285) return error("deflate: bad length symbol");
                auto e = bits(lext[*s - 257]);
                if (!e) return false;
                std::size_t len = lbase[*s - 257] + *e;
                auto d = decode(dist);
                if (!d) return false;
                if (*d > 29) return error("deflate: bad distance symbol");
                // Symbols 0 to 3 are exact distances. Symbol 4 has one extra bit (5 or 6), symbol
                // 29 has 13 and reaches 24577 + 8191 = 32768.
                auto de = bits(*d < 4 ? 0 : (*d - 2) / 2);
                if (!de) return false;
                std::size_t distance = dbase[*d] + *de;
                if (distance > out_.size()) return error("deflate: distance past start");
                // The source moves along as out_ grows, so a match may overlap its own output:
                // distance 1 and length 5 repeat the last byte five times.
                for (std::size_t k = 0; k < len; ++k) out_.push_back(out_[out_.size() - distance]);
            }
        }
    }

    bool dynamic() {
        static const int order[] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        auto hlit = bits(5), hdist = bits(5), hclen = bits(4);
        if (failed_) return false;
        std::vector<int> cl_lengths(19, 0);
        for (unsigned k = 0; k < *hclen + 4; ++k) {
            auto l = bits(3);
            if (!l) return false;
            cl_lengths[order[k]] = static_cast<int>(*l);
        }
        const Code cl(cl_lengths);
        // Literal and distance lengths form one list, so a repeat may cross from the first into
        // the second.
        std::size_t nlit = *hlit + 257, total = nlit + *hdist + 1;
        std::vector<int> lengths(total, 0);
        std::size_t i = 0;
        while (i < total) {
            auto s = decode(cl);
            if (!s) return false;
            if (*s < 16) {
                lengths[i++] = *s;
            } else if (*s == 16) {
                if (i == 0) return error("deflate: repeat with no previous");
                auto r = bits(2);
                if (!r) return false;
                int prev = lengths[i - 1];
                for (unsigned k = 0; k < 3 + *r && i < total; ++k) lengths[i++] = prev;
            } else {
                auto r = bits(*s == 17 ? 3 : 7);
                if (!r) return false;
                // Zero runs only move i, since the list starts as zeros. i may pass total, which
                // ends the loop.
                i += (*s == 17 ? 3 : 11) + *r;
            }
        }
        return block(std::vector<int>(lengths.begin(), lengths.begin() + static_cast<long>(nlit)),
                     std::vector<int>(lengths.begin() + static_cast<long>(nlit), lengths.end()));
    }
};

// Steps over the two-byte zlib header without reading it; what follows the final block is left
// unread too.
inline std::expected<Bytes, std::string> reference_inflate(ByteView bytes) {
    if (bytes.size() < 2) return std::unexpected(std::string("zlib stream too short"));
    return ReferenceInflater(bytes.subspan(2)).run();
}

}  // namespace stormrend_oathfall_pc
