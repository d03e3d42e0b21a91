// Which processor-specific code the decoders and the scaling filters run. Every path gives the
// same results; the widest one the processor has is the fastest. Tests and benchmarks limit the
// choice to hold each path against the plain code.
#pragma once

#include <cstdint>
#include <string_view>

namespace stormrend_oathfall_pc {

// In order of width: each includes the ones before it.
enum class CodePath : std::uint8_t {
    Plain,   // no vector instructions
    Sse2,    // the x86-64 baseline
    Avx2,    // AVX2, BMI1 and BMI2
    Avx512,  // AVX-512 F, BW, DQ and VL
};

// The widest path that this processor has and this build carries.
CodePath best_code_path();
// The path in use: the best one, or less when limited.
CodePath code_path();
// Limits the paths to `limit` and below (CodePath::Avx512: no limit). The environment variable
// STORMREND_CODE_PATH (plain, sse2, avx2, avx512) sets the limit the program starts with.
void limit_code_path(CodePath limit);
std::string_view code_path_name(CodePath path);

}  // namespace stormrend_oathfall_pc
