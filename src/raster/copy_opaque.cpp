// The copy of a run's opaque pixels, on each code path: a pixel is copied when its alpha byte
// is not 0 (it is at least 0x01000000), whole, and skipped otherwise.
#include <cstddef>

#include "assets/code_paths.hpp"
#include "assets/wide_paths.hpp"
#include "raster/midp.hpp"

namespace stormrend_oathfall_pc {

namespace {

// `Step` is 1 or -1: the source is read forwards or backwards from src.
template <int Step>
void copy_plain(Pixel* dst, const Pixel* src, std::size_t from, std::size_t n) {
    for (std::size_t j = from; j < n; ++j) {
        const Pixel p = src[Step * static_cast<std::ptrdiff_t>(j)];
        if (p >> 24) dst[j] = p;
    }
}

#if defined(__SSE2__)
template <int Step>
std::size_t copy_sse2(Pixel* dst, const Pixel* src, std::size_t n) {
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    std::size_t j = 0;
    for (; j + 4 <= n; j += 4) {
        __m128i v;
        if constexpr (Step == 1) {
            v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + j));
        } else {
            v = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src - j - 3)), 0x1B);
        }
        const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(v, alpha), zero);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + j));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + j),
                         _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, v)));
    }
    return j;
}
#endif

#if defined(STORMREND_WIDE_PATHS)
template <int Step>
__attribute__((target("avx2"))) std::size_t copy_avx2(Pixel* dst, const Pixel* src, std::size_t n) {
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i reverse = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    std::size_t j = 0;
    for (; j + 8 <= n; j += 8) {
        __m256i v;
        if constexpr (Step == 1) {
            v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + j));
        } else {
            v = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src - j - 7)), reverse);
        }
        const __m256i clear = _mm256_cmpeq_epi32(_mm256_and_si256(v, alpha), _mm256_setzero_si256());
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + j));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + j), _mm256_blendv_epi8(v, d, clear));
    }
    return j;
}

// GCC 12's AVX-512 intrinsics start some results from an undefined register and then warn that
// it may be used uninitialised; it never is.
#pragma GCC diagnostic push
#if !defined(__clang__)  // clang has no such warning
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Sixteen at a time with a masked store; the last few with a masked load too, which reads
// nothing past the run.
template <int Step>
__attribute__((target("avx512f,avx512bw,avx512dq,avx512vl"))) std::size_t copy_avx512(Pixel* dst, const Pixel* src,
                                                                                       std::size_t n) {
    const __m512i alpha = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    const __m512i reverse = _mm512_setr_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    std::size_t j = 0;
    for (; j + 16 <= n; j += 16) {
        __m512i v;
        if constexpr (Step == 1) {
            v = _mm512_loadu_si512(src + j);
        } else {
            v = _mm512_permutexvar_epi32(reverse, _mm512_loadu_si512(src - j - 15));
        }
        _mm512_mask_storeu_epi32(dst + j, _mm512_test_epi32_mask(v, alpha), v);
    }
    if (j < n) {
        const auto left = static_cast<unsigned>(n - j);
        const __mmask16 part = static_cast<__mmask16>((1u << left) - 1);
        __m512i v;
        if constexpr (Step == 1) {
            v = _mm512_maskz_loadu_epi32(part, src + j);
        } else {
            // The last `left` pixels backwards: loaded from src - (n - 1) upwards into the top lanes.
            const __mmask16 top = static_cast<__mmask16>(part << (16 - left));
            v = _mm512_permutexvar_epi32(reverse, _mm512_maskz_loadu_epi32(top, src - j - 15));
        }
        _mm512_mask_storeu_epi32(dst + j, static_cast<__mmask16>(_mm512_test_epi32_mask(v, alpha) & part), v);
        j = n;
    }
    return j;
}
#pragma GCC diagnostic pop
#endif

template <int Step>
void copy(Pixel* dst, const Pixel* src, std::size_t n) {
    std::size_t done = 0;
    switch (code_path()) {
#if defined(STORMREND_WIDE_PATHS)
    case CodePath::Avx512: done = copy_avx512<Step>(dst, src, n); break;
    case CodePath::Avx2: done = copy_avx2<Step>(dst, src, n); break;
#endif
#if defined(__SSE2__)
    case CodePath::Sse2: done = copy_sse2<Step>(dst, src, n); break;
#endif
    default: break;
    }
    copy_plain<Step>(dst, src, done, n);
}

}  // namespace

void copy_opaque(Pixel* dst, const Pixel* src, std::size_t n) { copy<1>(dst, src, n); }

void copy_opaque_reversed(Pixel* dst, const Pixel* src, std::size_t n) { copy<-1>(dst, src, n); }

}  // namespace stormrend_oathfall_pc
