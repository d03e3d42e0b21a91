#include "raster/scale.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "assets/code_paths.hpp"
#include "assets/wide_paths.hpp"
#include "raster/band_workers.hpp"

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

// Intermediate rows hold, per target column and channel (in the pixels' memory byte order), the
// exact sum a*(256-w) + b*w (at most 65280) plus 0x8080, modulo 2^16. Read as a signed 16-bit
// number that is the sum plus 128 minus 32768, so the vertical step can use signed 16-bit
// multiply-adds: with weights adding up to 256 the biases come to 128*256 = 32768 (the
// rounding) minus 128*65536, and an arithmetic shift by 16 gives the result minus 128.
constexpr std::uint16_t kBias = 0x8080;

// What a size change costs is worked out once: the tables of target rows and columns and the
// weights the kernels read.
struct Plan {
    std::uint32_t sw = 0, sh = 0, dw = 0, dh = 0;
    CodePath path = CodePath::Plain;
    bool identity = false;  // the same size: every weight is 0
    // The result goes past the caches to memory (a large picture): the wide paths write whole
    // cache lines without reading them first.
    bool stream = false;
    std::vector<Tap> ys;
    // Per target column: the left source index and the weights of the left and right pixel,
    // each repeated for the four channels. A column clamped to the last source column (weight
    // 0 on a right pixel that is the same as the left one) is moved one to the left with the
    // whole weight on the right pixel, which gives the same sum; then the two pixels of every
    // column are neighbours in memory and are read together.
    std::vector<std::uint32_t> left;
    std::vector<std::uint16_t> weights;  // 8 per column: 4 x (256 - w), 4 x w
    bool pairs = false;                  // every column reads left and left + 1
    // Blocks of `block` target columns (0: none) whose pixels all lie within `block` source
    // pixels from `base`: the kernel loads those once and picks each column's pair from them.
    // `place` is each column's left pixel within its block's window; the weights come per
    // block, the left pixels' for every column and channel, then the right pixels'.
    std::uint32_t block = 0;
    std::vector<std::uint32_t> base;
    std::vector<std::int32_t> place;
    std::vector<std::uint16_t> block_weights;

    std::size_t blocks() const { return block ? dw / block : 0; }
};

void plan_blocks(Plan& p, std::uint32_t width) {
    if (!p.pairs || p.sw < width) return;
    const std::size_t count = p.dw / width;
    p.base.resize(count);
    p.place.resize(count * width);
    p.block_weights.resize(count * width * 8);
    for (std::size_t b = 0; b < count; ++b) {
        const std::uint32_t* lefts = p.left.data() + b * width;
        const auto [lo, hi] = std::minmax_element(lefts, lefts + width);
        const std::uint32_t base = std::min(*lo, p.sw - width);
        if (*hi + 1 - base >= width) return;  // a pair outside the window: no blocks
        p.base[b] = base;
        std::uint16_t* w = p.block_weights.data() + b * width * 8;
        for (std::size_t k = 0; k < width; ++k) {
            const std::size_t x = b * width + k;
            p.place[x] = static_cast<std::int32_t>(lefts[k] - base);
            for (std::size_t c = 0; c < 4; ++c) {
                w[k * 4 + c] = p.weights[x * 8];
                w[width * 4 + k * 4 + c] = p.weights[x * 8 + 4];
            }
        }
    }
    p.block = width;
}

std::shared_ptr<const Plan> make_plan(std::uint32_t sw, std::uint32_t sh, std::uint32_t dw, std::uint32_t dh,
                                      CodePath path) {
    auto p = std::make_shared<Plan>();
    p->sw = sw, p->sh = sh, p->dw = dw, p->dh = dh, p->path = path;
    p->identity = sw == dw && sh == dh;
    if (p->identity) return p;
    p->ys = taps(sh, dh);
    const std::vector<Tap> xs = taps(sw, dw);
    p->left.resize(dw);
    p->weights.resize(std::size_t{dw} * 8);
    p->pairs = sw >= 2;
    for (std::size_t x = 0; x < dw; ++x) {
        Tap t = xs[x];
        if (p->pairs && t.i1 == t.i0) t = {t.i0 - 1, t.i0, 256};
        p->left[x] = t.i0;
        for (std::size_t k = 0; k < 4; ++k) {
            p->weights[x * 8 + k] = static_cast<std::uint16_t>(256 - t.w);
            p->weights[x * 8 + 4 + k] = static_cast<std::uint16_t>(t.w);
        }
    }
    // Four megabytes and more: more than a core's second-level cache holds, so the rows written
    // would only push out what the next rows read.
    constexpr std::uint64_t kStreamed = std::uint64_t{1} << 20;
    p->stream = path >= CodePath::Avx2 && std::uint64_t{dw} * dh >= kStreamed;
    if (path == CodePath::Avx512) plan_blocks(*p, 16);
    if (path >= CodePath::Avx2 && p->block == 0) plan_blocks(*p, 8);
    return p;
}

// The plans of the last few sizes (a window keeps one size for many frames).
std::shared_ptr<const Plan> plan_for(std::uint32_t sw, std::uint32_t sh, std::uint32_t dw, std::uint32_t dh) {
    static std::mutex mutex;
    static std::vector<std::shared_ptr<const Plan>> recent;
    const CodePath path = code_path();
    std::lock_guard lock(mutex);
    for (std::size_t k = 0; k < recent.size(); ++k) {
        const Plan& p = *recent[k];
        if (p.sw == sw && p.sh == sh && p.dw == dw && p.dh == dh && p.path == path) {
            std::rotate(recent.begin(), recent.begin() + static_cast<std::ptrdiff_t>(k), recent.begin() + static_cast<std::ptrdiff_t>(k) + 1);
            return recent.front();
        }
    }
    recent.insert(recent.begin(), make_plan(sw, sh, dw, dh, path));
    if (recent.size() > 4) recent.pop_back();
    return recent.front();
}

// ---------------------------------------------------------------------------------------------
// Along x: target columns from `first` on.

void horizontal_plain(const Pixel* row, const Plan& p, std::uint16_t* out, std::size_t first) {
    for (std::size_t x = first; x < p.dw; ++x) {
        const std::uint32_t i0 = p.left[x];
        const std::uint32_t i1 = p.pairs ? i0 + 1 : i0;
        const std::uint32_t wa = p.weights[x * 8], wb = p.weights[x * 8 + 4];
        std::uint8_t a[4], b[4];
        std::memcpy(a, row + i0, 4);
        std::memcpy(b, row + i1, 4);
        for (std::size_t c = 0; c < 4; ++c) out[x * 4 + c] = static_cast<std::uint16_t>(a[c] * wa + b[c] * wb + kBias);
    }
}

#if defined(__SSE2__)
// Two target pixels at a time; the sums fit 16 bits.
void horizontal_sse2(const Pixel* row, const Plan& p, std::uint16_t* out, std::size_t first) {
    std::size_t x = first;
    if (p.pairs) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i bias = _mm_set1_epi16(static_cast<short>(kBias));
        for (; x + 2 <= p.dw; x += 2) {
            const __m128i p0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + p.left[x]));
            const __m128i p1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + p.left[x + 1]));
            const __m128i w0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.weights.data() + x * 8));
            const __m128i w1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.weights.data() + x * 8 + 8));
            const __m128i m0 = _mm_mullo_epi16(_mm_unpacklo_epi8(p0, zero), w0);
            const __m128i m1 = _mm_mullo_epi16(_mm_unpacklo_epi8(p1, zero), w1);
            const __m128i h = _mm_add_epi16(_mm_unpacklo_epi64(m0, m1), _mm_unpackhi_epi64(m0, m1));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x * 4), _mm_add_epi16(h, bias));
        }
    }
    horizontal_plain(row, p, out, x);
}
#endif

#if defined(STORMREND_WIDE_PATHS)
// Four target pixels at a time, each pair loaded on its own (any ratio).
__attribute__((target("avx2"))) std::size_t horizontal_pairs_avx2(const Pixel* row, const Plan& p, std::uint16_t* out,
                                                                   std::size_t first) {
    std::size_t x = first;
    if (!p.pairs) return x;
    const __m256i bias = _mm256_set1_epi16(static_cast<short>(kBias));
    const auto pair = [row, &p](std::size_t at) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + p.left[at]));
    };
    for (; x + 4 <= p.dw; x += 4) {
        // Columns 0 and 2 in one register, 1 and 3 in the other: each 128-bit lane holds one
        // column's left and right pixel as words.
        const __m256i p02 = _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(pair(x), pair(x + 2)));
        const __m256i p13 = _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(pair(x + 1), pair(x + 3)));
        const __m256i w01 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p.weights.data() + x * 8));
        const __m256i w23 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p.weights.data() + x * 8 + 16));
        const __m256i m02 = _mm256_mullo_epi16(p02, _mm256_permute2x128_si256(w01, w23, 0x20));
        const __m256i m13 = _mm256_mullo_epi16(p13, _mm256_permute2x128_si256(w01, w23, 0x31));
        // Left products of columns 0, 1 | 2, 3 plus their right products.
        const __m256i h = _mm256_add_epi16(_mm256_unpacklo_epi64(m02, m13), _mm256_unpackhi_epi64(m02, m13));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x * 4), _mm256_add_epi16(h, bias));
    }
    return x;
}

// Blocks of eight target pixels from one window of eight source pixels.
__attribute__((target("avx2"))) std::size_t horizontal_blocks_avx2(const Pixel* row, const Plan& p,
                                                                    std::uint16_t* out) {
    const __m256i bias = _mm256_set1_epi16(static_cast<short>(kBias));
    const __m256i one = _mm256_set1_epi32(1);
    const std::size_t count = p.blocks();
    for (std::size_t b = 0; b < count; ++b) {
        const __m256i window = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + p.base[b]));
        const __m256i place = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p.place.data() + b * 8));
        const __m256i l = _mm256_permutevar8x32_epi32(window, place);
        const __m256i r = _mm256_permutevar8x32_epi32(window, _mm256_add_epi32(place, one));
        const auto* w = reinterpret_cast<const __m256i*>(p.block_weights.data() + b * 64);
        const __m256i l0 = _mm256_cvtepu8_epi16(_mm256_castsi256_si128(l));
        const __m256i l1 = _mm256_cvtepu8_epi16(_mm256_extracti128_si256(l, 1));
        const __m256i r0 = _mm256_cvtepu8_epi16(_mm256_castsi256_si128(r));
        const __m256i r1 = _mm256_cvtepu8_epi16(_mm256_extracti128_si256(r, 1));
        const __m256i h0 = _mm256_add_epi16(_mm256_mullo_epi16(l0, _mm256_loadu_si256(w)),
                                            _mm256_mullo_epi16(r0, _mm256_loadu_si256(w + 2)));
        const __m256i h1 = _mm256_add_epi16(_mm256_mullo_epi16(l1, _mm256_loadu_si256(w + 1)),
                                            _mm256_mullo_epi16(r1, _mm256_loadu_si256(w + 3)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + b * 32), _mm256_add_epi16(h0, bias));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + b * 32 + 16), _mm256_add_epi16(h1, bias));
    }
    return count * 8;
}

#define STORMREND_AVX512 __attribute__((target("avx512f,avx512bw,avx512dq,avx512vl")))
// GCC 12's AVX-512 intrinsics start some results from an undefined register and then warn that
// it may be used uninitialised; it never is.
#pragma GCC diagnostic push
#if !defined(__clang__)  // clang has no such warning
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// Blocks of sixteen target pixels from one window of sixteen source pixels.
STORMREND_AVX512 std::size_t horizontal_blocks_avx512(const Pixel* row, const Plan& p, std::uint16_t* out) {
    const __m512i bias = _mm512_set1_epi16(static_cast<short>(kBias));
    const __m512i one = _mm512_set1_epi32(1);
    const std::size_t count = p.blocks();
    for (std::size_t b = 0; b < count; ++b) {
        const __m512i window = _mm512_loadu_si512(row + p.base[b]);
        const __m512i place = _mm512_loadu_si512(p.place.data() + b * 16);
        const __m512i l = _mm512_permutexvar_epi32(place, window);
        const __m512i r = _mm512_permutexvar_epi32(_mm512_add_epi32(place, one), window);
        const std::uint16_t* w = p.block_weights.data() + b * 128;
        const __m512i l0 = _mm512_cvtepu8_epi16(_mm512_castsi512_si256(l));
        const __m512i l1 = _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(l, 1));
        const __m512i r0 = _mm512_cvtepu8_epi16(_mm512_castsi512_si256(r));
        const __m512i r1 = _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(r, 1));
        const __m512i h0 = _mm512_add_epi16(_mm512_mullo_epi16(l0, _mm512_loadu_si512(w)),
                                            _mm512_mullo_epi16(r0, _mm512_loadu_si512(w + 64)));
        const __m512i h1 = _mm512_add_epi16(_mm512_mullo_epi16(l1, _mm512_loadu_si512(w + 32)),
                                            _mm512_mullo_epi16(r1, _mm512_loadu_si512(w + 96)));
        _mm512_storeu_si512(out + b * 64, _mm512_add_epi16(h0, bias));
        _mm512_storeu_si512(out + b * 64 + 32, _mm512_add_epi16(h1, bias));
    }
    return count * 16;
}
#pragma GCC diagnostic pop
#endif

void horizontal(const Pixel* row, const Plan& p, std::uint16_t* out) {
    std::size_t x = 0;
    switch (p.path) {
#if defined(STORMREND_WIDE_PATHS)
    case CodePath::Avx512:
        if (p.block == 16) x = horizontal_blocks_avx512(row, p, out);
        [[fallthrough]];
    case CodePath::Avx2:
        if (p.block == 8) x = horizontal_blocks_avx2(row, p, out);
        x = horizontal_pairs_avx2(row, p, out, x);
        [[fallthrough]];
#endif
#if defined(__SSE2__)
    case CodePath::Sse2: return horizontal_sse2(row, p, out, x);
#endif
    default: return horizontal_plain(row, p, out, x);
    }
}

// ---------------------------------------------------------------------------------------------
// Along y: out = ((top + bias) * (256 - w1) + (bottom + bias) * w1) >> 16, plus 128, per
// channel, ANDed with the mask's bytes. Channels from `first` on.

void vertical_plain(const std::uint16_t* top, const std::uint16_t* bottom, std::uint32_t w1, std::uint8_t* out,
                    std::size_t channels, Pixel mask, std::size_t first) {
    std::uint8_t mask_bytes[4];
    std::memcpy(mask_bytes, &mask, 4);
    const std::int32_t w0 = 256 - static_cast<std::int32_t>(w1);
    for (std::size_t i = first; i < channels; ++i) {
        const std::int32_t sum = static_cast<std::int16_t>(top[i]) * w0 + static_cast<std::int16_t>(bottom[i]) * static_cast<std::int32_t>(w1);
        out[i] = static_cast<std::uint8_t>((sum >> 16) + 128) & mask_bytes[i % 4];
    }
}

#if defined(__SSE2__)
void vertical_sse2(const std::uint16_t* top, const std::uint16_t* bottom, std::uint32_t w1, std::uint8_t* out,
                   std::size_t channels, Pixel mask, std::size_t first) {
    const __m128i weights = _mm_set1_epi32(static_cast<int>((w1 << 16) | (256 - w1)));
    const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i keep = _mm_set1_epi32(static_cast<int>(mask));
    const auto eight = [&](std::size_t at) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + at));
        const __m128i lo = _mm_srai_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(t, b), weights), 16);
        const __m128i hi = _mm_srai_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(t, b), weights), 16);
        return _mm_packs_epi32(lo, hi);
    };
    std::size_t i = first;
    for (; i + 16 <= channels; i += 16) {
        const __m128i bytes = _mm_xor_si128(_mm_packs_epi16(eight(i), eight(i + 8)), flip);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_and_si128(bytes, keep));
    }
    vertical_plain(top, bottom, w1, out, channels, mask, i);
}
#endif

#if defined(STORMREND_WIDE_PATHS)
// Sixteen channels as words, in order (the pack undoes the unpacks lane by lane).
__attribute__((target("avx2"))) inline __m256i sixteen_avx2(const std::uint16_t* top, const std::uint16_t* bottom,
                                                            __m256i weights) {
    const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom));
    const __m256i lo = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(t, b), weights), 16);
    const __m256i hi = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(t, b), weights), 16);
    return _mm256_packs_epi32(lo, hi);
}

// kStream: the stores go straight to memory (out + first on a 32-byte boundary).
template <bool kStream>
__attribute__((target("avx2"))) std::size_t vertical_avx2(const std::uint16_t* top, const std::uint16_t* bottom,
                                                           std::uint32_t w1, std::uint8_t* out, std::size_t channels,
                                                           Pixel mask, std::size_t first) {
    const __m256i weights = _mm256_set1_epi32(static_cast<int>((w1 << 16) | (256 - w1)));
    const __m256i flip = _mm256_set1_epi8(static_cast<char>(0x80));
    const __m256i keep = _mm256_set1_epi32(static_cast<int>(mask));
    std::size_t i = first;
    for (; i + 32 <= channels; i += 32) {
        // The byte pack interleaves its inputs' lanes; the permute puts the quarters back in order.
        const __m256i packed = _mm256_permute4x64_epi64(
            _mm256_packs_epi16(sixteen_avx2(top + i, bottom + i, weights), sixteen_avx2(top + i + 16, bottom + i + 16, weights)),
            0xD8);
        const __m256i bytes = _mm256_and_si256(_mm256_xor_si256(packed, flip), keep);
        if constexpr (kStream) {
            _mm256_stream_si256(reinterpret_cast<__m256i*>(out + i), bytes);
        } else {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), bytes);
        }
    }
    return i;
}

#pragma GCC diagnostic push
#if !defined(__clang__)  // clang has no such warning
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
STORMREND_AVX512 inline __m512i thirty_two_avx512(const std::uint16_t* top, const std::uint16_t* bottom,
                                                  __m512i weights) {
    const __m512i t = _mm512_loadu_si512(top);
    const __m512i b = _mm512_loadu_si512(bottom);
    const __m512i lo = _mm512_srai_epi32(_mm512_madd_epi16(_mm512_unpacklo_epi16(t, b), weights), 16);
    const __m512i hi = _mm512_srai_epi32(_mm512_madd_epi16(_mm512_unpackhi_epi16(t, b), weights), 16);
    return _mm512_packs_epi32(lo, hi);
}

// out on a cache line boundary; kStream: the lines go straight to memory.
template <bool kStream>
STORMREND_AVX512 std::size_t vertical_avx512(const std::uint16_t* top, const std::uint16_t* bottom, std::uint32_t w1,
                                             std::uint8_t* out, std::size_t channels, Pixel mask) {
    const __m512i weights = _mm512_set1_epi32(static_cast<int>((w1 << 16) | (256 - w1)));
    const __m512i flip = _mm512_set1_epi8(static_cast<char>(0x80));
    const __m512i keep = _mm512_set1_epi32(static_cast<int>(mask));
    const __m512i order = _mm512_setr_epi64(0, 2, 4, 6, 1, 3, 5, 7);
    std::size_t i = 0;
    for (; i + 64 <= channels; i += 64) {
        const __m512i packed = _mm512_permutexvar_epi64(
            order, _mm512_packs_epi16(thirty_two_avx512(top + i, bottom + i, weights),
                                      thirty_two_avx512(top + i + 32, bottom + i + 32, weights)));
        // (packed ^ flip) & keep in one instruction.
        const __m512i bytes = _mm512_ternarylogic_epi32(packed, flip, keep, 0x28);
        if constexpr (kStream) {
            _mm512_stream_si512(reinterpret_cast<__m512i*>(out + i), bytes);
        } else {
            _mm512_store_si512(out + i, bytes);
        }
    }
    return i;
}
#pragma GCC diagnostic pop
#endif

// The channels up to the first `alignment`-byte boundary of out. Pixels are 4-byte aligned, so
// the channels after them keep their places in the mask.
std::size_t head_to(const std::uint8_t* out, std::size_t channels, std::size_t alignment) {
    return std::min(channels, (alignment - reinterpret_cast<std::uintptr_t>(out) % alignment) % alignment);
}

void vertical(const std::uint16_t* top, const std::uint16_t* bottom, std::uint32_t w1, std::uint8_t* out,
              std::size_t channels, Pixel mask, CodePath path, [[maybe_unused]] bool stream) {
    std::size_t i = 0;
    switch (path) {
#if defined(STORMREND_WIDE_PATHS)
    case CodePath::Avx512: {
        // Whole cache lines for the wide stores (a line split costs more than the narrower
        // code): the channels up to the first line boundary go the AVX2 way.
        const std::size_t head = head_to(out, channels, 64);
        vertical(top, bottom, w1, out, head, mask, CodePath::Avx2, false);
        const auto lines = stream ? vertical_avx512<true> : vertical_avx512<false>;
        i = head + lines(top + head, bottom + head, w1, out + head, channels - head, mask);
        [[fallthrough]];
    }
    case CodePath::Avx2:
        if (stream && path == CodePath::Avx2) {
            const std::size_t head = head_to(out, channels, 32);
            vertical(top, bottom, w1, out, head, mask, CodePath::Sse2, false);
            i = vertical_avx2<true>(top, bottom, w1, out, channels, mask, head);
        }
        i = vertical_avx2<false>(top, bottom, w1, out, channels, mask, i);
        [[fallthrough]];
#endif
#if defined(__SSE2__)
    case CodePath::Sse2: return vertical_sse2(top, bottom, w1, out, channels, mask, i);
#endif
    default: return vertical_plain(top, bottom, w1, out, channels, mask, i);
    }
}

// ---------------------------------------------------------------------------------------------

// The weights of the four pixels are products of the x and y weights, so interpolating the
// two source rows along x first (exactly, without rounding) and then blending them along y
// gives the same sums. Rows along x are computed once per source row and reused by every
// target row of the band that samples it; a band's two rows along x stay in the first-level
// cache. Target rows from `first` up to `last` (exclusive) go to out.
void bilinear_rows(const Plan& p, const Framebuffer& source, PixelRows out, Pixel mask, std::uint32_t first,
                   std::uint32_t last) {
    if (p.identity) {
        for (std::uint32_t y = first; y < last; ++y) {
            const Pixel* s = source.pixels.data() + std::size_t{y} * p.sw;
            Pixel* d = out.pixels + std::size_t{y} * out.stride;
            for (std::uint32_t x = 0; x < p.dw; ++x) d[x] = s[x] & mask;
        }
        return;
    }
    const std::size_t channels = std::size_t{p.dw} * 4;
    // The widest code stores whole cache lines of the target row from the first line boundary
    // on; the rows along x are placed so that its loads at that channel start a line too.
    const std::size_t slot_size = (channels + 31) & ~std::size_t{31};
    const auto* first_row = reinterpret_cast<const std::uint8_t*>(out.pixels + std::size_t{first} * out.stride);
    const std::size_t head = p.path == CodePath::Avx512 || p.stream ? head_to(first_row, channels, 64) : 0;
    thread_local std::vector<std::uint16_t> rows;
    if (rows.size() < slot_size * 2 + 64) rows.resize(slot_size * 2 + 64);
    std::uint16_t* const line = rows.data() + (64 - reinterpret_cast<std::uintptr_t>(rows.data()) % 64) % 64 / 2;
    std::uint16_t* const aligned = line + (32 - head % 32) % 32;
    std::uint16_t* slot[2] = {aligned, aligned + slot_size};
    std::uint32_t held[2] = {UINT32_MAX, UINT32_MAX};  // source row in each slot

    // The row along x of source row sy, evicting the slot that does not hold `keep`.
    const auto row_along_x = [&](std::uint32_t sy, std::uint32_t keep) -> const std::uint16_t* {
        for (int s = 0; s < 2; ++s) {
            if (held[s] == sy) return slot[s];
        }
        const int s = held[0] == keep ? 1 : 0;
        horizontal(source.pixels.data() + std::size_t{sy} * p.sw, p, slot[s]);
        held[s] = sy;
        return slot[s];
    };
    for (std::uint32_t y = first; y < last; ++y) {
        const Tap t = p.ys[y];
        const std::uint16_t* top = row_along_x(t.i0, t.i1);
        const std::uint16_t* bottom = row_along_x(t.i1, t.i0);
        vertical(top, bottom, t.w, reinterpret_cast<std::uint8_t*>(out.pixels + std::size_t{y} * out.stride), channels,
                 mask, p.path, p.stream);
    }
#if defined(STORMREND_WIDE_PATHS)
    // The streamed lines are in memory before the band counts as done.
    if (p.stream) _mm_sfence();
#endif
}

bool usable(const Framebuffer& source) {
    return source.width != 0 && source.height != 0 && source.pixels.size() >= std::size_t{source.width} * source.height;
}

}  // namespace

Framebuffer scale_bilinear(const Framebuffer& source, std::uint32_t width, std::uint32_t height) {
    Framebuffer out = Framebuffer::create(width, height);
    if (usable(source)) scale_bilinear_into(source, width, height, PixelRows{out.pixels.data(), width});
    return out;
}

void scale_bilinear_into(const Framebuffer& source, std::uint32_t width, std::uint32_t height, PixelRows out,
                         Pixel mask) {
    if (width == 0 || height == 0) return;
    if (!usable(source)) {
        for (std::uint32_t y = 0; y < height; ++y) std::fill_n(out.pixels + y * out.stride, width, Pixel{0});
        return;
    }
    const std::shared_ptr<const Plan> plan = plan_for(source.width, source.height, width, height);
    // A large picture (an HD frame enlarged for a big window) is shared out in bands of rows;
    // the rows are independent, so the pixels are the same however they are shared.
    constexpr std::uint64_t kShared = 1u << 18;
    constexpr std::uint32_t kLeastRows = 64;
    const unsigned threads = band_threads();
    if (threads < 2 || std::uint64_t{width} * height < kShared || height < 2 * kLeastRows) {
        bilinear_rows(*plan, source, out, mask, 0, height);
        return;
    }
    // A few bands per thread, so that a thread that starts late still finds work.
    const std::uint32_t bands = std::min(threads * 4, height / kLeastRows);
    run_bands(bands, [&](std::uint32_t band) {
        const auto first = static_cast<std::uint32_t>(std::uint64_t{height} * band / bands);
        const auto last = static_cast<std::uint32_t>(std::uint64_t{height} * (band + 1) / bands);
        bilinear_rows(*plan, source, out, mask, first, last);
    });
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
