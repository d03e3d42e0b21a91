#include "assets/code_paths.hpp"

#include <algorithm>
#include <atomic>

namespace stormrend_oathfall_pc {

namespace {

CodePath detect() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(_WIN32)
    // The compiler's checks include the operating system's support for the wider registers.
    __builtin_cpu_init();
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
    const bool avx512 = avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                        __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
    if (avx512) return CodePath::Avx512;
    if (avx2) return CodePath::Avx2;
    return CodePath::Sse2;
#elif defined(__SSE2__)
    // Windows builds keep to SSE2: GCC there does not align the stack for the wider vectors
    // that spill.
    return CodePath::Sse2;
#else
    return CodePath::Plain;
#endif
}

std::atomic<CodePath> limit{CodePath::Avx512};

}  // namespace

CodePath best_code_path() {
    static const CodePath best = detect();
    return best;
}

CodePath code_path() { return std::min(best_code_path(), limit.load(std::memory_order_relaxed)); }

void limit_code_path(CodePath path) { limit.store(path, std::memory_order_relaxed); }

std::string_view code_path_name(CodePath path) {
    switch (path) {
    case CodePath::Plain: return "plain";
    case CodePath::Sse2: return "SSE2";
    case CodePath::Avx2: return "AVX2";
    case CodePath::Avx512: return "AVX-512";
    }
    return "plain";
}

}  // namespace stormrend_oathfall_pc
