#include "assets/inflate.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "assets/code_paths.hpp"

// Not on Windows, as with the other processor-specific code paths.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(_WIN32)
#define STORMREND_BMI2_PATH 1
#else
#define STORMREND_BMI2_PATH 0
#endif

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

// ---------------------------------------------------------------------------------------------
// Decoding tables.
//
// A table is indexed by the next `bits` input bits (first bit in bit 0) and tells in one entry
// (32 bits; 64 for distances) what those bits begin with:
//   bits 0..4    how many bits the entry accounts for (its code or codes, and any extra bits
//                it has already resolved)
//   bit 5        subtable pointer: the code is longer than the table's bits
//   bit 6        end of block
//   bit 7        no code begins with these bits
//   bits 8..12   the first code's length (literals, code-length symbols, the exceptional
//                entries); the index bits of the table read next (lengths: the distance
//                table's; distances: the literal/length table's); for a subtable pointer, the
//                subtable's index bits
//   bit 13       anything that is neither a literal nor a plain length or distance
//   bits 14..15  how many literals the entry holds: 0, 1 or 2
//   bits 16..31  literal (16..23) and second literal (24..31); code-length symbol; the
//                subtable's start; a length's base (16..24) and where its extra bits start
//                (25..29); a distance's base (16..31), with where its extra bits start in bits
//                32..36
// A length or distance is its base + ((bits & mask(low byte)) >> where its extra bits start);
// with the extra bits resolved in the table, they start at the total and the second term
// vanishes. Since bits 5..7 and 13..15 are clear in every length and distance entry, its two
// low bytes say where the next code starts and how many bits index the next table: what a
// bit-field extract instruction takes, so that the next lookup's index costs one instruction.
// And since bits 5..7 are clear in every literal too, its low byte (or its low six bits) is
// the number of bits it takes.
constexpr std::uint32_t kSubtable = 1u << 5;
constexpr std::uint32_t kEndOfBlock = 1u << 6;
constexpr std::uint32_t kInvalid = 1u << 7;
constexpr std::uint32_t kExceptional = 1u << 13;
constexpr std::uint32_t kOneLiteral = 1u << 14;
constexpr std::uint32_t kTwoLiterals = 2u << 14;
constexpr std::uint32_t kLiterals = 3u << 14;

constexpr std::uint32_t literal_entry(std::uint32_t first, std::uint32_t first_len, std::uint32_t total) {
    return kOneLiteral | (first << 16) | (first_len << 8) | total;
}
constexpr std::uint32_t first_literal(std::uint32_t e) { return (e >> 16) & 0xFFu; }

constexpr std::uint32_t entry_total(std::uint64_t e) { return e & 31u; }
constexpr std::uint32_t entry_shift(std::uint64_t e) { return (e >> 8) & 31u; }
constexpr std::uint32_t entry_start(std::uint64_t e) { return (e >> 16) & 0xFFFFu; }
constexpr std::uint64_t low_bits(std::uint32_t n) { return (std::uint64_t{1} << n) - 1; }
constexpr std::uint32_t field(std::uint32_t value, std::uint32_t shift, std::uint32_t total) {
    return (value << 16) | (shift << 8) | total;
}

// What the symbols of a code stand for.
enum class Alphabet : std::uint8_t { litlen, distance, plain };

// Index bits of the main tables: wider tables resolve more codes (and pairs of literals) in one
// lookup but cost more to build for every dynamic block.
constexpr unsigned kLitlenBits = 10;
constexpr unsigned kDistBits = 8;
constexpr unsigned kCodeLengthBits = 7;
// Room for the main table plus every subtable: each symbol longer than the main table's bits
// opens at most one subtable of at most 2^(15 - bits) entries.
constexpr std::size_t kLitlenCap = (std::size_t{1} << kLitlenBits) + 288 * (std::size_t{1} << (15 - kLitlenBits));
constexpr std::size_t kDistCap = (std::size_t{1} << kDistBits) + 32 * (std::size_t{1} << (15 - kDistBits));
constexpr std::size_t kCodeLengthCap = std::size_t{1} << kCodeLengthBits;

// A length's and a distance's entries, for `extra_at` and `total` bits.
constexpr std::uint32_t length_entry(std::uint32_t base, std::uint32_t extra_at, std::uint32_t total) {
    return (extra_at << 25) | (base << 16) | (kDistBits << 8) | total;
}
constexpr std::uint64_t distance_entry(std::uint32_t base, std::uint32_t extra_at, std::uint32_t total) {
    return (std::uint64_t{extra_at} << 32) | (base << 16) | (kLitlenBits << 8) | total;
}
// The low bits of x below the bit number in n's low byte. With BMI2 one instruction does it
// (the compiler does not always find it when the mask's width comes from a table entry).
template <bool Bmi2>
[[gnu::always_inline]] inline std::uint64_t bits_below(std::uint64_t x, std::uint32_t n) {
#if STORMREND_BMI2_PATH
    if constexpr (Bmi2) {
        std::uint64_t r;
        // Only the index's low byte is read, so its upper half need not be cleared.
        __asm__("bzhi %q2, %1, %0" : "=r"(r) : "rm"(x), "r"(n));
        return r;
    }
#endif
    return x & ((std::uint64_t{1} << static_cast<std::uint8_t>(n)) - 1);
}

// A length's and a distance's values, from the bits that begin with the code.
template <bool Bmi2 = false>
[[gnu::always_inline]] inline std::uint32_t length_of(std::uint32_t e, std::uint64_t bits) {
    return ((e >> 16) & 0x1FFu) + static_cast<std::uint32_t>(bits_below<Bmi2>(bits, e) >> (e >> 25));
}
template <bool Bmi2 = false>
[[gnu::always_inline]] inline std::uint32_t distance_of(std::uint64_t e, std::uint64_t bits) {
    return entry_start(e) + static_cast<std::uint32_t>(bits_below<Bmi2>(bits, static_cast<std::uint32_t>(e)) >> (e >> 32));
}

template <class Entry>
struct CodeOf {
    const Entry* entries = nullptr;
    std::uint32_t bits = 0;     // index bits of the main table
    std::uint32_t max_len = 0;  // longest code length given, reachable or not
};
using Code = CodeOf<std::uint32_t>;
using DistCode = CodeOf<std::uint64_t>;

std::uint32_t extra_bits(Alphabet alphabet, std::uint32_t symbol) {
    if (alphabet == Alphabet::litlen && symbol >= 257 && symbol <= 285) return kLengthExtra[symbol - 257];
    if (alphabet == Alphabet::distance && symbol < 30) return kDistExtra[symbol];
    return 0;
}

// The entry of a symbol with code length n; `extra` is the value of its extra bits when the
// entry resolves them (resolve = true).
std::uint64_t symbol_entry(Alphabet alphabet, std::uint32_t symbol, std::uint32_t n, bool resolve = false,
                           std::uint32_t extra = 0) {
    switch (alphabet) {
    case Alphabet::plain: return field(symbol, n, n);
    case Alphabet::litlen:
        if (symbol < 256) return literal_entry(symbol, n, n);
        if (symbol == 256) return kExceptional | kEndOfBlock | field(0, n, n);
        if (symbol > 285) return kExceptional | field(0, n, n);  // a length symbol with no length
        {
            const std::uint32_t m = symbol - 257, e = kLengthExtra[m];
            if (resolve) return length_entry(kLengthBase[m] + extra, n + e, n + e);
            return length_entry(kLengthBase[m], n, n + e);
        }
    case Alphabet::distance:
        if (symbol >= 30) return kExceptional | field(0, n, n);  // a distance symbol with no distance
        {
            const std::uint32_t e = kDistExtra[symbol];
            if (resolve) return distance_entry(kDistBase[symbol] + extra, n + e, n + e);
            return distance_entry(kDistBase[symbol], n, n + e);
        }
    }
    return kExceptional | kInvalid;
}

// The low `length` bits of code (1 to 16) in reverse order: each byte reversed from a table.
std::uint32_t reverse_bits(std::uint32_t code, unsigned length) {
    static constexpr std::array<std::uint8_t, 256> kReversed = [] {
        std::array<std::uint8_t, 256> t{};
        for (unsigned v = 0; v < 256; ++v) {
            unsigned r = 0;
            for (unsigned k = 0; k < 8; ++k) r |= ((v >> k) & 1u) << (7 - k);
            t[v] = static_cast<std::uint8_t>(r);
        }
        return t;
    }();
    const std::uint32_t both = (std::uint32_t{kReversed[code & 0xFFu]} << 8) | kReversed[(code >> 8) & 0xFFu];
    return both >> (16 - length);
}

// Builds the tables of the code with these lengths (one per symbol, 0 = no code) into
// `storage`, which holds at least the alphabet's capacity.
//
// The entries follow a bit-at-a-time walk of the canonical code, also for codes that are not
// complete: in that walk, codes of length n are the n-bit values first[n] .. first[n] +
// counts[n] - 1, and values of 2^n and more can never be read, which is how an over-subscribed
// code loses symbols. A reachable code never has a shorter reachable code as its prefix, so
// entries never collide.
template <class Entry>
CodeOf<Entry> build_code(Alphabet alphabet, std::span<const std::uint8_t> lengths, unsigned main_bits, Entry* storage) {
    std::array<std::uint16_t, 16> counts{};
    unsigned max_len = 0;
    for (std::uint8_t len : lengths) {
        if (len == 0) continue;
        ++counts[len];
        max_len = std::max<unsigned>(max_len, len);
    }
    std::array<std::uint16_t, 17> offset{};
    for (std::size_t n = 1; n < 16; ++n) offset[n + 1] = static_cast<std::uint16_t>(offset[n] + counts[n]);
    std::array<std::uint16_t, 320> sorted;  // only the filled places are read
    {
        auto next = offset;
        for (std::size_t s = 0; s < lengths.size(); ++s) {
            if (lengths[s]) sorted[next[lengths[s]]++] = static_cast<std::uint16_t>(s);
        }
    }
    std::array<std::uint32_t, 17> first{};
    for (std::size_t n = 1; n < 16; ++n) first[n + 1] = (first[n] + counts[n]) << 1;

    // The main table always has its full index width, so that the decoding loop can mask with
    // a constant; a code with shorter codes simply repeats their entries.
    const unsigned tb = main_bits;
    const std::uint32_t size = std::uint32_t{1} << tb;
    std::fill(storage, storage + size, kExceptional | kInvalid);
    std::array<std::uint8_t, std::size_t{1} << kLitlenBits> sub_len{};  // longest code under each main entry
    std::array<std::uint16_t, 320> long_prefixes;  // main entries with longer codes, as first met
    std::size_t long_count = 0;

    for (unsigned n = 1; n <= max_len; ++n) {
        for (std::uint32_t j = 0; j < counts[n]; ++j) {
            const std::uint32_t code = first[n] + j;
            if (code >= (std::uint32_t{1} << n)) break;
            const std::uint32_t symbol = sorted[offset[n] + j];
            const std::uint32_t rev = reverse_bits(code, n);
            if (n > tb) {
                // Lengths only rise along the walk: the last code under a prefix is its longest.
                auto& longest = sub_len[rev & (size - 1)];
                if (!longest) long_prefixes[long_count++] = static_cast<std::uint16_t>(rev & (size - 1));
                longest = static_cast<std::uint8_t>(n);
                continue;
            }
            const std::uint32_t extra = extra_bits(alphabet, symbol);
            if (extra > 0 && n + extra <= tb) {
                // Every value of the extra bits gets entries of its own.
                for (std::uint32_t v = 0; v < (std::uint32_t{1} << extra); ++v) {
                    const Entry e = static_cast<Entry>(symbol_entry(alphabet, symbol, n, true, v));
                    for (std::uint32_t k = rev | (v << n); k < size; k += std::uint32_t{1} << (n + extra)) storage[k] = e;
                }
            } else {
                const Entry e = static_cast<Entry>(symbol_entry(alphabet, symbol, n));
                for (std::uint32_t k = rev; k < size; k += std::uint32_t{1} << n) storage[k] = e;
            }
        }
    }
    if (max_len > tb) {
        std::uint32_t next = size;
        for (std::size_t k = 0; k < long_count; ++k) {
            const std::uint32_t prefix = long_prefixes[k];
            const std::uint32_t bits = sub_len[prefix] - tb;
            storage[prefix] = kExceptional | kSubtable | field(next, bits, 0);
            std::fill(storage + next, storage + next + (std::uint32_t{1} << bits), kExceptional | kInvalid);
            next += std::uint32_t{1} << bits;
        }
        for (unsigned n = tb + 1; n <= max_len; ++n) {
            for (std::uint32_t j = 0; j < counts[n]; ++j) {
                const std::uint32_t code = first[n] + j;
                if (code >= (std::uint32_t{1} << n)) break;
                const std::uint32_t rev = reverse_bits(code, n);
                const Entry pointer = storage[rev & (size - 1)];
                const std::uint32_t at = entry_start(pointer);
                const std::uint32_t span = std::uint32_t{1} << entry_shift(pointer);
                const Entry e = static_cast<Entry>(symbol_entry(alphabet, sorted[offset[n] + j], n));
                for (std::uint32_t k = rev >> tb; k < span; k += std::uint32_t{1} << (n - tb)) storage[at + k] = e;
            }
        }
    }
    if (alphabet == Alphabet::litlen && tb > 1) {
        // Two literals in one entry when both codes fit the main table's bits. The second code
        // starts right after the first; its entry, looked up with the bits that remain, is
        // certain only when it is short enough to need none of the bits beyond them.
        // Walking down, entry i >> l1 (never above i) still holds its single symbol when read.
        for (std::uint32_t i = size; i-- > 0;) {
            const Entry e1 = storage[i];
            if (!(e1 & kLiterals)) continue;
            const std::uint32_t l1 = entry_total(e1);
            if (l1 >= tb) continue;
            const Entry e2 = storage[i >> l1];
            if (!(e2 & kLiterals) || entry_total(e2) > tb - l1) continue;
            storage[i] = kTwoLiterals | (first_literal(e2) << 24) | (first_literal(e1) << 16) | (l1 << 8) | (l1 + entry_total(e2));
        }
    }
    return CodeOf<Entry>{storage, tb, max_len};
}

struct Tables {
    std::array<std::uint32_t, kLitlenCap> litlen;
    std::array<std::uint64_t, kDistCap> dist;
    std::array<std::uint32_t, kCodeLengthCap> code_length;
};

std::vector<std::uint8_t> fixed_litlen_lengths() {
    std::vector<std::uint8_t> lengths(288);
    std::fill(lengths.begin(), lengths.begin() + 144, 8);
    std::fill(lengths.begin() + 144, lengths.begin() + 256, 9);
    std::fill(lengths.begin() + 256, lengths.begin() + 280, 7);
    std::fill(lengths.begin() + 280, lengths.end(), 8);
    return lengths;
}

struct FixedCodes {
    std::array<std::uint32_t, kLitlenCap> litlen_storage{};
    std::array<std::uint64_t, kDistCap> dist_storage{};
    Code litlen;
    DistCode dist;
    FixedCodes() {
        litlen = build_code(Alphabet::litlen, fixed_litlen_lengths(), kLitlenBits, litlen_storage.data());
        dist = build_code(Alphabet::distance, std::vector<std::uint8_t>(30, 5), kDistBits, dist_storage.data());
    }
};

const FixedCodes& fixed_codes() {
    static const FixedCodes codes;
    return codes;
}

// ---------------------------------------------------------------------------------------------
// Input.

std::uint64_t load_le64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::big) v = std::byteswap(v);
    return v;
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
    // As many whole bytes as fit.
    void fill_all() {
        while (count <= 56 && in != end) {
            buf |= std::uint64_t{*in++} << count;
            count += 8;
        }
    }
    std::uint32_t peek(unsigned n) const { return static_cast<std::uint32_t>(buf & low_bits(n)); }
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

// The subtable entry that a main table's `pointer` leads to: the bits past the main table's
// index bits index the subtable.
template <class Entry>
inline Entry follow(const Entry* entries, Entry pointer, std::uint64_t bits, unsigned main_bits) {
    return entries[entry_start(pointer) + ((bits >> main_bits) & low_bits(entry_shift(pointer)))];
}

// The entry for the bits at the cursor, following a subtable pointer.
template <class Entry>
inline Entry lookup(const CodeOf<Entry>& c, std::uint64_t bits) {
    Entry e = c.entries[bits & low_bits(c.bits)];
    if (e & kSubtable) e = follow(c.entries, e, bits, c.bits);
    return e;
}

// Checks an entry found with only `count` true bits held, exactly as a bit-at-a-time walk
// would end: a code (with the extra bits that must follow it) that needs bits past the end
// of the input is an unexpected end, and so is a pattern that matches nothing when the input
// ends before max_len bits. `needed` is how many bits the caller will consume.
template <class Entry>
inline Fault check_careful(const CodeOf<Entry>& c, Entry e, unsigned count, unsigned needed) {
    if (e & kInvalid) return count >= c.max_len ? Fault::invalid_code : Fault::unexpected_end;
    return needed > count ? Fault::unexpected_end : Fault::none;
}

// One symbol of a code-length code.
Fault decode_plain(const Code& c, Bits& b, std::uint32_t& symbol) {
    b.fill_all();
    const std::uint32_t e = lookup(c, b.buf);
    if (Fault f = check_careful(c, e, b.count, entry_total(e)); f != Fault::none) return f;
    b.consume(entry_total(e));
    symbol = e >> 16;
    return Fault::none;
}

// ---------------------------------------------------------------------------------------------
// Output.

// Where the output goes: either one growing buffer that keeps everything, or a fixed window
// that hands the bytes on to an InflateSink and keeps only the last 32 KiB (all that a
// back-reference can reach) plus room to write.
class Output {
public:
    static constexpr std::size_t kWindow = 32768;
    static constexpr std::size_t kWindowRoom = 192 * 1024;
    static constexpr std::size_t kWindowBuffer = kWindow + kWindowRoom;

    // Keeping mode: the output is written into `buffer` from its start, using all of its
    // size, and grows it when needed: at first to `size_hint` bytes, then, from the ratio of
    // output to input so far, to the predicted size of the whole stream, so that a stream of
    // even content grows the buffer once, after a small first part whose copy costs little.
    Output(Bytes& buffer, std::size_t size_hint, ByteView input) : hint_(size_hint), input_(input), buffer_(&buffer) {
        start = p = buffer.data();
        end = start + buffer.size();
    }
    Output(InflateSink& sink, std::uint8_t* window) : sink_(&sink) {
        start = p = window;
        end = window + kWindowBuffer;
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    std::uint8_t* p = nullptr;    // next byte to write
    std::uint8_t* end = nullptr;  // end of the writable space
    std::uint8_t* start = nullptr;
    std::uint64_t base = 0;       // stream offset of start[0]
    const std::uint8_t* input_at = nullptr;  // how far the input is read (keeping mode)

    std::uint64_t total() const { return base + static_cast<std::uint64_t>(p - start); }

    // Makes room for n more bytes (in window mode, n at most kWindowRoom).
    void room(std::size_t n) {
        if (static_cast<std::size_t>(end - p) >= n) return;
        const std::size_t used = static_cast<std::size_t>(p - start);
        if (!sink_) {
            grow(used, n);
            return;
        }
        // Only here is the window full: used > kWindow, since kWindowRoom >= n.
        hand_over();
        std::memmove(start, p - kWindow, kWindow);
        base += used - kWindow;
        p = start + kWindow;
        handed_ = kWindow;
    }

    // Gives the sink the bytes it has not seen yet.
    void hand_over() {
        const std::size_t used = static_cast<std::size_t>(p - start);
        if (used > handed_) sink_->take(ByteView(start + handed_, used - handed_));
        handed_ = used;
    }

private:
    void grow(std::size_t used, std::size_t n) {
        Bytes& buffer = *buffer_;
        std::size_t capacity = std::max({buffer.size() + buffer.size() / 2, hint_, std::size_t{4096}, used + n});
        const std::size_t read = input_at ? static_cast<std::size_t>(input_at - input_.data()) : 0;
        if (used > 0 && read > 0 && read < input_.size()) {
            const double predicted = static_cast<double>(used) * static_cast<double>(input_.size()) / static_cast<double>(read);
            // No stream gives more than 1032 bytes per input byte (a 258-byte match in 2 bits).
            const double bound = 1032.0 * static_cast<double>(input_.size()) + 4096.0;
            // A guess from the first few pages can be far off (a blank start packs a
            // thousandfold), so one step grows the buffer at most 32 times over.
            const double step = 32.0 * static_cast<double>(used);
            capacity = std::max(capacity, static_cast<std::size_t>(std::min({predicted * 1.125 + 65536.0, bound, step})));
        }
        buffer.reserve(capacity);
        buffer.resize(capacity);
        start = buffer.data();
        p = start + used;
        end = start + capacity;
    }

    InflateSink* sink_ = nullptr;
    std::size_t hint_ = 0;
    ByteView input_;
    Bytes* buffer_ = nullptr;
    std::size_t handed_ = 0;  // bytes of the buffer the sink has seen
};

// Junk that a match copy may write past the match's end.
constexpr std::size_t kCopyOverrun = 40;

// Copies a back-reference of `length` bytes from `distance` bytes back. Writes whole words, and
// the first 40 bytes whatever the length (most matches are short, and a copy without a loop
// has no loop exit to mispredict), so up to kCopyOverrun - 1 bytes past the end may be
// overwritten with junk. Which way a match is copied turns on as few tests as possible, each
// one that rarely changes its answer within a stream (distances of 8 and more, then the
// longer matches), since a test that goes either way costs more than the copy. Short
// distances repeat a pattern: the output is periodic with the distance, so a copy may read
// from any multiple of it. `Wide` (for callers compiled for AVX2) moves long matches 32 bytes
// at a time where the distance allows, with a vector type of the compiler's that becomes one
// register there.
template <bool Wide = false>
inline void copy_match(std::uint8_t* dst, std::size_t distance, std::size_t length) {
    std::uint8_t* const stop = dst + length;
    const std::uint8_t* src = dst - distance;
    if (distance >= 8) {
        // Each 8-byte load reads only bytes already written.
        for (int k = 0; k < 40; k += 8) std::memcpy(dst + k, src + k, 8);
        if (length <= 40) return;
        dst += 40;
        src += 40;
        if (Wide && distance >= 32) {
            typedef std::uint8_t Block __attribute__((vector_size(32), aligned(1), may_alias));
            do {
                *reinterpret_cast<Block*>(dst) = *reinterpret_cast<const Block*>(src);
                dst += 32;
                src += 32;
            } while (dst < stop);
            return;
        }
        if (distance >= 16) {
            do {
                std::memcpy(dst, src, 16);
                dst += 16;
                src += 16;
            } while (dst < stop);
            return;
        }
        do {
            std::memcpy(dst, src, 8);
            dst += 8;
            src += 8;
        } while (dst < stop);
        return;
    }
    std::uint64_t pattern = 0;
    switch (distance) {
    case 1: pattern = std::uint64_t{*src} * 0x0101010101010101ull; break;
    case 2: {
        std::uint16_t v;
        std::memcpy(&v, src, 2);
        pattern = std::uint64_t{v} * 0x0001000100010001ull;
        break;
    }
    case 4: {
        std::uint32_t v;
        std::memcpy(&v, src, 4);
        pattern = std::uint64_t{v} * 0x0000000100000001ull;
        break;
    }
    default: {
        // 3, 5, 6, 7: words from one distance back, each leaving `distance` right bytes (and
        // junk that the next overwrites), until a multiple of the distance of at least 8 lies
        // behind; then whole words from that far back.
        static constexpr std::uint8_t kWide[8] = {0, 0, 0, 9, 8, 10, 12, 14};
        const std::size_t wide = kWide[distance];
        std::uint8_t* const words_from = dst + wide;
        while (dst < stop && dst < words_from) {
            std::memcpy(dst, dst - distance, 8);
            dst += distance;
        }
        while (dst < stop) {
            std::memcpy(dst, dst - wide, 8);
            dst += 8;
        }
        return;
    }
    }
    if constexpr (std::endian::native == std::endian::big) pattern = std::byteswap(pattern);
    std::uint8_t block[32];
    for (int k = 0; k < 32; k += 8) std::memcpy(block + k, &pattern, 8);
    std::memcpy(dst, block, 32);
    dst += 32;
    while (dst < stop) {
        std::memcpy(dst, block, 16);
        dst += 16;
    }
}

// The index into the next table, from the bits that begin with a length or distance entry's
// code: the `index_bits` bits after those the entry takes. With BMI1 one instruction does
// both the shift and the mask, reading both counts from the entry's two low bytes; without it
// the width is a constant, the same as the entry's second byte.
template <bool Bmi, unsigned index_bits>
[[gnu::always_inline]] inline std::uint64_t index_after(std::uint64_t x, std::uint64_t e) {
#if STORMREND_BMI2_PATH
    if constexpr (Bmi) {
        std::uint64_t r;
        __asm__("bextr %2, %1, %0" : "=r"(r) : "rm"(x), "r"(e));
        return r;
    }
#endif
    return (x >> static_cast<std::uint8_t>(e)) & low_bits(index_bits);
}

// ---------------------------------------------------------------------------------------------
// Block bodies.

// Room the fast loop wants before each step: the longest match, the junk its word copies may
// write past it, and a few literals.
constexpr std::size_t kFastRoom = 258 + kCopyOverrun + 8;
// Input the fast loop wants: a step takes at most 78 bits (three literal entries, a length and
// a distance), and an 8-byte refill reads from up to 7 bytes past the bits held.
constexpr std::ptrdiff_t kFastInput = 32;

// Decodes symbols while at least kFastInput bytes of input and kFastRoom bytes of room remain,
// without checking either on the way. Returns Fault::none with `done` false when it stops
// for want of input or room. Compiled twice: for the baseline processor and, where the
// processor has them, with the bit-field instructions of BMI1 and BMI2, which take their
// counts from any register and so shorten the dependency chain from one table entry to the
// next (on text, made mostly of short matches, that chain sets the speed), and with AVX2's
// 32-byte moves for the copies of long matches.
template <bool Wide>
[[gnu::always_inline]] inline Fault decode_fast_body(Bits& bits, const Code& litlen, const DistCode& dist, Output& out,
                                                     bool& done) {
    if (bits.end - bits.in < kFastInput || out.end - out.p < static_cast<std::ptrdiff_t>(kFastRoom)) return Fault::none;
    // Local copies: stores through the output pointer could alias the cursor's fields.
    const std::uint8_t* in = bits.in;
    std::uint64_t buf = bits.buf;
    // Only the low byte counts: whole entries are subtracted from it (their low byte being the
    // bits they take, never more than are held), and the borrows never reach down.
    std::uint32_t count = bits.count;
    std::uint8_t* op = out.p;
    // One test a step serves for the input too: each output byte takes at most 16 bits (a
    // literal 15, a length and a distance 48 for three bytes or more), and the cursor runs at
    // most 8 bytes ahead of the bits taken, so while the output has grown by no more than half
    // the input left, at least kFastInput bytes of input remain. Near the input's end that may
    // stop a step early, which the careful step and a new call make good.
    const std::ptrdiff_t input_left = std::max<std::ptrdiff_t>(bits.end - kFastInput - in - 8, 0);
    std::uint8_t* const out_limit = std::min(out.end - kFastRoom, op + input_left / 2);
    // A back-reference may reach the stream's first byte: `origin` is where that byte would lie
    // in the window's addresses.
    const std::uintptr_t origin = reinterpret_cast<std::uintptr_t>(out.start) - static_cast<std::uintptr_t>(out.base);
    const std::uint32_t* const lt = litlen.entries;
    const std::uint64_t* const dt = dist.entries;
    // Both tables are built with their full index widths (constants, so no registers).
    constexpr unsigned lit_bits = kLitlenBits, dist_bits = kDistBits;
    constexpr std::uint64_t lit_mask = low_bits(lit_bits);
    Fault fault = Fault::none;

    auto refill = [&] {
        buf |= load_le64(in) << (count & 63u);
        in += 7 - ((count >> 3) & 7u);
        count |= 56;
    };
    // A literal, length or distance entry's bits: its low byte is the count, so a shift needs
    // no masking on most processors.
    auto consume = [&](std::uint64_t e) {
        buf >>= static_cast<std::uint8_t>(e);
        count -= static_cast<std::uint32_t>(e);
    };
    auto put_literals = [&](std::uint32_t e) {
        const auto both = static_cast<std::uint16_t>(e >> 16);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(op, &both, 2);
        } else {
            op[0] = static_cast<std::uint8_t>(both);
            op[1] = static_cast<std::uint8_t>(both >> 8);
        }
        op += (e >> 14) & 3u;
    };

    // The entry for the next bits is looked up ahead, while enough true bits are held, and the
    // bit buffer is refilled after that lookup rather than before it: the refill's load then
    // stays off the chain from one table entry to the next. Every way round the loop ends
    // with a refill, so each step starts with at least 56 bits.
    refill();
    std::uint32_t e = lt[buf & lit_mask];
    do {
        if (e & kLiterals) {
            // Up to three entries of one or two literals: 30 bits at most, which leaves a
            // main table's worth for the lookup ahead.
            consume(e);
            put_literals(e);
            e = lt[buf & lit_mask];
            if (e & kLiterals) {
                consume(e);
                put_literals(e);
                e = lt[buf & lit_mask];
                if (e & kLiterals) {
                    consume(e);
                    put_literals(e);
                    e = lt[buf & lit_mask];
                }
            }
            refill();
            // A match after the literals goes on at once: the literals took at most 6 of the
            // room checked for this step, and the refill left enough bits.
            if (e & kLiterals) continue;
        }
        if (e & kExceptional) {
            if (e & kSubtable) {
                e = follow(lt, e, buf, lit_bits);
                if (e & kLiterals) {
                    consume(e);
                    *op++ = static_cast<std::uint8_t>(first_literal(e));
                    e = lt[buf & lit_mask];
                    refill();
                    continue;
                }
            }
            if (e & kExceptional) {
                if (e & kEndOfBlock) {
                    buf >>= entry_total(e);
                    count -= entry_total(e);
                    done = true;
                } else {
                    fault = (e & kInvalid) ? Fault::invalid_code : Fault::bad_length;
                }
                break;
            }
        }
        // A length (20 bits at most) and a distance (28 bits at most) fit the 56 bits held.
        // Each table entry is looked up from the bits at the previous entry's code, so that
        // the chain from one entry to the next is one index instruction and a load.
        const std::uint64_t at_length = buf;
        std::uint64_t d = dt[index_after<Wide, dist_bits>(at_length, e)];
        const std::size_t length = length_of<Wide>(e, at_length);
        consume(e);
        if (d & kExceptional) {
            if (d & kSubtable) d = follow(dt, d, buf, dist_bits);
            if (d & kExceptional) {
                fault = (d & kInvalid) ? Fault::invalid_code : Fault::bad_distance;
                break;
            }
        }
        const std::uint64_t at_distance = buf;
        const std::size_t distance = distance_of<Wide>(d, at_distance);
        consume(d);
        if (static_cast<std::uint8_t>(count) >= lit_bits) {
            e = lt[index_after<Wide, lit_bits>(at_distance, d)];
        } else {
            // A long length and a long distance together leave fewer bits than a lookup needs.
            refill();
            e = lt[buf & lit_mask];
        }
        refill();
        if (distance > reinterpret_cast<std::uintptr_t>(op) - origin) {
            fault = Fault::past_start;
            break;
        }
        copy_match<Wide>(op, distance, length);
        op += length;
    } while (op <= out_limit);
    bits.in = in;
    bits.buf = buf;
    bits.count = count & 63u;
    out.p = op;
    return fault;
}

Fault decode_fast_baseline(Bits& bits, const Code& litlen, const DistCode& dist, Output& out, bool& done) {
    return decode_fast_body<false>(bits, litlen, dist, out, done);
}

#if STORMREND_BMI2_PATH
__attribute__((target("bmi,bmi2,avx2"))) Fault decode_fast_bmi2(Bits& bits, const Code& litlen, const DistCode& dist,
                                                            Output& out, bool& done) {
    return decode_fast_body<true>(bits, litlen, dist, out, done);
}
#endif

using DecodeFast = Fault (*)(Bits&, const Code&, const DistCode&, Output&, bool&);

DecodeFast decode_fast_here() {
#if STORMREND_BMI2_PATH
    if (code_path() >= CodePath::Avx2) return decode_fast_bmi2;
#endif
    return decode_fast_baseline;
}

// One literal, match or end of block, every read checked: near the end of the input or of
// the output space. Sets `done` at the end of the block.
Fault decode_careful(Bits& b, const Code& litlen, const DistCode& dist, Output& out, bool& done) {
    b.fill_all();
    const std::uint32_t e = lookup(litlen, b.buf);
    if (e & kLiterals) {
        // Only the first literal of a pair: the second may lie past the end of the input.
        if (Fault f = check_careful(litlen, e, b.count, entry_shift(e)); f != Fault::none) return f;
        b.consume(entry_shift(e));
        out.room(1);
        *out.p++ = static_cast<std::uint8_t>(first_literal(e));
        return Fault::none;
    }
    if (Fault f = check_careful(litlen, e, b.count, entry_total(e)); f != Fault::none) return f;
    if (e & kExceptional) {
        if (e & kEndOfBlock) {
            b.consume(entry_total(e));
            done = true;
            return Fault::none;
        }
        return Fault::bad_length;
    }
    const std::size_t length = length_of(e, b.buf);
    b.consume(entry_total(e));
    b.fill_all();
    const std::uint64_t d = lookup(dist, b.buf);
    if (Fault f = check_careful(dist, d, b.count, entry_total(d)); f != Fault::none) return f;
    if (d & kExceptional) return Fault::bad_distance;
    const std::size_t distance = distance_of(d, b.buf);
    b.consume(entry_total(d));
    if (distance > out.total()) return Fault::past_start;
    out.room(length + kCopyOverrun);
    copy_match(out.p, distance, length);
    out.p += length;
    return Fault::none;
}

// One Huffman-coded block body.
Fault decode_block(Bits& b, const Code& litlen, const DistCode& dist, Output& out) {
    const DecodeFast decode_fast = decode_fast_here();
    bool done = false;
    for (;;) {
        if (Fault f = decode_fast(b, litlen, dist, out, done); f != Fault::none || done) return f;
        out.input_at = b.in;
        if (Fault f = decode_careful(b, litlen, dist, out, done); f != Fault::none || done) return f;
        // Near the end of the output space the careful step has made room; the fast loop
        // can go on.
        if (b.end - b.in >= kFastInput) out.room(kFastRoom);
    }
}

Fault decode_dynamic(Bits& b, Tables& tables, Output& out) {
    std::uint32_t hlit = 0, hdist = 0, hclen = 0;
    if (!b.read(5, hlit) || !b.read(5, hdist) || !b.read(4, hclen)) return Fault::unexpected_end;
    std::array<std::uint8_t, 19> cl_lengths{};
    for (std::uint32_t k = 0; k < hclen + 4; ++k) {
        std::uint32_t len = 0;
        if (!b.read(3, len)) return Fault::unexpected_end;
        cl_lengths[kCodeLengthOrder[k]] = static_cast<std::uint8_t>(len);
    }
    const Code cl_code = build_code(Alphabet::plain, cl_lengths, kCodeLengthBits, tables.code_length.data());
    const std::size_t nlit = hlit + 257;
    const std::size_t total = nlit + hdist + 1;
    std::array<std::uint8_t, 288 + 32> lengths{};
    std::size_t i = 0;
    while (i < total) {
        std::uint32_t sym = 0;
        if (Fault f = decode_plain(cl_code, b, sym); f != Fault::none) return f;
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
    const Code litlen = build_code(Alphabet::litlen, std::span(lengths).first(nlit), kLitlenBits, tables.litlen.data());
    const DistCode dist =
        build_code(Alphabet::distance, std::span(lengths).subspan(nlit, hdist + 1), kDistBits, tables.dist.data());
    return decode_block(b, litlen, dist, out);
}

Fault inflate_stream(ByteView data, Tables& tables, Output& out) {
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
            out.input_at = b.in;
            while (len > 0) {
                out.room(std::min(len, Output::kWindowRoom));
                const std::size_t part = std::min(len, static_cast<std::size_t>(out.end - out.p));
                std::memcpy(out.p, b.in, part);
                out.p += part;
                b.in += part;
                len -= part;
            }
        } else if (type == 1) {
            const FixedCodes& fixed = fixed_codes();
            f = decode_block(b, fixed.litlen, fixed.dist, out);
        } else if (type == 2) {
            f = decode_dynamic(b, tables, out);
        } else {
            f = Fault::reserved_type;
        }
        if (f != Fault::none) return f;
        if (final_block) return Fault::none;
    }
}

// The lengths a Huffman was built from, one per symbol up to its largest symbol.
std::vector<std::uint8_t> lengths_of(const Huffman& h) {
    std::vector<std::uint8_t> lengths;
    std::size_t at = 0;
    for (std::size_t n = 1; n < 16; ++n) {
        for (std::uint16_t k = 0; k < h.counts[n] && at < h.symbols.size(); ++k, ++at) {
            const std::uint16_t symbol = h.symbols[at];
            if (symbol >= lengths.size()) lengths.resize(symbol + 1u, 0);
            lengths[symbol] = static_cast<std::uint8_t>(n);
        }
    }
    return lengths;
}

}  // namespace

struct Inflater::State {
    Tables tables;  // filled for each dynamic block; never read before
    std::unique_ptr<std::uint8_t[]> window;
};

Inflater::Inflater() : state_(std::make_unique_for_overwrite<State>()) {}
Inflater::~Inflater() = default;
Inflater::Inflater(Inflater&&) noexcept = default;
Inflater& Inflater::operator=(Inflater&&) noexcept = default;

Result<std::uint64_t> Inflater::run(ByteView bytes, InflateSink& sink) {
    if (bytes.size() < 2) return fail("zlib stream too short");
    if (!state_->window) state_->window = std::make_unique_for_overwrite<std::uint8_t[]>(Output::kWindowBuffer);
    Output out(sink, state_->window.get());
    if (Fault f = inflate_stream(bytes.subspan(2), state_->tables, out); f != Fault::none) {
        return fail(fault_text(f));
    }
    out.hand_over();
    return out.total();
}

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
    for (std::size_t s = 0; s < lengths.size(); ++s) {
        if (lengths[s]) h.symbols[offset[lengths[s]]++] = static_cast<std::uint16_t>(s);
    }
    return h;
}

Result<std::uint16_t> Huffman::decode(const Huffman& table, DeflateInput& in) {
    // One bit at a time, most significant code bit first, fetching a byte only when needed.
    std::int64_t code = 0;
    std::int64_t first = 0;
    std::int64_t index = 0;
    for (int n = 1; n <= table.max_len; ++n) {
        if (in.bit_count == 0) {
            if (in.position >= in.data.size()) return fail(fault_text(Fault::unexpected_end));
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
    return fail(fault_text(Fault::invalid_code));
}

Result<std::uint16_t> huffman_decode(const Huffman& table, DeflateInput& input) {
    return Huffman::decode(table, input);
}

Result<void> inflate_block(DeflateInput& input, const Huffman& litlen, const Huffman& dist,
                                               std::vector<std::uint8_t>& output) {
    auto litlen_storage = std::make_unique_for_overwrite<std::uint32_t[]>(kLitlenCap);
    auto dist_storage = std::make_unique_for_overwrite<std::uint64_t[]>(kDistCap);
    const auto litlen_lengths = lengths_of(litlen);
    const auto dist_lengths = lengths_of(dist);
    if (litlen_lengths.size() > 288 || dist_lengths.size() > 32) {
        return fail("deflate: code has more symbols than its alphabet");
    }
    const Code litlen_code = build_code(Alphabet::litlen, litlen_lengths, kLitlenBits, litlen_storage.get());
    const DistCode dist_code = build_code(Alphabet::distance, dist_lengths, kDistBits, dist_storage.get());

    Bits b{input.data.data() + input.position, input.data.data() + input.data.size(), input.bit_buffer,
           input.bit_count};
    b.buf &= b.count >= 64 ? ~std::uint64_t{0} : low_bits(b.count);
    Bytes buffer;
    Output out(buffer, output.size() * 2, {});
    out.room(output.size() + kFastRoom);
    if (!output.empty()) std::memcpy(out.p, output.data(), output.size());
    out.p += output.size();
    const std::uint8_t* entry_in = b.in;
    Fault f = decode_block(b, litlen_code, dist_code, out);
    // Hand back whole unused bytes so that the cursor reads as if fetched one at a time.
    while (b.count >= 8 && b.in > entry_in) {
        --b.in;
        b.count -= 8;
    }
    input.position = static_cast<std::size_t>(b.in - input.data.data());
    input.bit_buffer = b.count >= 64 ? b.buf : b.buf & low_bits(b.count);
    input.bit_count = b.count;
    if (f != Fault::none) return fail(fault_text(f));
    output.assign(out.start, out.p);
    return {};
}

Result<Bytes> inflate(ByteView bytes) {
    if (bytes.size() < 2) return fail("zlib stream too short");
    // Each thread keeps its tables. The output is decoded straight into the buffer handed back:
    // a first 64 KiB tells how far the whole stream will go, and the buffer then grows once to
    // that (zeroed memory costs less to write than a copy from a buffer kept per thread).
    thread_local const std::unique_ptr<Tables> tables = std::make_unique_for_overwrite<Tables>();
    constexpr std::size_t kFirstPart = 65536;
    Bytes buffer;
    Output out(buffer, std::min(bytes.size() * 4, kFirstPart), bytes);
    if (Fault f = inflate_stream(bytes.subspan(2), *tables, out); f != Fault::none) return fail(fault_text(f));
    const auto total = static_cast<std::size_t>(out.total());
    buffer.resize(total);
    // A guess far past the end gives its room back.
    if (buffer.capacity() - total > total / 2 + kFirstPart) buffer.shrink_to_fit();
    return buffer;
}

Result<std::uint64_t> inflate_to(ByteView bytes, InflateSink& sink) {
    Inflater inflater;
    return inflater.run(bytes, sink);
}

Result<InflatedPrefix> inflate_prefix(ByteView bytes, std::size_t keep) {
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
    if (!total) return pass_up(total);
    return InflatedPrefix{std::move(keeper.kept), *total};
}

}  // namespace stormrend_oathfall_pc
