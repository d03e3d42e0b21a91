#include "assets/inflate.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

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

// Table entries: symbol in bits 16..31, code length in bits 0..4; or a subtable pointer with
// its start in bits 16..31 and its index width in bits 8..11; or "no code here".
constexpr std::uint32_t kEntryInvalid = 1u << 5;
constexpr std::uint32_t kEntrySubtable = 1u << 6;

enum class Fault : std::uint8_t {
    none,
    unexpected_end,
    invalid_code,
    bad_length,
    bad_distance,
    past_start,
    stored_truncated,
    stored_overruns,
    repeat_no_previous,
    bad_code_length,
    reserved_type,
};

std::string fault_text(Fault fault) {
    switch (fault) {
    case Fault::none: break;
    case Fault::unexpected_end: return "deflate: unexpected end";
    case Fault::invalid_code: return "deflate: invalid huffman code";
    case Fault::bad_length: return "deflate: bad length symbol";
    case Fault::bad_distance: return "deflate: bad distance symbol";
    case Fault::past_start: return "deflate: distance past start";
    case Fault::stored_truncated: return "deflate: stored block truncated";
    case Fault::stored_overruns: return "deflate: stored block overruns";
    case Fault::repeat_no_previous: return "deflate: repeat with no previous";
    case Fault::bad_code_length: return "deflate: bad code-length symbol";
    case Fault::reserved_type: return "deflate: reserved block type";
    }
    return {};
}

std::uint64_t load_le64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::big) v = std::byteswap(v);
    return v;
}

std::uint32_t reverse_bits(std::uint32_t code, unsigned length) {
    std::uint32_t r = 0;
    for (unsigned k = 0; k < length; ++k, code >>= 1) r = (r << 1) | (code & 1u);
    return r;
}

// The bit cursor. Bits above `count` in `buf` are either zero or the true next bits of the
// input, so that OR-ing freshly loaded bytes over them never changes anything, and a lookup
// at the very end of the input sees zeros where the input has no bits.
struct Bits {
    const std::uint8_t* in;
    const std::uint8_t* end;
    std::uint64_t buf = 0;
    unsigned count = 0;

    // Fetches whole bytes until n bits are held or the input is used up.
    bool fill(unsigned n) {
        while (count < n) {
            if (in == end) return false;
            buf |= std::uint64_t{*in++} << count;
            count += 8;
        }
        return true;
    }
    // Needs 8 readable bytes at `in`; leaves 56 to 63 bits held.
    void refill_fast() {
        buf |= load_le64(in) << count;
        in += (63 - count) >> 3;
        count |= 56;
    }
    std::uint32_t peek(unsigned n) const { return static_cast<std::uint32_t>(buf & ((std::uint64_t{1} << n) - 1)); }
    void consume(unsigned n) {
        buf >>= n;
        count -= n;
    }
    // A plain field; fails only when the input runs out.
    bool read(unsigned n, std::uint32_t& value) {
        if (!fill(n)) return false;
        value = peek(n);
        consume(n);
        return true;
    }
};

inline std::uint32_t lookup(const Huffman& h, std::uint64_t bits) {
    const std::uint32_t* t = h.table.data();
    std::uint32_t e = t[bits & ((std::uint32_t{1} << h.table_bits) - 1)];
    if (e & kEntrySubtable) {
        std::uint32_t sub_bits = (e >> 8) & 15u;
        e = t[(e >> 16) + ((bits >> h.table_bits) & ((std::uint32_t{1} << sub_bits) - 1))];
    }
    return e;
}

// Decodes one symbol exactly as a bit-at-a-time walk would, including where it stops: a code
// that needs bits past the end of the input is an unexpected end, and so is a bit pattern that
// matches nothing if the input ends before max_len bits.
inline Fault decode_careful(const Huffman& h, Bits& b, std::uint32_t& symbol) {
    b.fill(h.max_len);
    std::uint32_t e = lookup(h, b.buf);
    if (!(e & kEntryInvalid)) {
        unsigned n = e & 31u;
        if (n > b.count) return Fault::unexpected_end;
        b.consume(n);
        symbol = e >> 16;
        return Fault::none;
    }
    return b.count >= h.max_len ? Fault::invalid_code : Fault::unexpected_end;
}

// Where the output goes: either one growing buffer that keeps everything, or a fixed window
// that hands the bytes on to an InflateSink and keeps only the last 32 KiB (all that a
// back-reference can reach) plus room to write.
class Output {
public:
    explicit Output(std::size_t size_hint) : hint_(size_hint) {}
    explicit Output(InflateSink& sink) : sink_(&sink), buf_(kWindow + kWindowRoom) { point_at(0); }

    std::uint8_t* p = nullptr;    // next byte to write
    std::uint8_t* end = nullptr;  // end of the writable space
    std::uint8_t* start = nullptr;

    std::uint64_t total() const { return base_ + static_cast<std::uint64_t>(p - start); }

    // Makes room for n more bytes (n at most kWindowRoom).
    void room(std::size_t n) {
        if (static_cast<std::size_t>(end - p) >= n) return;
        const std::size_t used = static_cast<std::size_t>(p - start);
        if (!sink_) {
            buf_.resize(std::max<std::size_t>({buf_.size() * 2, hint_, 4096, used + n}));
            point_at(used);
            return;
        }
        // Only here is the window full: used > kWindow, since kWindowRoom >= n.
        hand_over();
        std::memmove(start, p - kWindow, kWindow);
        base_ += used - kWindow;
        p = start + kWindow;
        handed_ = kWindow;
    }

    // Gives the sink the bytes it has not seen yet.
    void hand_over() {
        const std::size_t used = static_cast<std::size_t>(p - start);
        if (used > handed_) sink_->take(ByteView(start + handed_, used - handed_));
        handed_ = used;
    }

    // The whole output (keeping mode).
    Bytes take_all() {
        buf_.resize(static_cast<std::size_t>(p - start));
        return std::move(buf_);
    }

    static constexpr std::size_t kWindow = 32768;
    static constexpr std::size_t kWindowRoom = 64 * 1024;

private:
    void point_at(std::size_t used) {
        start = buf_.data();
        p = start + used;
        end = start + buf_.size();
    }

    InflateSink* sink_ = nullptr;
    std::size_t hint_ = 0;
    Bytes buf_;
    std::uint64_t base_ = 0;     // stream offset of start[0]
    std::size_t handed_ = 0;     // bytes of the buffer the sink has seen
};

// Room the fast loop wants before each step: the longest match plus the overshoot of the
// 8-byte copies.
constexpr std::size_t kFastRoom = 258 + 16;
// Input the fast loop wants: one 8-byte load.
constexpr std::ptrdiff_t kFastInput = 8;

inline void copy_match(std::uint8_t* dst, std::size_t distance, std::size_t length) {
    const std::uint8_t* src = dst - distance;
    if (distance >= 8) {
        // Chunks of 8 never read bytes that this copy has yet to write.
        std::uint8_t* stop = dst + length;
        do {
            std::memcpy(dst, src, 8);
            dst += 8;
            src += 8;
        } while (dst < stop);
    } else if (distance == 1) {
        std::memset(dst, *src, length);
    } else {
        for (std::size_t k = 0; k < length; ++k) dst[k] = src[k];
    }
}

// One Huffman-coded block body.
Fault decode_block(Bits& b, const Huffman& litlen, const Huffman& dist, Output& out) {
    for (;;) {
        if (b.end - b.in >= kFastInput && static_cast<std::size_t>(out.end - out.p) >= kFastRoom) {
            // Enough input for every bit of one literal or match, and room for its bytes: no
            // checks of the input's end are needed below.
            b.refill_fast();
            std::uint32_t e = lookup(litlen, b.buf);
            if (e & kEntryInvalid) return Fault::invalid_code;
            b.consume(e & 31u);
            std::uint32_t sym = e >> 16;
            if (sym < 256) {
                *out.p++ = static_cast<std::uint8_t>(sym);
                // Still at least 41 bits held: room for another literal's code.
                e = lookup(litlen, b.buf);
                if (e & kEntryInvalid) return Fault::invalid_code;
                sym = e >> 16;
                if (sym >= 256) continue;  // decode it again after the next refill
                b.consume(e & 31u);
                *out.p++ = static_cast<std::uint8_t>(sym);
                continue;
            }
            if (sym == 256) return Fault::none;
            std::uint32_t m = sym - 257;
            if (m >= kLengthBase.size()) return Fault::bad_length;
            std::size_t length = kLengthBase[m] + b.peek(kLengthExtra[m]);
            b.consume(kLengthExtra[m]);
            e = lookup(dist, b.buf);
            if (e & kEntryInvalid) return Fault::invalid_code;
            b.consume(e & 31u);
            std::uint32_t dsym = e >> 16;
            if (dsym >= kDistBase.size()) return Fault::bad_distance;
            std::size_t distance = kDistBase[dsym] + b.peek(kDistExtra[dsym]);
            b.consume(kDistExtra[dsym]);
            if (distance > out.total()) return Fault::past_start;
            copy_match(out.p, distance, length);
            out.p += length;
            continue;
        }

        // Near the end of the input or of the output space: every read checked.
        std::uint32_t sym = 0;
        if (Fault f = decode_careful(litlen, b, sym); f != Fault::none) return f;
        if (sym < 256) {
            out.room(1);
            *out.p++ = static_cast<std::uint8_t>(sym);
            continue;
        }
        if (sym == 256) return Fault::none;
        std::uint32_t m = sym - 257;
        if (m >= kLengthBase.size()) return Fault::bad_length;
        std::uint32_t extra = 0;
        if (!b.read(kLengthExtra[m], extra)) return Fault::unexpected_end;
        std::size_t length = kLengthBase[m] + extra;
        std::uint32_t dsym = 0;
        if (Fault f = decode_careful(dist, b, dsym); f != Fault::none) return f;
        if (dsym >= kDistBase.size()) return Fault::bad_distance;
        if (!b.read(kDistExtra[dsym], extra)) return Fault::unexpected_end;
        std::size_t distance = kDistBase[dsym] + extra;
        if (distance > out.total()) return Fault::past_start;
        out.room(kFastRoom);
        copy_match(out.p, distance, length);
        out.p += length;
    }
}

std::vector<std::uint8_t> fixed_litlen_lengths() {
    std::vector<std::uint8_t> lengths(288);
    std::fill(lengths.begin(), lengths.begin() + 144, 8);
    std::fill(lengths.begin() + 144, lengths.begin() + 256, 9);
    std::fill(lengths.begin() + 256, lengths.begin() + 280, 7);
    std::fill(lengths.begin() + 280, lengths.end(), 8);
    return lengths;
}

const Huffman& fixed_litlen() {
    static const Huffman code = Huffman::from_lengths(fixed_litlen_lengths());
    return code;
}

const Huffman& fixed_dist() {
    static const Huffman code = Huffman::from_lengths(std::vector<std::uint8_t>(30, 5));
    return code;
}

Fault decode_dynamic(Bits& b, Output& out) {
    std::uint32_t hlit = 0, hdist = 0, hclen = 0;
    if (!b.read(5, hlit) || !b.read(5, hdist) || !b.read(4, hclen)) return Fault::unexpected_end;
    std::array<std::uint8_t, 19> cl_lengths{};
    for (std::uint32_t k = 0; k < hclen + 4; ++k) {
        std::uint32_t len = 0;
        if (!b.read(3, len)) return Fault::unexpected_end;
        cl_lengths[kCodeLengthOrder[k]] = static_cast<std::uint8_t>(len);
    }
    const Huffman cl_code = Huffman::from_lengths(cl_lengths);
    const std::size_t nlit = hlit + 257;
    const std::size_t total = nlit + hdist + 1;
    std::array<std::uint8_t, 288 + 32> lengths{};
    std::size_t i = 0;
    while (i < total) {
        std::uint32_t sym = 0;
        if (Fault f = decode_careful(cl_code, b, sym); f != Fault::none) return f;
        if (sym <= 15) {
            lengths[i++] = static_cast<std::uint8_t>(sym);
        } else if (sym == 16) {
            if (i == 0) return Fault::repeat_no_previous;
            std::uint32_t r = 0;
            if (!b.read(2, r)) return Fault::unexpected_end;
            const std::uint8_t previous = lengths[i - 1];
            // A repeat that runs past the list is cut off, not refused.
            for (std::uint32_t k = 0; k < 3 + r && i < total; ++k) lengths[i++] = previous;
        } else if (sym == 17) {
            std::uint32_t r = 0;
            if (!b.read(3, r)) return Fault::unexpected_end;
            i += 3 + r;
        } else if (sym == 18) {
            std::uint32_t r = 0;
            if (!b.read(7, r)) return Fault::unexpected_end;
            i += 11 + r;
        } else {
            return Fault::bad_code_length;
        }
    }
    const Huffman litlen = Huffman::from_lengths(std::span(lengths).first(nlit));
    const Huffman dist = Huffman::from_lengths(std::span(lengths).subspan(nlit, hdist + 1));
    return decode_block(b, litlen, dist, out);
}

Fault inflate_stream(ByteView data, Output& out) {
    Bits b{data.data(), data.data() + data.size()};
    for (;;) {
        std::uint32_t header = 0;
        if (!b.read(3, header)) return Fault::unexpected_end;
        const bool final_block = (header & 1u) != 0;
        const std::uint32_t type = header >> 1;
        Fault f = Fault::none;
        if (type == 0) {
            // Resume at the byte boundary after the header bits.
            b.consume(b.count & 7u);
            b.in -= b.count >> 3;
            b.buf = 0;
            b.count = 0;
            if (b.end - b.in < 4) return Fault::stored_truncated;
            std::size_t len = b.in[0] | (std::size_t{b.in[1]} << 8);
            b.in += 4;  // NLEN is not compared with LEN
            if (static_cast<std::size_t>(b.end - b.in) < len) return Fault::stored_overruns;
            while (len > 0) {
                out.room(std::min<std::size_t>(len, Output::kWindow));
                std::size_t part = std::min(len, static_cast<std::size_t>(out.end - out.p));
                std::memcpy(out.p, b.in, part);
                out.p += part;
                b.in += part;
                len -= part;
            }
        } else if (type == 1) {
            f = decode_block(b, fixed_litlen(), fixed_dist(), out);
        } else if (type == 2) {
            f = decode_dynamic(b, out);
        } else {
            f = Fault::reserved_type;
        }
        if (f != Fault::none) return f;
        if (final_block) return Fault::none;
    }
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
    std::array<std::uint16_t, 17> offset{};
    for (std::size_t n = 1; n < 16; ++n) offset[n + 1] = static_cast<std::uint16_t>(offset[n] + h.counts[n]);
    h.symbols.resize(offset[16]);
    {
        auto next = offset;
        for (std::size_t s = 0; s < lengths.size(); ++s) {
            if (lengths[s]) h.symbols[next[lengths[s]]++] = static_cast<std::uint16_t>(s);
        }
    }

    // The table holds, for each bit pattern, the code a bit-serial walk would stop at. In that
    // walk, codes of length n are the n-bit values first[n] .. first[n] + counts[n] - 1; values
    // of 2^n and more can never be read, which is how an over-subscribed code loses symbols.
    // A reachable code never has a shorter code as its prefix, so the entries never collide.
    const unsigned primary = lengths.size() > 32 ? 10u : 8u;
    const unsigned tb = std::min<unsigned>(h.max_len, primary);
    h.table_bits = static_cast<std::uint8_t>(tb);
    h.table.assign(std::size_t{1} << tb, kEntryInvalid);
    std::array<std::uint32_t, 16> first{};
    for (std::size_t n = 1; n < 15; ++n) first[n + 1] = (first[n] + h.counts[n]) << 1;
    std::array<std::uint8_t, 1024> sub_len{};  // longest code below each primary entry
    for (unsigned n = 1; n <= h.max_len; ++n) {
        for (std::uint32_t j = 0; j < h.counts[n]; ++j) {
            const std::uint32_t code = first[n] + j;
            if (code >= (std::uint32_t{1} << n)) break;
            const std::uint32_t rev = reverse_bits(code, n);
            if (n <= tb) {
                const std::uint32_t entry = (std::uint32_t{h.symbols[offset[n] + j]} << 16) | n;
                for (std::uint32_t k = rev; k < h.table.size(); k += std::uint32_t{1} << n) h.table[k] = entry;
            } else {
                auto& longest = sub_len[rev & ((1u << tb) - 1)];
                longest = static_cast<std::uint8_t>(std::max<unsigned>(longest, n));
            }
        }
    }
    if (h.max_len > tb) {
        for (std::uint32_t prefix = 0; prefix < (1u << tb); ++prefix) {
            if (!sub_len[prefix]) continue;
            const unsigned bits = sub_len[prefix] - tb;
            const auto at = static_cast<std::uint32_t>(h.table.size());
            h.table[prefix] = (at << 16) | (bits << 8) | kEntrySubtable;
            h.table.resize(at + (std::size_t{1} << bits), kEntryInvalid);
        }
        for (unsigned n = tb + 1; n <= h.max_len; ++n) {
            for (std::uint32_t j = 0; j < h.counts[n]; ++j) {
                const std::uint32_t code = first[n] + j;
                if (code >= (std::uint32_t{1} << n)) break;
                const std::uint32_t rev = reverse_bits(code, n);
                const std::uint32_t pointer = h.table[rev & ((1u << tb) - 1)];
                const std::uint32_t at = pointer >> 16;
                const std::uint32_t size = std::uint32_t{1} << ((pointer >> 8) & 15u);
                const std::uint32_t entry = (std::uint32_t{h.symbols[offset[n] + j]} << 16) | n;
                for (std::uint32_t k = rev >> tb; k < size; k += std::uint32_t{1} << (n - tb)) h.table[at + k] = entry;
            }
        }
    }
    return h;
}

std::expected<std::uint16_t, std::string> Huffman::decode(const Huffman& table, DeflateInput& in) {
    // One bit at a time, most significant code bit first, fetching a byte only when needed.
    std::int64_t code = 0;
    std::int64_t first = 0;
    std::int64_t index = 0;
    for (int n = 1; n <= table.max_len; ++n) {
        if (in.bit_count == 0) {
            if (in.position >= in.data.size()) return std::unexpected(fault_text(Fault::unexpected_end));
            in.bit_buffer |= in.data[in.position++];
            in.bit_count = 8;
        }
        code |= static_cast<std::int64_t>(in.bit_buffer & 1u);
        in.bit_buffer >>= 1;
        --in.bit_count;
        std::int64_t count = table.counts[static_cast<std::size_t>(n)];
        // code >= first holds at every step, so the entry lies among this length's symbols.
        if (code - count < first) return table.symbols[static_cast<std::size_t>(index + code - first)];
        index += count;
        first = (first + count) << 1;
        code <<= 1;
    }
    return std::unexpected(fault_text(Fault::invalid_code));
}

std::expected<std::uint16_t, std::string> huffman_decode(const Huffman& table, DeflateInput& input) {
    return Huffman::decode(table, input);
}

std::expected<void, std::string> inflate_block(DeflateInput& input, const Huffman& litlen, const Huffman& dist,
                                               std::vector<std::uint8_t>& output) {
    Bits b{input.data.data() + input.position, input.data.data() + input.data.size(), input.bit_buffer,
           input.bit_count};
    b.buf &= b.count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << b.count) - 1;
    Output out(output.size() * 2);
    out.room(output.size() + kFastRoom);
    if (!output.empty()) std::memcpy(out.p, output.data(), output.size());
    out.p += output.size();
    const std::uint8_t* entry_in = b.in;
    Fault f = decode_block(b, litlen, dist, out);
    // Hand back whole unused bytes so that the cursor reads as if fetched one at a time.
    while (b.count >= 8 && b.in > entry_in) {
        --b.in;
        b.count -= 8;
    }
    input.position = static_cast<std::size_t>(b.in - input.data.data());
    input.bit_buffer = b.count >= 64 ? b.buf : b.buf & ((std::uint64_t{1} << b.count) - 1);
    input.bit_count = b.count;
    if (f != Fault::none) return std::unexpected(fault_text(f));
    output.assign(out.start, out.p);
    return {};
}

std::expected<Bytes, std::string> inflate(ByteView bytes) {
    if (bytes.size() < 2) return std::unexpected(std::string("zlib stream too short"));
    Output out(bytes.size() * 4);
    if (Fault f = inflate_stream(bytes.subspan(2), out); f != Fault::none) return std::unexpected(fault_text(f));
    return out.take_all();
}

std::expected<std::uint64_t, std::string> inflate_to(ByteView bytes, InflateSink& sink) {
    if (bytes.size() < 2) return std::unexpected(std::string("zlib stream too short"));
    Output out(sink);
    if (Fault f = inflate_stream(bytes.subspan(2), out); f != Fault::none) return std::unexpected(fault_text(f));
    out.hand_over();
    return out.total();
}

std::expected<InflatedPrefix, std::string> inflate_prefix(ByteView bytes, std::size_t keep) {
    struct Keeper : InflateSink {
        Bytes kept;
        std::size_t keep = 0;
        void take(ByteView piece) override {
            const std::size_t n = std::min(piece.size(), keep - kept.size());
            kept.insert(kept.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(n));
        }
    } keeper;
    keeper.keep = keep;
    auto total = inflate_to(bytes, keeper);
    if (!total) return std::unexpected(total.error());
    return InflatedPrefix{std::move(keeper.kept), *total};
}

}  // namespace stormrend_oathfall_pc
