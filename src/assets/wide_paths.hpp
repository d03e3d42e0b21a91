// The vector intrinsics, and STORMREND_WIDE_PATHS where this build carries the AVX2 and AVX-512
// code (chosen at run time, see code_paths.hpp). Not on Windows: GCC there does not align the
// stack for the wider vectors that spill.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(_WIN32)
#include <immintrin.h>
#define STORMREND_WIDE_PATHS 1
#endif
