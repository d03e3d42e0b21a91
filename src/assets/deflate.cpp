/*
 * Compresses bytes into a complete zlib stream held in memory. zlib_compress walks the input once,
 * asks the Matcher for earlier copies of the bytes ahead and collects literals and matches as
 * tokens. When enough have gathered, the BlockWriter counts their symbols, has
 * huffman_code_lengths build codes for them and writes the block in the form it estimates to be
 * smallest. One bit buffer and one set of match chains serve the whole stream, so blocks need not
 * end on a byte and matches may reach back into earlier blocks. The final block, the padding to a
 * byte and the checksum must follow in that order.
 */
#include "assets/deflate.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>
#include <queue>

#include "assets/png.hpp"

namespace stormrend_oathfall_pc {

namespace {

constexpr std::size_t kWindow = 32768;
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 258;
constexpr int kHashBits = 15;
// How many earlier places with the same three bytes are tried before the best so far is taken.
constexpr int kMaxChain = 48;
// A match this long is taken at once, without looking further or one byte later.
constexpr std::size_t kNiceLength = 128;
// A three-byte match this far back costs about as much as its literals.
constexpr std::size_t kTooFar = 4096;
// Tokens per block: enough to pay for a block's code tables, few enough to follow the data.
constexpr std::size_t kBlockTokens = 1 << 14;
// A stored piece gives its length in 16 bits, so longer raw data is split.
constexpr std::size_t kMaxStored = 65535;

// The index plus 257 is the symbol sent. Length 20 falls under index 12 (base 19, two extra bits),
// so it goes out as symbol 269 with the extra value 1.
constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Distance 100 falls under code 13 (base 97, five extra bits), with the extra value 3.
constexpr std::array<std::uint16_t, 30> kDistBase = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                                     33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                                     1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                     6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which the code-length code's lengths are sent.
constexpr std::array<std::uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5,
                                                           11, 4,  12, 3, 13, 2, 14, 1, 15};

// 256 literals, the end-of-block symbol and the 29 length codes.
constexpr std::size_t kLitLenSymbols = 286;
constexpr std::size_t kDistSymbols = 30;
constexpr std::uint16_t kEndOfBlock = 256;

// Length 3..258 to its code's index into kLengthBase.
const std::array<std::uint8_t, kMaxMatch + 1>& length_codes() {
    static const auto table = [] {
        std::array<std::uint8_t, kMaxMatch + 1> t{};
        for (std::size_t code = 0; code < kLengthBase.size(); ++code) {
            // Entries 0 to 2 of the table stay 0; they are not looked up, since the shortest match
            // is three bytes.
            const std::size_t first = kLengthBase[code];
            const std::size_t last = code + 1 < kLengthBase.size() ? std::size_t{kLengthBase[code + 1]} - 1 : kMaxMatch;
            for (std::size_t len = first; len <= std::min(last, kMaxMatch); ++len) t[len] = static_cast<std::uint8_t>(code);
        }
        t[kMaxMatch] = 28;  // 258 has a code of its own, not 284 with all extra bits set
        return t;
    }();
    return table;
}

// Distance 1..32768 to its code.
std::uint8_t distance_code(std::size_t distance) {
    // From code 4 on, two codes share each power of two: the top bit of distance - 1 picks the
    // pair and the bit below it picks the half. Distance 100 gives v = 99, top = 6 and a next bit
    // of 1, hence code 13.
    const std::size_t v = distance - 1;
    if (v < 4) return static_cast<std::uint8_t>(v);
    const int top = static_cast<int>(std::bit_width(v)) - 1;
    return static_cast<std::uint8_t>(2 * top + ((v >> (top - 1)) & 1));
}

// A literal (distance 0) or a match.
struct Token {
    std::uint16_t value;  // the literal byte or the match length
    // The largest distance, 32768, still fits in the unsigned 16 bits.
    std::uint16_t distance;
};

// Packs bit fields into bytes, lowest bit first. Fewer than 8 bits wait in the buffer between
// calls, so the output lacks the last ones until align() is called.
class BitWriter {
public:
    explicit BitWriter(Bytes& out) : out_(out) {}
    // Up to 32 bits, first bit lowest.
    void put(std::uint32_t bits, unsigned count) {
        // At most 7 waiting bits plus 32 new ones fit easily in 64. `bits` must have nothing set
        // above `count`, or the surplus would be mixed into the next field.
        buffer_ |= std::uint64_t{bits} << count_;
        count_ += count;
        while (count_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(buffer_));
            buffer_ >>= 8;
            count_ -= 8;
        }
    }
    void align() {
        // Pads with zero bits; on a byte boundary it writes nothing.
        if (count_ > 0) put(0, 8 - count_);
    }
    unsigned pending_bits() const { return count_; }

private:
    Bytes& out_;
    std::uint64_t buffer_ = 0;
    unsigned count_ = 0;
};

// Canonical codes for the lengths, bit-reversed so that they go out first bit first.
std::vector<std::uint16_t> canonical_codes(const std::vector<std::uint8_t>& lengths) {
    std::array<std::uint16_t, 17> count{};
    for (auto len : lengths) ++count[len];
    // Unused symbols have no code and must not shift where the one-bit codes start.
    count[0] = 0;
    std::array<std::uint16_t, 17> next{};
    std::uint32_t code = 0;
    for (std::size_t len = 1; len <= 16; ++len) {
        // The first code of a length follows the last one of the length before, with a bit added.
        // Lengths {2, 1, 3, 3} start at 0, 2 and 6 for one, two and three bits, giving the codes
        // 10, 0, 110 and 111.
        code = (code + count[len - 1]) << 1;
        next[len] = static_cast<std::uint16_t>(code);
    }
    std::vector<std::uint16_t> codes(lengths.size(), 0);
    for (std::size_t s = 0; s < lengths.size(); ++s) {
        const unsigned len = lengths[s];
        if (len == 0) continue;
        std::uint32_t c = next[len]++, reversed = 0;
        // Huffman codes are sent highest bit first while BitWriter sends the lowest first, so 110
        // is kept as 011.
        for (unsigned k = 0; k < len; ++k) reversed |= ((c >> k) & 1u) << (len - 1 - k);
        codes[s] = static_cast<std::uint16_t>(reversed);
    }
    return codes;
}

// One code-length sequence run-length coded: the symbol (0..18) and its extra bits' value.
struct LengthSymbol {
    std::uint8_t symbol;
    std::uint8_t extra;
};
// Symbol 16 repeats the previous length 3 to 6 times, 17 stands for 3 to 10 zeros and 18 for 11 to
// 138 zeros; the extra bits hold the count less its minimum.
constexpr std::array<std::uint8_t, 19> kLengthSymbolExtraBits = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                                 0, 0, 0, 0, 0, 0, 2, 3, 7};

// Appends to `out`, so the literal and distance lengths can be coded one after the other into a
// single header list. Only the first `count` lengths are read.
void run_length_code(const std::vector<std::uint8_t>& lengths, std::size_t count, std::vector<LengthSymbol>& out) {
    std::size_t i = 0;
    while (i < count) {
        const std::uint8_t len = lengths[i];
        std::size_t run = 1;
        while (i + run < count && lengths[i + run] == len) ++run;
        if (len == 0 && run >= 3) {
            std::size_t left = run;
            while (left >= 11) {
                // A run of 140 zeros becomes one symbol 18 for 138 of them and two plain zeros, as
                // the two left over are too few for symbol 17.
                const std::size_t take = std::min<std::size_t>(left, 138);
                out.push_back({18, static_cast<std::uint8_t>(take - 11)});
                left -= take;
            }
            // At most 10 zeros are left here, so the extra value stays within the three bits of
            // symbol 17.
            if (left >= 3) {
                out.push_back({17, static_cast<std::uint8_t>(left - 3)});
                left = 0;
            }
            while (left-- > 0) out.push_back({0, 0});
        } else if (len != 0 && run >= 4) {
            // Symbol 16 copies the length before it, so the length itself has to go first. Nine
            // lengths of 8 become an 8, a repeat of six and two more 8s.
            out.push_back({len, 0});
            std::size_t left = run - 1;
            while (left >= 3) {
                const std::size_t take = std::min<std::size_t>(left, 6);
                out.push_back({16, static_cast<std::uint8_t>(take - 3)});
                left -= take;
            }
            while (left-- > 0) out.push_back({len, 0});
        } else {
            for (std::size_t k = 0; k < run; ++k) out.push_back({len, 0});
        }
        i += run;
    }
}

const std::vector<std::uint8_t>& fixed_litlen_lengths() {
    static const auto lengths = [] {
        // Symbols 286 and 287 are never sent but must be counted: without their two 8-bit codes
        // the 9-bit codes would start at 396 instead of 400, and literals 144 to 255 would decode
        // wrongly.
        std::vector<std::uint8_t> l(288);
        for (std::size_t s = 0; s < l.size(); ++s) l[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        return l;
    }();
    return lengths;
}

// Writes the blocks of one stream. A single instance has to write them all, because the bits left
// over from one block start the first byte of the next.
class BlockWriter {
public:
    explicit BlockWriter(Bytes& out) : bits_(out) {}

    // The tokens cover `raw`, the block's bytes as they were before matching.
    void write(const std::vector<Token>& tokens, ByteView raw, bool last) {
        std::vector<std::uint32_t> lit_counts(kLitLenSymbols, 0), dist_counts(kDistSymbols, 0);
        // The extra bits cost the same under the fixed and the dynamic codes, so they are summed
        // once for both.
        std::uint64_t extra_bits = 0;
        const auto& len_code = length_codes();
        for (const Token& t : tokens) {
            if (t.distance == 0) {
                ++lit_counts[t.value];
            } else {
                const std::uint8_t lc = len_code[t.value];
                const std::uint8_t dc = distance_code(t.distance);
                ++lit_counts[257u + lc];
                ++dist_counts[dc];
                extra_bits += kLengthExtra[lc] + kDistExtra[dc];
            }
        }
        // Literals stop at 255 and length symbols start at 257, so nothing else counts here. The
        // one end mark also means that the literal code is never empty.
        lit_counts[kEndOfBlock] = 1;

        const auto lit_lengths = huffman_code_lengths(lit_counts, 15);
        auto dist_lengths = huffman_code_lengths(dist_counts, 15);
        if (std::all_of(dist_lengths.begin(), dist_lengths.end(), [](std::uint8_t l) { return l == 0; })) {
            dist_lengths[0] = dist_lengths[1] = 1;  // no matches: still a whole code for the header
        }
        // Trailing unused symbols are left out of the header. The end mark at 256 has a length, so
        // at least 257 entries remain, and the header sends only the number above that.
        std::size_t hlit = kLitLenSymbols;
        while (hlit > 257 && lit_lengths[hlit - 1] == 0) --hlit;
        std::size_t hdist = kDistSymbols;
        while (hdist > 1 && dist_lengths[hdist - 1] == 0) --hdist;
        std::vector<LengthSymbol> header;
        run_length_code(lit_lengths, hlit, header);
        run_length_code(dist_lengths, hdist, header);
        std::vector<std::uint32_t> cl_counts(19, 0);
        for (const auto& h : header) ++cl_counts[h.symbol];
        // These lengths are sent in three bits apiece, hence the limit of 7.
        const auto cl_lengths = huffman_code_lengths(cl_counts, 7);
        std::size_t hclen = 19;
        while (hclen > 4 && cl_lengths[kCodeLengthOrder[hclen - 1]] == 0) --hclen;

        auto payload_bits = [&](const std::vector<std::uint8_t>& lit, const std::vector<std::uint8_t>& dist) {
            std::uint64_t total = extra_bits;
            for (std::size_t s = 0; s < kLitLenSymbols; ++s) total += std::uint64_t{lit_counts[s]} * lit[s];
            for (std::size_t s = 0; s < kDistSymbols; ++s) total += std::uint64_t{dist_counts[s]} * dist[s];
            return total;
        };
        // One bit for the last-block flag and two for the type, then the three table sizes and
        // three bits for each code-length length sent.
        std::uint64_t dynamic_bits = 3 + 5 + 5 + 4 + 3 * hclen + payload_bits(lit_lengths, dist_lengths);
        for (const auto& h : header) dynamic_bits += cl_lengths[h.symbol] + kLengthSymbolExtraBits[h.symbol];
        const std::vector<std::uint8_t> fixed_dist(kDistSymbols, 5);
        const std::uint64_t fixed_bits = 3 + payload_bits(fixed_litlen_lengths(), fixed_dist);
        // Rounded up: 70000 bytes take two pieces. An empty block still takes one, since its
        // header has to be written.
        const std::size_t stored_pieces = std::max<std::size_t>(1, (raw.size() + kMaxStored - 1) / kMaxStored);
        // Allows up to 7 bits of padding before the first piece, and four bytes per piece for the
        // length and its complement.
        const std::uint64_t stored_bits = 3 * stored_pieces + 7 + 8 * (raw.size() + 4 * stored_pieces);

        if (stored_bits < fixed_bits && stored_bits < dynamic_bits) {
            // All three forms decode to the same bytes, so the estimates affect only the size.
            // Empty input costs 10 bits with the fixed codes against 42 stored, and its block
            // becomes the bytes 03 00.
            write_stored(raw, last);
        } else if (fixed_bits <= dynamic_bits) {
            bits_.put(last ? 1 : 0, 1);
            bits_.put(1, 2);
            write_tokens(tokens, fixed_litlen_lengths(), fixed_dist);
        } else {
            bits_.put(last ? 1 : 0, 1);
            bits_.put(2, 2);
            bits_.put(static_cast<std::uint32_t>(hlit - 257), 5);
            bits_.put(static_cast<std::uint32_t>(hdist - 1), 5);
            bits_.put(static_cast<std::uint32_t>(hclen - 4), 4);
            for (std::size_t k = 0; k < hclen; ++k) bits_.put(cl_lengths[kCodeLengthOrder[k]], 3);
            const auto cl_codes = canonical_codes(cl_lengths);
            for (const auto& h : header) {
                bits_.put(cl_codes[h.symbol], cl_lengths[h.symbol]);
                if (kLengthSymbolExtraBits[h.symbol] != 0) bits_.put(h.extra, kLengthSymbolExtraBits[h.symbol]);
            }
            write_tokens(tokens, lit_lengths, dist_lengths);
        }
    }

    void finish() { bits_.align(); }

private:
    BitWriter bits_;

    void write_stored(ByteView raw, bool last) {
        std::size_t at = 0;
        // The body runs at least once, so that an empty block still gets its header.
        do {
            const std::size_t len = std::min(kMaxStored, raw.size() - at);
            // Only the last piece may carry the final flag; a reader would stop at an earlier one.
            const bool final_piece = last && at + len == raw.size();
            bits_.put(final_piece ? 1 : 0, 1);
            bits_.put(0, 2);
            // The length, its complement and the raw bytes start on a byte boundary.
            bits_.align();
            bits_.put(static_cast<std::uint32_t>(len), 16);
            bits_.put(static_cast<std::uint32_t>(~len & 0xFFFF), 16);
            for (std::size_t k = 0; k < len; ++k) bits_.put(raw[at + k], 8);
            at += len;
        } while (at < raw.size());
    }

    // Sends tokens with the codes rebuilt from the given lengths, which must be the ones the
    // reader will use: those in the block's header or the fixed ones. A match goes out as length
    // code, length extra bits, distance code, distance extra bits, and the end mark closes the
    // block.
    void write_tokens(const std::vector<Token>& tokens, const std::vector<std::uint8_t>& lit_lengths,
                      const std::vector<std::uint8_t>& dist_lengths) {
        const auto lit_codes = canonical_codes(lit_lengths);
        const auto dist_codes = canonical_codes(dist_lengths);
        const auto& len_code = length_codes();
        for (const Token& t : tokens) {
            if (t.distance == 0) {
                bits_.put(lit_codes[t.value], lit_lengths[t.value]);
                continue;
            }
            const std::uint8_t lc = len_code[t.value];
            bits_.put(lit_codes[257u + lc], lit_lengths[257u + lc]);
            if (kLengthExtra[lc] != 0) bits_.put(t.value - kLengthBase[lc], kLengthExtra[lc]);
            const std::uint8_t dc = distance_code(t.distance);
            bits_.put(dist_codes[dc], dist_lengths[dc]);
            if (kDistExtra[dc] != 0) bits_.put(t.distance - kDistBase[dc], kDistExtra[dc]);
        }
        bits_.put(lit_codes[kEndOfBlock], lit_lengths[kEndOfBlock]);
    }
};

// Finds the matches: the newest place with the same three bytes heads its hash's chain, each
// place links to the one before it with the same hash.
class Matcher {
public:
    // -1 marks the end of a chain. The links sit in a ring of one window, so a place's link is
    // overwritten once the place 32768 further on is inserted.
    explicit Matcher(ByteView data) : data_(data), head_(std::size_t{1} << kHashBits, -1), prev_(kWindow, -1) {}

    struct Match {
        std::size_t length = 0;
        std::size_t distance = 0;
    };

    // The longest match for position i among the places inserted so far.
    Match find(std::size_t i) const {
        Match best;
        const std::size_t limit = std::min(kMaxMatch, data_.size() - i);
        // Near the end of the data this also keeps hash() from reading past it.
        if (limit < kMinMatch) return best;
        const std::uint8_t* here = data_.data() + i;
        std::int64_t candidate = head_[hash(i)];
        for (int chain = kMaxChain; candidate >= 0 && chain > 0; --chain) {
            const std::size_t at = static_cast<std::size_t>(candidate);
            const std::size_t distance = i - at;
            // Chains run from newer to older places, so all that follow would be too far back as
            // well. This relies on find(i) coming before insert(i), which would also make i its
            // own first candidate.
            if (distance > kWindow) break;
            const std::uint8_t* there = data_.data() + at;
            // A longer match must agree at the byte just past the best length, so one comparison
            // rejects most losers. That byte is inside the data, because a match that reaches
            // `limit` ends the search.
            if (there[best.length] == here[best.length] || best.length == 0) {
                std::size_t len = 0;
                while (len < limit && there[len] == here[len]) ++len;
                // On equal lengths the nearer place, met first, is kept. A match may overlap the
                // bytes it produces: a long run of one byte is a match at distance 1.
                if (len > best.length) {
                    best = {len, distance};
                    if (len >= std::min(limit, kNiceLength)) break;
                }
            }
            candidate = prev_[at % kWindow];
        }
        if (best.length < kMinMatch || (best.length == kMinMatch && best.distance > kTooFar)) return {};
        return best;
    }

    void insert(std::size_t i) {
        // The last two places have no three bytes to hash.
        if (i + kMinMatch > data_.size()) return;
        const std::size_t h = hash(i);
        prev_[i % kWindow] = head_[h];
        head_[h] = static_cast<std::int64_t>(i);
    }

private:
    ByteView data_;
    std::vector<std::int64_t> head_;
    std::vector<std::int64_t> prev_;

    std::size_t hash(std::size_t i) const {
        const std::uint32_t v = std::uint32_t{data_[i]} | (std::uint32_t{data_[i + 1]} << 8) |
                                (std::uint32_t{data_[i + 2]} << 16);
        // The top bits of the wrapped product index head_. Different bytes may share a chain,
        // which is why find() compares the bytes themselves.
        return (v * 2654435761u) >> (32 - kHashBits);
    }
};

}  // namespace

// Returns a code length of at most `limit` for each symbol, 0 for those that do not occur. The
// used symbols must number no more than 2 to the power of `limit`, or no such code exists.
std::vector<std::uint8_t> huffman_code_lengths(std::span<const std::uint32_t> counts, unsigned limit) {
    std::vector<std::uint8_t> lengths(counts.size(), 0);
    std::vector<std::size_t> used;
    for (std::size_t s = 0; s < counts.size(); ++s)
        if (counts[s] > 0) used.push_back(s);
    if (used.empty()) return lengths;
    // A lone symbol would leave half the code unassigned, so a second symbol also gets one bit.
    // `counts` therefore needs at least two entries.
    if (used.size() == 1) {
        lengths[used[0]] = 1;
        lengths[used[0] == 0 ? 1 : 0] = 1;
        return lengths;
    }
    // Huffman's tree, nodes 0..n-1 the symbols; only the depth of each leaf is kept.
    const std::size_t n = used.size();
    std::vector<std::size_t> parent(2 * n - 1, 0);
    using Entry = std::pair<std::uint64_t, std::size_t>;  // weight, node
    // The smallest weight comes first and ties go to the lower node number, so the same counts
    // give the same lengths.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    for (std::size_t i = 0; i < n; ++i) queue.emplace(counts[used[i]], i);
    std::size_t next = n;
    while (queue.size() > 1) {
        const auto [wa, a] = queue.top();
        queue.pop();
        const auto [wb, b] = queue.top();
        queue.pop();
        parent[a] = parent[b] = next;
        queue.emplace(wa + wb, next++);
    }
    // Parents are made after their children, so depths fill from the root down.
    std::vector<unsigned> depth(2 * n - 1, 0);
    // The root, node 2n - 2, keeps depth 0; the decrement in the condition makes the loop start
    // just below it.
    for (std::size_t node = 2 * n - 2; node-- > 0;) depth[node] = depth[parent[node]] + 1;

    // How many codes of each length, with the too-long ones cut to the limit and the code made
    // whole again by moving leaves down from shorter lengths.
    std::vector<std::uint32_t> per_length(std::max(limit, 16u) + 1, 0);
    for (std::size_t i = 0; i < n; ++i) ++per_length[std::min(depth[i], limit)];
    std::uint64_t kraft = 0;
    // Measures the code space taken, in units of one code of `limit` bits; a whole code takes
    // exactly 1 << limit.
    for (unsigned len = 1; len <= limit; ++len) kraft += std::uint64_t{per_length[len]} << (limit - len);
    while (kraft > (std::uint64_t{1} << limit)) {
        // A leaf leaves the longest length and joins a shorter one, and both go one level below
        // that: the number of leaves stays and the sum drops by one. With limit 2, depths 1, 2, 3,
        // 3 are cut to 1, 2, 2, 2 with sum 5; one step gives four codes of two bits and sum 4.
        --per_length[limit];
        for (unsigned len = limit - 1; len > 0; --len) {
            if (per_length[len] != 0) {
                --per_length[len];
                per_length[len + 1] += 2;
                break;
            }
        }
        --kraft;
    }
    // The most frequent symbols get the shortest codes.
    std::vector<std::size_t> order = used;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return counts[a] > counts[b]; });
    std::size_t at = 0;
    for (unsigned len = 1; len <= limit; ++len) {
        for (std::uint32_t k = 0; k < per_length[len]; ++k) lengths[order[at++]] = static_cast<std::uint8_t>(len);
    }
    return lengths;
}

Bytes zlib_compress(ByteView data) {
    // The zlib header has to be in place before the first block appends to `out`.
    Bytes out = {0x78, 0x9C};
    BlockWriter blocks(out);
    Matcher matcher(data);
    std::vector<Token> tokens;
    tokens.reserve(kBlockTokens + 2);
    std::size_t block_start = 0;
    const std::size_t n = data.size();

    // The tokens must cover exactly the bytes from block_start to `end`, since the block may be
    // stored from the raw bytes instead.
    auto flush = [&](std::size_t end, bool last) {
        blocks.write(tokens, data.subspan(block_start, end - block_start), last);
        tokens.clear();
        block_start = end;
    };
    auto take_match = [&](std::size_t at, const Matcher::Match& m) {
        tokens.push_back({static_cast<std::uint16_t>(m.length), static_cast<std::uint16_t>(m.distance)});
        // `at` and the place after it are already in the chains.
        for (std::size_t p = at + 2; p < at + m.length; ++p) matcher.insert(p);
    };

    // One step of lazy matching: a match found at i is held while i + 1 is tried; a longer one
    // there turns the byte at i into a literal.
    std::size_t i = 0;
    // While `holding` is set, this match belongs to i - 1 and no token covers that byte yet. It
    // spans at least three bytes, so i is still below n and the loop cannot end with a match
    // unsent.
    Matcher::Match held;
    bool holding = false;
    while (i < n) {
        const Matcher::Match here = matcher.find(i);
        matcher.insert(i);
        if (holding) {
            // In "abc_bcde_abcde" the last "a" starts a match of 3, but the "b" after it starts
            // one of 4, so "a" goes out as a literal and the longer match is held.
            if (here.length > held.length) {
                tokens.push_back({data[i - 1], 0});
                held = here;
                if (held.length >= kNiceLength) {
                    matcher.insert(i + 1);
                    take_match(i, held);
                    i += held.length;
                    holding = false;
                } else {
                    ++i;
                }
            } else {
                // The held match starts one byte back, so the next place is counted from i - 1.
                take_match(i - 1, held);
                i = i - 1 + held.length;
                holding = false;
            }
        } else if (here.length >= kMinMatch) {
            if (here.length >= kNiceLength) {
                // take_match leaves out the place after the start, which has not been tried here
                // and so must be inserted first.
                matcher.insert(i + 1);
                take_match(i, here);
                i += here.length;
            } else {
                held = here;
                holding = true;
                ++i;
            }
        } else {
            tokens.push_back({data[i], 0});
            ++i;
        }
        // While a match is held, the tokens stop one byte short of i, so the block cannot end
        // there.
        if (!holding && tokens.size() >= kBlockTokens) flush(i, false);
    }
    // Runs even when no tokens are left, because the stream needs a block marked as last.
    flush(n, true);
    // The waiting bits must reach `out` before the checksum bytes are appended to it directly.
    blocks.finish();
    const std::uint32_t check = adler32(data);
    // The checksum covers the uncompressed data and goes out highest byte first, unlike the bit
    // fields before it.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(check >> shift));
    return out;
}

}  // namespace stormrend_oathfall_pc
