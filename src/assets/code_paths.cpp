#include "assets/code_paths.hpp"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <string>

#include "assets/wide_paths.hpp"

namespace stormrend_oathfall_pc {

namespace {

CodePath detect() {
#if defined(STORMREND_WIDE_PATHS)
    // The compiler's checks include the operating system's support for the wider registers.
    __builtin_cpu_init();
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                      __builtin_cpu_supports("bmi2");
    const bool avx512 = avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                        __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
    if (avx512) return CodePath::Avx512;
    if (avx2) return CodePath::Avx2;
    return CodePath::Sse2;
#elif defined(__SSE2__)
    return CodePath::Sse2;  // a build without the wider code (Windows)
#else
    return CodePath::Plain;
#endif
}

// STORMREND_CODE_PATH (plain, sse2, avx2 or avx512) limits the paths from the start, so that a
// whole run can be measured or checked as on a processor with less; anything else is no limit.
CodePath limit_from_environment() {
    const char* value = std::getenv("STORMREND_CODE_PATH");
    if (!value) return CodePath::Avx512;
    const auto lower = [](std::string_view text) {
        std::string out;
        for (const char c : text) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    // Named as the path's name is shown, without case or its dash: "avx512" is "AVX-512".
    const std::string name = lower(value);
    for (const CodePath path : {CodePath::Plain, CodePath::Sse2, CodePath::Avx2, CodePath::Avx512}) {
        std::string known = lower(code_path_name(path));
        std::erase(known, '-');
        if (name == known) return path;
    }
    return CodePath::Avx512;
}

std::atomic<CodePath> limit{limit_from_environment()};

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
