#include "assets/png_rows.hpp"

#include <cstdlib>
#include <cstring>

#include "assets/code_paths.hpp"
#include "assets/wide_paths.hpp"

namespace stormrend_oathfall_pc {

namespace {

// R, G, B, A bytes as 0xAARRGGBB.
inline std::uint32_t argb_of(const std::uint8_t* p) {
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

// Paeth's predictor without branches, so that rows of mixed content do not stall on
// mispredictions; the ties go to a, then up, as the filter requires.
inline std::uint8_t paeth(int a, int up, int c) {
    const int pa = std::abs(up - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + up - 2 * c);
    const int up_or_c = pb <= pc ? up : c;
    return static_cast<std::uint8_t>((pa <= pb && pa <= pc) ? a : up_or_c);
}

// Reconstructs bytes [from, stride) of a row with B bytes per pixel, one byte at a time.
// Bytes before `from` must already be in cur.
template <std::size_t B>
void unfilter_plain(unsigned filter, const std::uint8_t* src, const std::uint8_t* prev, std::uint8_t* cur,
                    std::size_t from, std::size_t stride) {
    std::size_t i = from;
    const auto put = [&](unsigned v) { cur[i] = static_cast<std::uint8_t>(v); };
    switch (filter) {
    case 1:
        for (; i < B && i < stride; ++i) put(src[i]);
        for (; i < stride; ++i) put(src[i] + cur[i - B]);
        break;
    case 2:
        for (; i < stride; ++i) put(src[i] + prev[i]);
        break;
    case 3:
        for (; i < B && i < stride; ++i) put(src[i] + (prev[i] >> 1));
        for (; i < stride; ++i) put(src[i] + ((unsigned{cur[i - B]} + prev[i]) >> 1));
        break;
    case 4:
        // With a = c = 0 the predictor is always up.
        for (; i < B && i < stride; ++i) put(src[i] + prev[i]);
        for (; i < stride; ++i) put(src[i] + paeth(cur[i - B], prev[i], prev[i - B]));
        break;
    default:
        for (; i < stride; ++i) put(src[i]);
        break;
    }
}

void argb_plain(const std::uint8_t* rgba, std::uint32_t* out, std::size_t from_pixel, std::size_t width) {
    for (std::size_t x = from_pixel; x < width; ++x) out[x] = argb_of(rgba + 4 * x);
}

#if defined(__SSE2__)
inline __m128i load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store(std::uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline void store_pixels(std::uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Four RGBA pixels as 0xAARRGGBB words: red and blue change places within each word.
inline __m128i to_argb(__m128i v) {
    const __m128i alpha_green = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
    const __m128i red_blue = _mm_andnot_si128(alpha_green, v);
    return _mm_or_si128(_mm_and_si128(v, alpha_green),
                        _mm_or_si128(_mm_slli_epi32(red_blue, 16), _mm_srli_epi32(red_blue, 16)));
}

inline void put_group(std::uint8_t* cur, std::uint32_t* out, std::size_t i, __m128i v) {
    store(cur + i, v);
    store_pixels(out + i / 4, to_argb(v));
}

inline __m128i abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

// Whole groups of four RGBA pixels, from byte `from` (a multiple of 16, and 0 for the filters
// that carry a value along the row). Returns how many bytes are done.
std::size_t rgba_sse2(unsigned filter, const std::uint8_t* src, const std::uint8_t* prev, std::uint8_t* cur,
                      std::uint32_t* out, std::size_t from, std::size_t stride) {
    std::size_t i = from;
    const std::size_t whole = stride & ~std::size_t{15};
    const __m128i zero = _mm_setzero_si128();
    switch (filter) {
    case 0:
        for (; i < whole; i += 16) put_group(cur, out, i, load(src + i));
        break;
    case 2:
        for (; i < whole; i += 16) put_group(cur, out, i, _mm_add_epi8(load(src + i), load(prev + i)));
        break;
    case 1: {
        // A running sum of pixels: within the group by two shifted adds, then the last pixel
        // of the previous group added to all four.
        __m128i left = zero;  // the pixel to the left, in all four places
        for (; i < whole; i += 16) {
            __m128i x = load(src + i);
            x = _mm_add_epi8(x, _mm_slli_si128(x, 4));
            x = _mm_add_epi8(x, _mm_slli_si128(x, 8));
            x = _mm_add_epi8(x, left);
            left = _mm_shuffle_epi32(x, 0xFF);
            put_group(cur, out, i, x);
        }
        break;
    }
    case 3: {
        // Pixel by pixel in the low four bytes. The byte average rounds up; the floor the
        // filter wants is one less where the sum is odd.
        const __m128i one = _mm_set1_epi8(1);
        __m128i a = zero;
        for (; i < whole; i += 16) {
            __m128i x = load(src + i);
            __m128i b = load(prev + i);
            __m128i p[4];
            for (int k = 0; k < 4; ++k) {
                const __m128i average = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
                a = _mm_add_epi8(x, average);
                p[k] = a;
                x = _mm_srli_si128(x, 4);
                b = _mm_srli_si128(b, 4);
            }
            put_group(cur, out, i,
                      _mm_unpacklo_epi64(_mm_unpacklo_epi32(p[0], p[1]), _mm_unpacklo_epi32(p[2], p[3])));
        }
        break;
    }
    case 4: {
        // Pixel by pixel in four 16-bit lanes. The distances that do not involve the pixel to
        // the left are worked out for the whole group first.
        const __m128i low_byte = _mm_set1_epi16(0x00FF);
        __m128i a = zero;
        __m128i previous_up = zero;  // the bytes above the previous group
        for (; i < whole; i += 16) {
            const __m128i up8 = load(prev + i);
            const __m128i c8 = _mm_or_si128(_mm_slli_si128(up8, 4), _mm_srli_si128(previous_up, 12));
            previous_up = up8;
            const __m128i x8 = load(src + i);
            const __m128i ups[2] = {_mm_unpacklo_epi8(up8, zero), _mm_unpackhi_epi8(up8, zero)};
            const __m128i cs[2] = {_mm_unpacklo_epi8(c8, zero), _mm_unpackhi_epi8(c8, zero)};
            const __m128i xs[2] = {_mm_unpacklo_epi8(x8, zero), _mm_unpackhi_epi8(x8, zero)};
            __m128i r[4];
            for (int k = 0; k < 4; ++k) {
                // Pixel k in lanes 0..3.
                const __m128i up = k % 2 ? _mm_srli_si128(ups[k / 2], 8) : ups[k / 2];
                const __m128i c = k % 2 ? _mm_srli_si128(cs[k / 2], 8) : cs[k / 2];
                const __m128i x = k % 2 ? _mm_srli_si128(xs[k / 2], 8) : xs[k / 2];
                const __m128i up_c = _mm_sub_epi16(up, c);
                const __m128i pa = abs16(up_c);
                const __m128i a_c = _mm_sub_epi16(a, c);
                const __m128i pb = abs16(a_c);
                const __m128i pc = abs16(_mm_add_epi16(a_c, up_c));
                const __m128i smallest = _mm_min_epi16(_mm_min_epi16(pa, pb), pc);
                const __m128i take_a = _mm_cmpeq_epi16(pa, smallest);
                const __m128i take_up = _mm_andnot_si128(take_a, _mm_cmpeq_epi16(pb, smallest));
                const __m128i predictor =
                    _mm_or_si128(_mm_or_si128(_mm_and_si128(take_a, a), _mm_and_si128(take_up, up)),
                                 _mm_andnot_si128(_mm_or_si128(take_a, take_up), c));
                a = _mm_and_si128(_mm_add_epi16(x, predictor), low_byte);
                r[k] = a;
            }
            put_group(cur, out, i,
                      _mm_packus_epi16(_mm_unpacklo_epi64(r[0], r[1]), _mm_unpacklo_epi64(r[2], r[3])));
        }
        break;
    }
    default: break;
    }
    return i;
}
#endif

#if defined(STORMREND_WIDE_PATHS)
// None and Up, whose bytes do not depend on their neighbours in the row, eight pixels at a
// time; the byte shuffle swaps red and blue.
__attribute__((target("avx2"))) std::size_t rgba_avx2(unsigned filter, const std::uint8_t* src,
                                                      const std::uint8_t* prev, std::uint8_t* cur,
                                                      std::uint32_t* out, std::size_t stride) {
    const __m256i swap = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6, 5, 4,
                                          7, 10, 9, 8, 11, 14, 13, 12, 15);
    std::size_t i = 0;
    for (; i + 32 <= stride; i += 32) {
        __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        if (filter == 2) x = _mm256_add_epi8(x, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(prev + i)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(cur + i), x);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i / 4), _mm256_shuffle_epi8(x, swap));
    }
    return i;
}

// Paeth with the absolute values and blends of SSSE3 and SSE4.1: one pixel per step in four
// 16-bit lanes, the chain from one pixel to the next kept short. The predictor is a when its
// distance is at most both others, else up when its distance is at most c's, else c; the
// bytes are added without carries between lanes, so no mask is needed.
__attribute__((target("avx2"))) std::size_t paeth_avx2(const std::uint8_t* src, const std::uint8_t* prev,
                                                       std::uint8_t* cur, std::uint32_t* out, std::size_t stride) {
    const __m128i swap = _mm_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    __m128i a = _mm_setzero_si128();  // the pixel to the left, as words
    __m128i c = _mm_setzero_si128();  // the pixel above that
    std::size_t i = 0;
    for (; i + 16 <= stride; i += 16) {
        const __m128i up8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prev + i));
        const __m128i x8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // The four pixels' bytes as words (the byte shifts take constants).
        const __m128i ups[4] = {_mm_cvtepu8_epi16(up8), _mm_cvtepu8_epi16(_mm_srli_si128(up8, 4)),
                                _mm_cvtepu8_epi16(_mm_srli_si128(up8, 8)), _mm_cvtepu8_epi16(_mm_srli_si128(up8, 12))};
        const __m128i xs[4] = {_mm_cvtepu8_epi16(x8), _mm_cvtepu8_epi16(_mm_srli_si128(x8, 4)),
                               _mm_cvtepu8_epi16(_mm_srli_si128(x8, 8)), _mm_cvtepu8_epi16(_mm_srli_si128(x8, 12))};
        __m128i r[4];
        for (int k = 0; k < 4; ++k) {
            const __m128i up = ups[k];
            const __m128i x = xs[k];
            const __m128i up_c = _mm_sub_epi16(up, c);
            const __m128i a_c = _mm_sub_epi16(a, c);
            const __m128i pa = _mm_abs_epi16(up_c);
            const __m128i pb = _mm_abs_epi16(a_c);
            const __m128i pc = _mm_abs_epi16(_mm_add_epi16(up_c, a_c));
            const __m128i up_or_c = _mm_blendv_epi8(up, c, _mm_cmpgt_epi16(pb, pc));
            const __m128i not_a = _mm_cmpgt_epi16(pa, _mm_min_epi16(pb, pc));
            a = _mm_add_epi8(x, _mm_blendv_epi8(a, up_or_c, not_a));
            c = up;
            r[k] = a;
        }
        const __m128i v = _mm_packus_epi16(_mm_unpacklo_epi64(r[0], r[1]), _mm_unpacklo_epi64(r[2], r[3]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cur + i), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i / 4), _mm_shuffle_epi8(v, swap));
    }
    return i;
}
#endif

}  // namespace

namespace png_rows {

void rgba_row_plain(unsigned filter, const std::uint8_t* src, const std::uint8_t* prev, std::uint8_t* cur,
                    std::uint32_t* out, std::size_t width) {
    unfilter_plain<4>(filter, src, prev, cur, 0, width * 4);
    argb_plain(cur, out, 0, width);
}

void rgba_row(unsigned filter, const std::uint8_t* src, const std::uint8_t* prev, std::uint8_t* cur,
              std::uint32_t* out, std::size_t width) {
    const std::size_t stride = width * 4;
    std::size_t done = 0;
    [[maybe_unused]] const CodePath path = code_path();
#if defined(STORMREND_WIDE_PATHS)
    if ((filter == 0 || filter == 2) && path >= CodePath::Avx2) done = rgba_avx2(filter, src, prev, cur, out, stride);
    if (filter == 4 && path >= CodePath::Avx2) done = paeth_avx2(src, prev, cur, out, stride);
#endif
#if defined(__SSE2__)
    if (path >= CodePath::Sse2) done = rgba_sse2(filter, src, prev, cur, out, done, stride);
#endif
    unfilter_plain<4>(filter, src, prev, cur, done, stride);
    argb_plain(cur, out, done / 4, width);
}

void index_row(unsigned filter, const std::uint8_t* src, const std::uint8_t* prev, std::uint8_t* cur,
               const std::uint32_t* lut, std::uint32_t* out, std::size_t width) {
    const std::uint8_t* indexes = src;
    if (filter == 0) {
        std::memcpy(cur, src, width);
    } else {
        unfilter_plain<1>(filter, src, prev, cur, 0, width);
        indexes = cur;
    }
    std::size_t x = 0;
    for (; x + 4 <= width; x += 4) {
        out[x] = lut[indexes[x]];
        out[x + 1] = lut[indexes[x + 1]];
        out[x + 2] = lut[indexes[x + 2]];
        out[x + 3] = lut[indexes[x + 3]];
    }
    for (; x < width; ++x) out[x] = lut[indexes[x]];
}

}  // namespace png_rows

}  // namespace stormrend_oathfall_pc
