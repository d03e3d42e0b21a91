// The deflate decoder: hand-made streams for the rules at the edges, and every stream zlib and
// zopfli can make, decoded byte for byte against zlib itself.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <map>
#include <random>
#include <string>

#include "assets/inflate.hpp"
#include "deflate_reference.hpp"
#include "test_support.hpp"

namespace stormrend_oathfall_pc {
namespace {

using testing_support::TempDir;

// The decoder's fast loop comes in a plain form and, on processors with BMI2, a second one:
// the stream tests run on both.
std::vector<CodePath> decoder_paths() {
    std::vector<CodePath> paths{CodePath::Plain};
    if (best_code_path() >= CodePath::Avx2) paths.push_back(best_code_path());
    return paths;
}

// Writes deflate bits: plain fields least significant bit first, Huffman codes most
// significant bit first.
struct BitWriter {
    Bytes bytes{0x78, 0x9C};
    unsigned used = 8;  // bits used in the last byte

    void bits(std::uint32_t value, unsigned count) {
        for (unsigned k = 0; k < count; ++k) {
            if (used == 8) {
                bytes.push_back(0);
                used = 0;
            }
            bytes.back() = static_cast<std::uint8_t>(bytes.back() | (((value >> k) & 1u) << used));
            ++used;
        }
    }
    void code(std::uint32_t value, unsigned length) {
        for (unsigned k = length; k-- > 0;) bits((value >> k) & 1u, 1);
    }
    void align() { used = 8; }
    void byte(std::uint8_t b) {
        align();
        bytes.push_back(b);
    }
    // Fixed-code literal/length symbol and distance symbol.
    void fixed(unsigned symbol) {
        if (symbol < 144) code(0x30 + symbol, 8);
        else if (symbol < 256) code(0x190 + symbol - 144, 9);
        else if (symbol < 280) code(symbol - 256, 7);
        else code(0xC0 + symbol - 280, 8);
    }
    void fixed_dist(unsigned symbol) { code(symbol, 5); }
};

std::string error_of(const std::expected<Bytes, std::string>& result) {
    return result ? std::string("(decoded ") + std::to_string(result->size()) + " bytes)" : result.error();
}
std::string error_of(const Result<Bytes>& result) {
    return result ? std::string("(decoded ") + std::to_string(result->size()) + " bytes)" : result.error().message;
}

Bytes zlib_compress(const Bytes& data, int level, int strategy, int window_bits = 15, int mem_level = 8) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, window_bits, mem_level, strategy), Z_OK);
    Bytes out(deflateBound(&z, data.size()) + 64);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Sample inputs with different statistics: text-like, runs, noise, a sprite-like palette image.
std::vector<Bytes> sample_inputs() {
    std::mt19937 rng(1234);
    std::vector<Bytes> inputs;
    inputs.push_back({});
    inputs.push_back({42});
    Bytes text;
    const char* words[] = {"the ", "hollow ", "keep ", "under ", "stone ", "and ", "ash ", "rises\n", "oath, "};
    while (text.size() < 70000) {
        const char* w = words[rng() % 9];
        text.insert(text.end(), w, w + std::char_traits<char>::length(w));
    }
    inputs.push_back(text);
    Bytes runs;
    while (runs.size() < 50000) runs.insert(runs.end(), 1 + rng() % 300, static_cast<std::uint8_t>(rng() % 4));
    inputs.push_back(runs);
    Bytes noise(40000);
    for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
    inputs.push_back(noise);
    Bytes sprite;
    for (int y = 0; y < 128; ++y) {
        sprite.push_back(static_cast<std::uint8_t>(y % 5));
        for (int x = 0; x < 256; ++x) sprite.push_back(static_cast<std::uint8_t>(((x / 16 + y / 16) % 3) * 7 + (x * y) % 3));
    }
    inputs.push_back(sprite);
    Bytes zeros(300000, 0);
    inputs.push_back(zeros);
    return inputs;
}

TEST(Inflate, EmptyFixedBlockAndIgnoredFraming) {
    EXPECT_EQ(inflate(Bytes{0x78, 0x9C, 0x03, 0x00}), Bytes{});
    // Header bytes are not examined at all, not even the preset-dictionary flag.
    EXPECT_EQ(inflate(Bytes{0x00, 0xFF, 0x03, 0x00}), Bytes{});

    Bytes data = sample_inputs()[2];
    Bytes stream = zlib_compress(data, 6, Z_DEFAULT_STRATEGY);
    stream[stream.size() - 1] ^= 0x5A;  // corrupt Adler-32
    EXPECT_EQ(inflate(stream), data);
    stream.resize(stream.size() - 4);  // no trailer at all
    EXPECT_EQ(inflate(stream), data);
    stream.insert(stream.end(), {1, 2, 3, 4, 5, 6, 7, 8, 9});  // bytes after the final block
    EXPECT_EQ(inflate(stream), data);
}

TEST(Inflate, ShortInputs) {
    EXPECT_EQ(error_of(inflate(Bytes{})), "zlib stream too short");
    EXPECT_EQ(error_of(inflate(Bytes{0x78})), "zlib stream too short");
    EXPECT_EQ(error_of(inflate(Bytes{0x78, 0x9C})), "deflate: unexpected end");
    // A complete non-final block, then nothing.
    EXPECT_EQ(error_of(inflate(Bytes{0x78, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF})), "deflate: unexpected end");

    // Every cut of a real stream before its last deflate byte fails.
    Bytes stream = zlib_compress(sample_inputs()[2], 9, Z_DEFAULT_STRATEGY);
    stream.resize(stream.size() - 4);
    for (std::size_t cut = 0; cut < stream.size(); cut += 1 + cut / 50) {
        auto result = inflate(ByteView(stream).first(cut));
        ASSERT_FALSE(result) << cut;
        EXPECT_TRUE(result.error().message == "deflate: unexpected end" || result.error().message == "zlib stream too short")
            << cut << ": " << result.error();
    }
}

TEST(Inflate, StoredBlocks) {
    // NLEN is not compared with LEN.
    EXPECT_EQ(inflate(Bytes{0x78, 0x01, 0x01, 0x03, 0x00, 0x12, 0x34, 'a', 'b', 'c'}), (Bytes{'a', 'b', 'c'}));
    EXPECT_EQ(error_of(inflate(Bytes{0x78, 0x01, 0x01, 0x03, 0x00, 0xFC})), "deflate: stored block truncated");
    EXPECT_EQ(error_of(inflate(Bytes{0x78, 0x01, 0x01, 0x03, 0x00, 0xFC, 0xFF, 'a', 'b'})),
              "deflate: stored block overruns");

    // A stored block that starts mid-byte resumes at the next byte boundary, and the block
    // after it continues right after the stored bytes.
    BitWriter w;
    w.bits(0, 1);
    w.bits(1, 2);
    w.fixed('x');
    w.fixed(256);
    w.bits(0, 1);
    w.bits(0, 2);  // stored, mid-byte
    w.byte(2);
    w.byte(0);
    w.byte(0xAA);
    w.byte(0xAA);  // a wrong NLEN
    w.byte('y');
    w.byte('z');
    w.align();
    w.bits(1, 1);
    w.bits(1, 2);
    w.fixed(258);  // length 4
    w.fixed_dist(2);  // distance 3
    w.fixed(256);
    EXPECT_EQ(inflate(w.bytes), (Bytes{'x', 'y', 'z', 'x', 'y', 'z', 'x'}));
}

TEST(Inflate, BackReferences) {
    // One literal, then distance 1 length 258: 259 copies.
    BitWriter w;
    w.bits(1, 1);
    w.bits(1, 2);
    w.fixed(7);
    w.fixed(285);
    w.fixed_dist(0);
    w.fixed(256);
    EXPECT_EQ(inflate(w.bytes), Bytes(259, 7));

    // A distance equal to the output so far (from an earlier block) is fine; one more is not.
    for (unsigned distance_symbol : {3u, 4u}) {
        BitWriter v;
        v.bits(0, 1);
        v.bits(1, 2);
        for (std::uint8_t c : {'a', 'b', 'c', 'd'}) v.fixed(c);
        v.fixed(256);
        v.bits(1, 1);
        v.bits(1, 2);
        v.fixed(257);
        v.fixed_dist(distance_symbol);  // distance 4 (= output length) or 5
        if (distance_symbol == 4) v.bits(0, 1);
        v.fixed(256);
        auto result = inflate(v.bytes);
        if (distance_symbol == 3) EXPECT_EQ(result, (Bytes{'a', 'b', 'c', 'd', 'a', 'b', 'c'}));
        else EXPECT_EQ(error_of(result), "deflate: distance past start");
    }
    for (unsigned distance_symbol : {0u, 1u}) {
        BitWriter v;
        v.bits(1, 1);
        v.bits(1, 2);
        v.fixed('a');
        v.fixed(257);
        v.fixed_dist(distance_symbol);
        v.fixed(256);
        if (distance_symbol == 0) EXPECT_EQ(inflate(v.bytes), Bytes(4, 'a'));
        else EXPECT_EQ(error_of(inflate(v.bytes)), "deflate: distance past start");
    }
}

// A dynamic block header with the given literal/length and distance lengths, sent with a
// code-length code in which every symbol 0..18 has 5 bits (an incomplete code, which is
// allowed: symbol s is simply the 5-bit code s).
void dynamic_header(BitWriter& w, bool final_block, const std::vector<std::uint8_t>& lit,
                    const std::vector<std::uint8_t>& dist) {
    w.bits(final_block ? 1 : 0, 1);
    w.bits(2, 2);
    w.bits(static_cast<std::uint32_t>(lit.size() - 257), 5);
    w.bits(static_cast<std::uint32_t>(dist.size() - 1), 5);
    w.bits(15, 4);
    for (int k = 0; k < 19; ++k) w.bits(5, 3);
    // The 5-bit code of code-length symbol s, in canonical order 0..18.
    for (auto l : lit) w.code(l, 5);
    for (auto l : dist) w.code(l, 5);
}

TEST(Inflate, DynamicHeaders) {
    {
        BitWriter w;
        w.bits(1, 1);
        w.bits(2, 2);
        w.bits(0, 5);
        w.bits(0, 5);
        w.bits(15, 4);
        for (int k = 0; k < 19; ++k) w.bits(5, 3);
        w.code(16, 5);
        EXPECT_EQ(error_of(inflate(w.bytes)), "deflate: repeat with no previous");
    }
    // A repeat that runs past the end of the list is cut off; literal 'A' and 256 get 1 bit each.
    {
        BitWriter w;
        w.bits(1, 1);
        w.bits(2, 2);
        w.bits(0, 5);  // 257 literal/length codes
        w.bits(0, 5);  // 1 distance code
        w.bits(15, 4);
        for (int k = 0; k < 19; ++k) w.bits(5, 3);
        w.code(18, 5), w.bits(65 - 11, 7);   // 0..64 zero
        w.code(1, 5);                        // 'A': 1
        w.code(18, 5), w.bits(127, 7);       // 66..203 zero
        w.code(18, 5), w.bits(41, 7);        // 204..255 zero
        w.code(1, 5);                        // 256: 1
        w.code(16, 5), w.bits(3, 2);         // six more 1s, only one fits (the distance code)
        w.code(0, 1);  // 'A'
        w.code(0, 1);
        w.code(1, 1);  // end of block
        EXPECT_EQ(inflate(w.bytes), (Bytes{'A', 'A'}));
    }
    // Distance symbols 30 and 31 exist only in dynamic blocks; length symbols 286/287 in both.
    {
        std::vector<std::uint8_t> lit(286, 0), dist(32, 0);
        lit['q'] = 1;
        lit[257] = 1;
        dist[30] = 1;
        dist[31] = 1;
        BitWriter w;
        dynamic_header(w, true, lit, dist);
        w.code(0, 1);
        w.code(1, 1);
        w.code(0, 1);
        EXPECT_EQ(error_of(inflate(w.bytes)), "deflate: bad distance symbol");
    }
    {
        BitWriter w;
        w.bits(1, 1);
        w.bits(1, 2);
        w.fixed(286);
        EXPECT_EQ(error_of(inflate(w.bytes)), "deflate: bad length symbol");
        BitWriter v;
        v.bits(1, 1);
        v.bits(1, 2);
        v.fixed('a');
        v.fixed(257);
        v.code(30, 5);  // the fixed distance code has no 30 or 31
        EXPECT_EQ(error_of(inflate(v.bytes)), "deflate: invalid huffman code");
    }
    EXPECT_EQ(error_of(inflate(Bytes{0x78, 0x9C, 0x07})), "deflate: reserved block type");
}

TEST(Inflate, IncompleteAndOversubscribedCodes) {
    // Incomplete: only 'a' (1 bit, code 0) and 256 (2 bits, code 10); 11 matches nothing.
    std::vector<std::uint8_t> lit(257, 0), dist(1, 0);
    lit['a'] = 1;
    lit[256] = 2;
    {
        BitWriter w;
        dynamic_header(w, true, lit, dist);
        w.code(0, 1);
        w.code(0, 1);
        w.code(2, 2);
        EXPECT_EQ(inflate(w.bytes), (Bytes{'a', 'a'}));
    }
    {
        BitWriter w;
        dynamic_header(w, true, lit, dist);
        w.code(0, 1);
        w.code(3, 2);
        EXPECT_EQ(error_of(inflate(w.bytes)), "deflate: invalid huffman code");
    }
    // A length symbol with an empty distance code.
    {
        auto with_length = lit;
        with_length.resize(258);
        with_length[257] = 2;  // code 11
        BitWriter w;
        dynamic_header(w, true, with_length, dist);
        w.code(0, 1);
        w.code(3, 2);
        w.code(0, 5);
        EXPECT_EQ(error_of(inflate(w.bytes)), "deflate: invalid huffman code");
    }
    // Over-subscribed: three 1-bit codes; 'c' is unreachable and 256 (2 bits) too, so the
    // block cannot end and the input runs out.
    {
        std::vector<std::uint8_t> over(257, 0);
        over['a'] = 1;
        over['b'] = 1;
        over['c'] = 1;
        over[256] = 2;
        BitWriter w;
        dynamic_header(w, true, over, dist);
        w.code(1, 1);
        w.code(0, 1);
        w.code(1, 1);
        auto result = inflate(w.bytes);
        EXPECT_EQ(error_of(result), "deflate: unexpected end");
        Huffman h = Huffman::from_lengths(over);
        EXPECT_EQ(h.max_len, 2);
        EXPECT_EQ(h.counts[1], 3);
        EXPECT_EQ(h.symbols, (std::vector<std::uint16_t>{'a', 'b', 'c', 256}));
        const Bytes bits{0b101};
        DeflateInput in{bits};
        auto first = Huffman::decode(h, in);
        auto second = Huffman::decode(h, in);
        EXPECT_EQ(first, 'b');
        EXPECT_EQ(second, 'a');
    }
    Huffman empty = Huffman::from_lengths(std::vector<std::uint8_t>(30, 0));
    DeflateInput nothing{};
    EXPECT_EQ(Huffman::decode(empty, nothing).error().message, "deflate: invalid huffman code");
}

TEST(Inflate, MatchesZlibAtEveryLevelAndStrategy) {
    const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED};
    for (const CodePath path : decoder_paths()) {
        SCOPED_TRACE(std::string(code_path_name(path)));
        const testing_support::CodePathLimit limit(path);
        for (const Bytes& data : sample_inputs()) {
            for (int strategy : strategies) {
                for (int level = 0; level <= 9; ++level) {
                    Bytes stream = zlib_compress(data, level, strategy);
                    auto ours = inflate(stream);
                    ASSERT_TRUE(ours) << ours.error() << " level " << level << " strategy " << strategy;
                    ASSERT_EQ(*ours, data) << "level " << level << " strategy " << strategy;
                }
            }
            // Small windows and memory levels make zlib cut blocks and matches differently.
            for (int bits : {9, 12}) {
                Bytes stream = zlib_compress(data, 9, Z_DEFAULT_STRATEGY, bits, 1);
                ASSERT_EQ(inflate(stream), data);
            }
        }
    }
}

// The decoder guesses the whole output's size from its first part; a stream whose start packs
// far better than the rest must neither lose bytes nor hand back a buffer with much more room
// than it holds.
TEST(Inflate, OutputRoomFollowsTheWholeStream) {
    std::mt19937 rng(77);
    Bytes noise(100000);
    for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
    Bytes blank_then_noise(200000, 0);
    blank_then_noise.insert(blank_then_noise.end(), noise.begin(), noise.end());
    const Bytes cases[] = {Bytes(300000, 0), blank_then_noise, noise, sample_inputs()[2]};
    for (const Bytes& data : cases) {
        auto ours = inflate(zlib_compress(data, 6, Z_DEFAULT_STRATEGY));
        ASSERT_TRUE(ours) << ours.error();
        ASSERT_EQ(*ours, data);
        EXPECT_LE(ours->capacity(), data.size() + data.size() / 2 + 65536) << data.size() << " bytes";
    }
}

TEST(Inflate, MatchesZopfliStreams) {
    TempDir dir;
    int index = 0;
    for (const Bytes& whole : sample_inputs()) {
        // zopfli is slow; a few KiB of each kind of data show its block and match choices.
        Bytes data(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(whole.size(), 12000)));
        auto path = dir / ("in" + std::to_string(index++));
        testing_support::write_bytes(path, data);
        auto run = testing_support::run_program("/usr/bin/zopfli", {"--zlib", "--i3", path.string()});
        ASSERT_EQ(run.status, 0) << run.err;
        Bytes stream = testing_support::read_bytes(path.string() + ".zlib");
        auto ours = inflate(stream);
        ASSERT_TRUE(ours) << ours.error();
        EXPECT_EQ(*ours, data);
    }
}

// Random and mutated streams give exactly the bytes or the message of the plain bit-by-bit
// decoder, so any faster decoding keeps its errors at the same points.
TEST(Inflate, AgreesWithBitSerialReferenceOnDamagedStreams) {
    std::mt19937 rng(99);
    std::vector<Bytes> streams;
    for (const Bytes& data : sample_inputs()) {
        if (data.size() > 80000) continue;
        for (int strategy : {Z_DEFAULT_STRATEGY, Z_FIXED, Z_HUFFMAN_ONLY, Z_RLE}) {
            streams.push_back(zlib_compress(Bytes(data.begin(), data.begin() + std::min<std::size_t>(data.size(), 3000)), 6, strategy));
        }
    }
    int compared = 0, succeeded = 0;
    for (const CodePath path : decoder_paths()) {
        SCOPED_TRACE(std::string(code_path_name(path)));
        const testing_support::CodePathLimit limit(path);
        for (const Bytes& original : streams) {
            for (int round = 0; round < 60; ++round) {
                Bytes s = original;
                int kind = round % 4;
                if (kind == 0 && s.size() > 2) {
                    s[2 + rng() % (s.size() - 2)] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
                } else if (kind == 1 && s.size() > 2) {
                    for (int k = 0; k < 4; ++k) s[2 + rng() % (s.size() - 2)] = static_cast<std::uint8_t>(rng());
                } else if (kind == 2) {
                    s.resize(rng() % (s.size() + 1));
                } else {
                    s.resize(2 + rng() % 40);
                    for (std::size_t k = 2; k < s.size(); ++k) s[k] = static_cast<std::uint8_t>(rng());
                }
                auto expected = reference_inflate(s);
                auto ours = inflate(s);
                ASSERT_EQ(ours.has_value(), expected.has_value()) << error_of(ours) << " vs " << error_of(expected);
                if (expected) {
                    ASSERT_EQ(*ours, *expected);
                    ++succeeded;
                } else {
                    ASSERT_EQ(ours.error().message, expected.error());
                }
                ++compared;
            }
        }
    }
    EXPECT_GT(succeeded, 0);
    EXPECT_GT(compared - succeeded, compared / 2);
}

// Code lengths for `count` symbols: a random complete code over a random subset of them
// (always including `must` when it is not negative), then often spoiled into an incomplete or
// over-subscribed one.
std::vector<std::uint8_t> random_code(std::mt19937& rng, unsigned count, int must) {
    std::vector<unsigned> chosen;
    for (unsigned s = 0; s < count; ++s) {
        if (static_cast<int>(s) == must || rng() % 4 == 0) chosen.push_back(s);
    }
    if (chosen.size() < 2) chosen.push_back(must == 0 ? 1 : 0);
    // Split random leaves of a one-leaf tree until there is a leaf per symbol.
    std::vector<std::uint8_t> depths{0};
    while (depths.size() < chosen.size()) {
        const std::size_t k = rng() % depths.size();
        if (depths[k] >= 15) continue;
        ++depths[k];
        depths.push_back(depths[k]);
    }
    std::shuffle(depths.begin(), depths.end(), rng);
    std::vector<std::uint8_t> lengths(count, 0);
    for (std::size_t k = 0; k < chosen.size(); ++k) lengths[chosen[k]] = std::max<std::uint8_t>(depths[k], 1);
    switch (rng() % 4) {
    case 0: lengths[chosen[rng() % chosen.size()]] = 0; break;                          // incomplete
    case 1: lengths[rng() % count] = static_cast<std::uint8_t>(1 + rng() % 15); break;  // either
    default: break;
    }
    return lengths;
}

// Dynamic blocks with random code lengths (complete, incomplete and over-subscribed alike)
// followed by random bits: the tables must send every bit pattern where the plain walk goes.
TEST(Inflate, AgreesWithBitSerialReferenceOnRandomCodes) {
    std::mt19937 rng(2024);
    std::map<std::string, int> outcomes;
    const std::vector<CodePath> paths = decoder_paths();
    for (int round = 0; round < 3000; ++round) {
        // Rounds alternate between the decoder's forms.
        const testing_support::CodePathLimit limit(paths[static_cast<std::size_t>(round) % paths.size()]);
        const unsigned nlit = 257 + rng() % 32, ndist = 1 + rng() % 32;
        std::vector<std::uint8_t> lit = random_code(rng, nlit, 256), dist = random_code(rng, ndist, -1);
        BitWriter w;
        dynamic_header(w, rng() % 2 == 0, lit, dist);
        const unsigned noise = rng() % 2000;
        for (unsigned k = 0; k < noise; ++k) w.bits(rng() & 1u, 1);
        auto expected = reference_inflate(w.bytes);
        auto ours = inflate(w.bytes);
        ASSERT_EQ(ours.has_value(), expected.has_value()) << round << ": " << error_of(ours) << " vs " << error_of(expected);
        if (expected) {
            ASSERT_EQ(*ours, *expected) << round;
            ++outcomes["(decoded)"];
        } else {
            ASSERT_EQ(ours.error().message, expected.error()) << round;
            ++outcomes[expected.error()];
        }
    }
    // The rounds must reach every way a block body can end, or they prove little.
    for (const char* outcome : {"(decoded)", "deflate: unexpected end", "deflate: invalid huffman code",
                                "deflate: bad distance symbol", "deflate: distance past start"}) {
        EXPECT_GT(outcomes[outcome], 0) << outcome;
    }
}

// The block decoder on its own: the cursor stops right after the block's last bit.
TEST(Inflate, BlockDecoderLeavesTheCursorAfterTheBlock) {
    BitWriter w;
    w.fixed('h');
    w.fixed('i');
    w.fixed(256);
    w.bits(0x5, 3);
    w.byte(0x77);
    const Bytes data(w.bytes.begin() + 2, w.bytes.end());
    DeflateInput in{data};
    std::vector<std::uint8_t> lit(288), dist(30, 5);
    for (int s = 0; s < 288; ++s) lit[static_cast<std::size_t>(s)] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    std::vector<std::uint8_t> out{'>'};
    auto done = inflate_block(in, Huffman::from_lengths(lit), Huffman::from_lengths(dist), out);
    ASSERT_TRUE(done) << done.error();
    EXPECT_EQ(out, (std::vector<std::uint8_t>{'>', 'h', 'i'}));
    // 23 bits used: the third byte is partly read and the fourth untouched.
    EXPECT_EQ(in.position, 3u);
    EXPECT_EQ(in.bit_count, 1u);
    EXPECT_EQ(in.bit_buffer & 1u, 1u);
}

TEST(Inflate, PrefixKeepsOnlyWhatIsAskedButChecksEverything) {
    Bytes data = sample_inputs()[2];
    Bytes stream = zlib_compress(data, 6, Z_DEFAULT_STRATEGY);
    for (std::size_t keep : {std::size_t{0}, std::size_t{1}, std::size_t{40000}, data.size(), data.size() + 5}) {
        auto prefix = inflate_prefix(stream, keep);
        ASSERT_TRUE(prefix) << prefix.error();
        EXPECT_EQ(prefix->total, data.size());
        EXPECT_EQ(prefix->bytes, Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(std::min(keep, data.size()))));
    }
    // Damage far past the kept part is still found.
    Bytes damaged = stream;
    damaged.resize(damaged.size() - 10);
    EXPECT_EQ(inflate_prefix(damaged, 10).error().message, "deflate: unexpected end");
}

}  // namespace
}  // namespace stormrend_oathfall_pc
