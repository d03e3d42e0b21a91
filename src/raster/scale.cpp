#include "raster/scale.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Not on Windows: GCC there does not align the stack for 32-byte vectors that spill.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(_WIN32)
#include <immintrin.h>
#define STORMREND_AVX2_PATH 1
#endif

namespace stormrend_oathfall_pc {

Result<Framebuffer> scale_nearest(const Framebuffer& source, std::uint32_t k) {
    if (k == 0) return fail("scale factor must be >= 1");
    const std::size_t sw = source.width, sh = source.height;
    // The size must fit the 32-bit fields, and the pixels a sane allocation (4 GiB).
    const std::uint64_t ow64 = std::uint64_t{sw} * k, oh64 = std::uint64_t{sh} * k;
    if (ow64 > UINT32_MAX || oh64 > UINT32_MAX || ow64 * oh64 > (std::uint64_t{1} << 30)) {
        return fail("scaled frame too large: " + std::to_string(ow64) + "x" + std::to_string(oh64));
    }
    if (source.pixels.size() < sw * sh) return Framebuffer::create(static_cast<std::uint32_t>(ow64), static_cast<std::uint32_t>(oh64));
    // Each enlarged row is built once in a small buffer and appended k times: the result is
    // written once, not zeroed first.
    Framebuffer out;
    out.width = static_cast<std::uint32_t>(ow64);
    out.height = static_cast<std::uint32_t>(oh64);
    out.pixels.reserve(static_cast<std::size_t>(ow64 * oh64));
    std::vector<Pixel> line(static_cast<std::size_t>(ow64));
    for (std::size_t y = 0; y < sh; ++y) {
        const Pixel* s = source.pixels.data() + y * sw;
        for (std::size_t x = 0; x < sw; ++x) std::fill_n(line.begin() + static_cast<std::ptrdiff_t>(x * k), k, s[x]);
        for (std::size_t r = 0; r < k; ++r) out.pixels.insert(out.pixels.end(), line.begin(), line.end());
    }
    return out;
}

namespace {

struct Tap {
    std::uint32_t i0;
    std::uint32_t i1;
    std::uint32_t w;  // weight of i1, 0..256
};

// Sample positions at the centres of target pixels, clamped to the source edges.
std::vector<Tap> taps(std::uint32_t source, std::uint32_t target) {
    std::vector<Tap> table(target);
    for (std::uint32_t x = 0; x < target; ++x) {
        double s = static_cast<double>(source) * (x + 0.5) / target - 0.5;
        s = std::clamp(s, 0.0, static_cast<double>(source - 1));
        const double f = std::floor(s);
        const auto i0 = static_cast<std::uint32_t>(f);
        table[x] = {i0, std::min(i0 + 1, source - 1), static_cast<std::uint32_t>(std::lround((s - f) * 256.0))};
    }
    return table;
}

// Intermediate rows hold, per target column and channel (in the pixels' memory byte order),
// the exact sum a*(256-w) + b*w (at most 65280) minus 32768, so that the vertical step can
// use signed 16-bit multiply-adds; the bias comes back as a constant.
constexpr std::uint16_t kBias = 0x8000;

// Per target column: the left source index and the weights of the left and right pixel,
// each repeated for the four channels. When a column is clamped to the last source column
// (weight 0 on a pixel that is the same as the left one) it is moved one to the left with
// the whole weight on the right pixel, which gives the same sum; then the two pixels of
// every column are neighbours in memory and are read together.
struct Columns {
    std::vector<std::uint32_t> left;
    std::vector<std::uint16_t> weights;  // 8 per column: 4 x (256 - w), 4 x w
    bool pairs = false;                  // every column reads left and left + 1
};

Columns columns(const std::vector<Tap>& xs, std::uint32_t source_width) {
    Columns c;
    c.left.resize(xs.size());
    c.weights.resize(xs.size() * 8);
    c.pairs = source_width >= 2;
    for (std::size_t x = 0; x < xs.size(); ++x) {
        Tap t = xs[x];
        if (c.pairs && t.i1 == t.i0) t = {t.i0 - 1, t.i0, 256};
        c.left[x] = t.i0;
        for (std::size_t k = 0; k < 4; ++k) {
            c.weights[x * 8 + k] = static_cast<std::uint16_t>(256 - t.w);
            c.weights[x * 8 + 4 + k] = static_cast<std::uint16_t>(t.w);
        }
    }
    return c;
}

// Target columns from `first` on.
void horizontal(const Pixel* row, const Columns& cols, std::uint16_t* out, std::size_t first = 0) {
    const std::size_t n = cols.left.size();
    std::size_t x = first;
#if defined(__SSE2__)
    if (cols.pairs) {
        // Two target pixels at a time; the sums fit 16 bits.
        const __m128i zero = _mm_setzero_si128();
        const __m128i bias = _mm_set1_epi16(static_cast<short>(kBias));
        for (; x + 2 <= n; x += 2) {
            const __m128i p0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + cols.left[x]));
            const __m128i p1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + cols.left[x + 1]));
            const __m128i w0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cols.weights.data() + x * 8));
            const __m128i w1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cols.weights.data() + x * 8 + 8));
            const __m128i m0 = _mm_mullo_epi16(_mm_unpacklo_epi8(p0, zero), w0);
            const __m128i m1 = _mm_mullo_epi16(_mm_unpacklo_epi8(p1, zero), w1);
            const __m128i h = _mm_add_epi16(_mm_unpacklo_epi64(m0, m1), _mm_unpackhi_epi64(m0, m1));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x * 4), _mm_xor_si128(h, bias));
        }
    }
#endif
    for (; x < n; ++x) {
        const std::uint32_t i0 = cols.left[x];
        const std::uint32_t i1 = cols.pairs ? i0 + 1 : i0;
        const std::uint32_t wa = cols.weights[x * 8], wb = cols.weights[x * 8 + 4];
        std::uint8_t a[4], b[4];
        std::memcpy(a, row + i0, 4);
        std::memcpy(b, row + i1, 4);
        for (std::size_t c = 0; c < 4; ++c) {
            out[x * 4 + c] = static_cast<std::uint16_t>((a[c] * wa + b[c] * wb) ^ kBias);
        }
    }
}

// out = ((top + bias) * w0 + (bottom + bias) * w1 + 32768) >> 16 per channel, w0 + w1 = 256.
void vertical(const std::uint16_t* top, const std::uint16_t* bottom, std::uint32_t w1, std::uint8_t* out,
              std::size_t channels, Pixel mask) {
    std::uint8_t mask_bytes[4];
    std::memcpy(mask_bytes, &mask, 4);
    const std::int32_t w0 = 256 - static_cast<std::int32_t>(w1);
    constexpr std::int32_t kRound = 32768 + 32768 * 256;  // rounding plus the bias times w0 + w1
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i weights = _mm_set1_epi32(static_cast<int>((static_cast<std::uint32_t>(w1) << 16) |
                                                            static_cast<std::uint32_t>(w0)));
    const __m128i round = _mm_set1_epi32(kRound);
    auto eight = [&](std::size_t at) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + at));
        const __m128i lo = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(t, b), weights), round);
        const __m128i hi = _mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(t, b), weights), round);
        return _mm_packs_epi32(_mm_srli_epi32(lo, 16), _mm_srli_epi32(hi, 16));
    };
    const __m128i keep = _mm_set1_epi32(static_cast<int>(mask));
    for (; i + 16 <= channels; i += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_and_si128(_mm_packus_epi16(eight(i), eight(i + 8)), keep));
    }
#endif
    for (; i < channels; ++i) {
        const std::int32_t t = static_cast<std::int16_t>(top[i]), b = static_cast<std::int16_t>(bottom[i]);
        out[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(t * w0 + b * static_cast<std::int32_t>(w1) + kRound) >> 16) &
                 mask_bytes[i % 4];
    }
}

#if defined(STORMREND_AVX2_PATH)
// The same two steps four target pixels (horizontal) or eight channels' pairs (vertical) wider,
// for processors that have AVX2; chosen at run time. The sums are the same integers.
__attribute__((target("avx2"))) void horizontal_avx2(const Pixel* row, const Columns& cols, std::uint16_t* out) {
    const std::size_t n = cols.left.size();
    std::size_t x = 0;
    if (cols.pairs) {
        const __m256i bias = _mm256_set1_epi16(static_cast<short>(kBias));
        const auto pair = [row, &cols](std::size_t at) {
            return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + cols.left[at]));
        };
        for (; x + 4 <= n; x += 4) {
            // Columns 0 and 2 in one register, 1 and 3 in the other: each 128-bit lane holds one
            // column's left and right pixel as words.
            const __m256i p02 = _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(pair(x), pair(x + 2)));
            const __m256i p13 = _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(pair(x + 1), pair(x + 3)));
            const __m256i w01 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cols.weights.data() + x * 8));
            const __m256i w23 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cols.weights.data() + x * 8 + 16));
            const __m256i m02 = _mm256_mullo_epi16(p02, _mm256_permute2x128_si256(w01, w23, 0x20));
            const __m256i m13 = _mm256_mullo_epi16(p13, _mm256_permute2x128_si256(w01, w23, 0x31));
            // Left products of columns 0, 1 | 2, 3 plus their right products.
            const __m256i h = _mm256_add_epi16(_mm256_unpacklo_epi64(m02, m13), _mm256_unpackhi_epi64(m02, m13));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x * 4), _mm256_xor_si256(h, bias));
        }
    }
    if (x < n) horizontal(row, cols, out, x);
}

// Sixteen channels blended, as words in order (the packs undo the unpacks lane by lane).
__attribute__((target("avx2"))) inline __m256i sixteen_avx2(const std::uint16_t* top, const std::uint16_t* bottom,
                                                            __m256i weights, __m256i round) {
    const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom));
    const __m256i lo = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(t, b), weights), round);
    const __m256i hi = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(t, b), weights), round);
    return _mm256_packs_epi32(_mm256_srli_epi32(lo, 16), _mm256_srli_epi32(hi, 16));
}

__attribute__((target("avx2"))) void vertical_avx2(const std::uint16_t* top, const std::uint16_t* bottom,
                                                   std::uint32_t w1, std::uint8_t* out, std::size_t channels,
                                                   Pixel mask) {
    const std::int32_t w0 = 256 - static_cast<std::int32_t>(w1);
    constexpr std::int32_t kRound = 32768 + 32768 * 256;
    const __m256i weights = _mm256_set1_epi32(static_cast<int>((static_cast<std::uint32_t>(w1) << 16) |
                                                               static_cast<std::uint32_t>(w0)));
    const __m256i round = _mm256_set1_epi32(kRound);
    const __m256i keep = _mm256_set1_epi32(static_cast<int>(mask));
    std::size_t i = 0;
    for (; i + 32 <= channels; i += 32) {
        // packus interleaves the two inputs' lanes; the permute puts the 8-byte quarters back in order.
        const __m256i first = sixteen_avx2(top + i, bottom + i, weights, round);
        const __m256i second = sixteen_avx2(top + i + 16, bottom + i + 16, weights, round);
        const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xD8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_and_si256(bytes, keep));
    }
    if (i < channels) vertical(top + i, bottom + i, w1, out + i, channels - i, mask);
}

bool have_avx2() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#endif

std::atomic<bool> baseline_only{false};

void horizontal_best(const Pixel* row, const Columns& cols, std::uint16_t* out) {
#if defined(STORMREND_AVX2_PATH)
    if (!baseline_only.load(std::memory_order_relaxed) && have_avx2()) return horizontal_avx2(row, cols, out);
#endif
    horizontal(row, cols, out);
}

void vertical_best(const std::uint16_t* top, const std::uint16_t* bottom, std::uint32_t w1, std::uint8_t* out,
                   std::size_t channels, Pixel mask) {
#if defined(STORMREND_AVX2_PATH)
    if (!baseline_only.load(std::memory_order_relaxed) && have_avx2()) {
        return vertical_avx2(top, bottom, w1, out, channels, mask);
    }
#endif
    vertical(top, bottom, w1, out, channels, mask);
}

// The weights of the four pixels are products of the x and y weights, so interpolating the
// two source rows along x first (exactly, without rounding) and then blending them along y
// gives the same sums. Rows along x are computed once per source row and reused by every
// target row that samples it. `row_at(y)` gives where target row y goes; `row_done(y)` is
// called once it is written.
// Target rows from `first` up to `last` (exclusive); by default all of them.
template <class RowAt, class RowDone>
void bilinear(const Framebuffer& source, std::uint32_t width, std::uint32_t height, Pixel mask, RowAt row_at,
              RowDone row_done, std::uint32_t first = 0, std::uint32_t last = UINT32_MAX) {
    const std::uint32_t sw = source.width, sh = source.height;
    const std::vector<Tap> xs = taps(sw, width);
    const std::vector<Tap> ys = taps(sh, height);
    const Columns cols = columns(xs, sw);
    const std::size_t channels = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint16_t> rows(channels * 2);
    std::uint16_t* slot[2] = {rows.data(), rows.data() + channels};
    std::uint32_t held[2] = {UINT32_MAX, UINT32_MAX};  // source row in each slot

    // The row along x of source row sy, evicting the slot that does not hold `keep`.
    auto row_along_x = [&](std::uint32_t sy, std::uint32_t keep) -> const std::uint16_t* {
        for (int s = 0; s < 2; ++s) {
            if (held[s] == sy) return slot[s];
        }
        const int s = held[0] == keep ? 1 : 0;
        horizontal_best(source.pixels.data() + static_cast<std::size_t>(sy) * sw, cols, slot[s]);
        held[s] = sy;
        return slot[s];
    };

    for (std::uint32_t y = first; y < std::min(height, last); ++y) {
        const Tap t = ys[y];
        const std::uint16_t* top = row_along_x(t.i0, t.i1);
        const std::uint16_t* bottom = row_along_x(t.i1, t.i0);
        vertical_best(top, bottom, t.w, reinterpret_cast<std::uint8_t*>(row_at(y)), channels, mask);
        row_done(y);
    }
}

bool usable(const Framebuffer& source) {
    return source.width != 0 && source.height != 0 && source.pixels.size() >= std::size_t{source.width} * source.height;
}

}  // namespace

void use_baseline_vector_code(bool baseline) { baseline_only.store(baseline); }

Framebuffer scale_bilinear(const Framebuffer& source, std::uint32_t width, std::uint32_t height) {
    if (!usable(source) || width == 0 || height == 0) return Framebuffer::create(width, height);
    // Rows are finished in a small buffer and appended, so the large result is written
    // once instead of being zeroed first and then overwritten.
    Framebuffer out;
    out.width = width;
    out.height = height;
    out.pixels.reserve(std::size_t{width} * height);
    std::vector<Pixel> line(width);
    bilinear(
        source, width, height, 0xFFFFFFFFu, [&](std::uint32_t) { return line.data(); },
        [&](std::uint32_t) { out.pixels.insert(out.pixels.end(), line.begin(), line.end()); });
    return out;
}

void scale_bilinear_into(const Framebuffer& source, std::uint32_t width, std::uint32_t height, PixelRows out,
                         Pixel mask) {
    if (width == 0 || height == 0) return;
    if (!usable(source)) {
        for (std::uint32_t y = 0; y < height; ++y) std::fill_n(out.pixels + y * out.stride, width, Pixel{0});
        return;
    }
    const auto row_at = [&](std::uint32_t y) { return out.pixels + y * out.stride; };
    const auto nothing = [](std::uint32_t) {};
    // A large picture (an HD frame enlarged for a big window) is shared with a second thread,
    // each half of the rows written by one; the rows are independent, so the pixels are the same.
    constexpr std::uint64_t kSplitPixels = 1u << 20;
    static const unsigned cores = std::thread::hardware_concurrency();
    if (std::uint64_t{width} * height >= kSplitPixels && cores >= 2 && height >= 2) {
        const std::uint32_t half = height / 2;
        std::thread lower;
        try {
            lower = std::thread([&] { bilinear(source, width, height, mask, row_at, nothing, half, height); });
        } catch (const std::system_error&) {  // no thread to be had: all rows here
        }
        bilinear(source, width, height, mask, row_at, nothing, 0, lower.joinable() ? half : height);
        if (lower.joinable()) lower.join();
        return;
    }
    bilinear(source, width, height, mask, row_at, nothing);
}

void scale_nearest_into(const Framebuffer& source, std::uint32_t k, PixelRows out, Pixel mask) {
    if (k == 0 || source.pixels.size() < std::size_t{source.width} * source.height) return;
    const std::size_t sw = source.width, ow = sw * k;
    for (std::size_t y = 0; y < source.height; ++y) {
        const Pixel* s = source.pixels.data() + y * sw;
        Pixel* first = out.pixels + y * k * out.stride;
        for (std::size_t x = 0; x < sw; ++x) std::fill_n(first + x * k, k, s[x] & mask);
        for (std::size_t r = 1; r < k; ++r) std::memcpy(first + r * out.stride, first, ow * sizeof(Pixel));
    }
}

}  // namespace stormrend_oathfall_pc
