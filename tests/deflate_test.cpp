// The deflate compressor: every stream it writes is read back by zlib and by our own decoder,
// and what it saves is measured against zlib's default level on the same data.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "assets/deflate.hpp"
#include "assets/inflate.hpp"

namespace stormrend_oathfall_pc {
namespace {

Bytes zlib_inflate(const Bytes& stream, std::size_t size) {
    Bytes out(size + 1);
    uLongf out_size = static_cast<uLongf>(out.size());
    const int status = ::uncompress(out.data(), &out_size, stream.data(), static_cast<uLong>(stream.size()));
    EXPECT_EQ(status, Z_OK);
    out.resize(out_size);
    return out;
}

std::size_t zlib_default_size(const Bytes& data) {
    uLongf size = ::compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    EXPECT_EQ(::compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 6), Z_OK);
    return size;
}

Bytes random_bytes(std::size_t n, std::uint32_t seed, std::uint32_t alphabet = 256) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b) x = static_cast<std::uint8_t>(rng() % alphabet);
    return b;
}

// Words from a small vocabulary, as a text would repeat them.
Bytes wordy_text(std::size_t n) {
    const char* words[] = {"storm ", "blade ", "gate ", "the ", "ash ", "crown ", "marsh ", "of ", "and ", "lever\n"};
    std::mt19937 rng(7);
    Bytes b;
    while (b.size() < n) {
        const std::string w = words[rng() % 10];
        b.insert(b.end(), w.begin(), w.end());
    }
    b.resize(n);
    return b;
}

// A picture's rows: flat runs of a few colours with a dithered band, 4 bytes a pixel.
Bytes pixel_rows(std::uint32_t width, std::uint32_t height) {
    Bytes b;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t band = (x / 37 + y / 23) % 5;
            const std::uint8_t v = static_cast<std::uint8_t>(band * 50 + ((x ^ y) & 1) * (band == 2 ? 9 : 0));
            b.insert(b.end(), {v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(y), 255});
        }
    }
    return b;
}

TEST(Deflate, ZlibAndOurDecoderReadBackEveryStream) {
    struct Case {
        const char* what;
        Bytes data;
        // Most bytes allowed per input byte (beyond a fixed 16) and the most allowed against
        // zlib's default level (0: not compared).
        double ratio, against_zlib;
    };
    Bytes far_repeat = random_bytes(32768, 11);
    far_repeat.insert(far_repeat.end(), far_repeat.begin(), far_repeat.begin() + 5000);  // exactly 32768 back
    Bytes too_far = random_bytes(32769, 12);
    too_far.insert(too_far.end(), too_far.begin(), too_far.begin() + 300);  // one byte past the window
    Bytes mixed = random_bytes(70000, 13);
    const Bytes text = wordy_text(50000);
    mixed.insert(mixed.end(), text.begin(), text.end());
    mixed.insert(mixed.end(), 90000, 0x42);
    Bytes runs;
    for (std::size_t len : {3u, 4u, 257u, 258u, 259u, 516u, 1000u}) {
        runs.insert(runs.end(), len, static_cast<std::uint8_t>(len));
        runs.push_back(0xEE);
    }
    const Case cases[] = {
        {"nothing", {}, 0, 0},
        {"one byte", {0x5A}, 0, 0},
        {"two bytes", {1, 2}, 0, 0},
        {"one value, 300000 times", Bytes(300000, 0x7F), 0.002, 1.5},
        {"runs at the match length limits", runs, 0.2, 0},
        {"random bytes stay about their size", random_bytes(200000, 3), 1.001, 0},
        {"four symbols", random_bytes(100000, 4, 4), 0.31, 1.05},
        {"text", wordy_text(120000), 0.4, 1.1},
        {"a match exactly the window back", far_repeat, 0.9, 0},
        {"a repeat just out of reach", too_far, 1.01, 0},
        {"random, text, then one value", mixed, 0.5, 1.05},
        {"picture rows", pixel_rows(300, 200), 0.05, 1.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes stream = zlib_compress(c.data);
        EXPECT_EQ(zlib_inflate(stream, c.data.size()), c.data);
        const auto ours = inflate(stream);
        ASSERT_TRUE(ours) << ours.error();
        EXPECT_EQ(*ours, c.data);
        if (c.ratio > 0) {
            EXPECT_LE(stream.size(), 16 + static_cast<std::size_t>(c.ratio * c.data.size()));
        }
        if (c.against_zlib > 0) {
            EXPECT_LE(stream.size(), static_cast<std::size_t>(c.against_zlib * zlib_default_size(c.data)))
                << "ours " << stream.size() << ", zlib " << zlib_default_size(c.data);
        }
        EXPECT_EQ(zlib_compress(c.data), stream) << "the same input gave another stream";
    }
}

// Many small inputs of every kind: the block choices, the code-length limits and the lazy
// matcher's edges meet in odd combinations here.
TEST(Deflate, ManySmallInputsRoundTrip) {
    std::mt19937 rng(21);
    for (int round = 0; round < 300; ++round) {
        const std::size_t n = rng() % 3000;
        Bytes data(n);
        const std::uint32_t alphabet = 1 + rng() % 256;
        for (std::size_t i = 0; i < n; ++i) {
            // Copy from earlier now and then, so matches of every length and distance occur.
            if (i > 10 && rng() % 4 == 0) {
                const std::size_t back = 1 + rng() % std::min<std::size_t>(i, 400);
                data[i] = data[i - back];
            } else {
                data[i] = static_cast<std::uint8_t>(rng() % alphabet);
            }
        }
        const Bytes stream = zlib_compress(data);
        ASSERT_EQ(zlib_inflate(stream, n), data) << "round " << round;
        const auto ours = inflate(stream);
        ASSERT_TRUE(ours) << ours.error();
        ASSERT_EQ(*ours, data) << "round " << round;
    }
}

// Counts growing like Fibonacci numbers make Huffman's tree as deep as it gets; the codes are
// cut to the limit and stay whole, and a more frequent symbol never gets a longer code.
TEST(Deflate, CodeLengthsAreLimitedAndWhole) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> counts;
        unsigned limit;
        unsigned deepest;  // the longest code expected
    };
    std::vector<std::uint32_t> fibonacci(30), fib_cl(19);
    fibonacci[0] = fibonacci[1] = 1;
    for (std::size_t i = 2; i < fibonacci.size(); ++i) fibonacci[i] = fibonacci[i - 1] + fibonacci[i - 2];
    std::copy_n(fibonacci.begin(), 19, fib_cl.begin());
    std::vector<std::uint32_t> even(286, 5), one(30, 0), none(30, 0);
    one[7] = 9;
    const Case cases[] = {
        {"Fibonacci counts, 15 bits", fibonacci, 15, 15},
        {"Fibonacci counts, 7 bits", fib_cl, 7, 7},
        {"equal counts", even, 15, 9},
        {"one symbol", one, 15, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto lengths = huffman_code_lengths(c.counts, c.limit);
        ASSERT_EQ(lengths.size(), c.counts.size());
        double kraft = 0;
        unsigned deepest = 0;
        for (std::size_t s = 0; s < lengths.size(); ++s) {
            if (c.counts[s] > 0) {
                EXPECT_GT(lengths[s], 0) << s;
            }
            if (lengths[s] > 0) kraft += std::ldexp(1.0, -lengths[s]);
            deepest = std::max<unsigned>(deepest, lengths[s]);
            for (std::size_t t = 0; t < lengths.size(); ++t) {
                if (c.counts[s] > c.counts[t] && c.counts[t] > 0) {
                    EXPECT_LE(lengths[s], lengths[t]) << s << " " << t;
                }
            }
        }
        EXPECT_EQ(kraft, 1.0);
        EXPECT_EQ(deepest, c.deepest);
    }
    EXPECT_EQ(huffman_code_lengths(none, 15), std::vector<std::uint8_t>(30, 0));
}

}  // namespace
}  // namespace stormrend_oathfall_pc
