// The choice of processor-specific code: what the processor offers, the limit, and what the
// program reports.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "assets/code_paths.hpp"
#include "test_support.hpp"

namespace stormrend_oathfall_pc {
namespace {

using testing_support::run_game_exe;

// The widest path by the flags the kernel reports for the processor (it leaves out what the
// system does not enable), read independently of the program's own test.
std::optional<CodePath> path_from_cpuinfo() {
#if defined(__x86_64__) && defined(__linux__)
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with("flags")) continue;
        std::set<std::string> flags;
        std::istringstream words(line.substr(line.find(':') + 1));
        for (std::string w; words >> w;) flags.insert(w);
        const auto has = [&](const char* f) { return flags.count(f) > 0; };
        if (has("avx2") && has("bmi2")) {
            if (has("avx512f") && has("avx512bw") && has("avx512dq") && has("avx512vl")) return CodePath::Avx512;
            return CodePath::Avx2;
        }
        return CodePath::Sse2;
    }
#endif
    return std::nullopt;
}

TEST(CodePaths, TheWidestPathIsTheOneTheProcessorOffers) {
    const auto expected = path_from_cpuinfo();
    if (!expected) GTEST_SKIP() << "no processor flags to read here";
    EXPECT_EQ(code_path_name(best_code_path()), code_path_name(*expected));
    // Limits below the best take effect; lifting them restores the best.
    for (const CodePath path : testing_support::code_paths_here()) {
        limit_code_path(path);
        EXPECT_EQ(code_path(), path);
    }
    limit_code_path(CodePath::Avx512);
    EXPECT_EQ(code_path(), best_code_path());
}

TEST(CodePaths, VersionNamesThePathAndTheEnvironmentLimitsIt) {
    const std::string best(code_path_name(best_code_path()));
    const auto plain = run_game_exe({"--version"});
    ASSERT_EQ(plain.status, 0);
    EXPECT_NE(plain.out.find("\nprocessor code: " + best + "\n"), std::string::npos) << plain.out;
    struct Case {
        const char* value;
        CodePath limit;
    };
    for (const Case& c : {Case{"plain", CodePath::Plain}, Case{"SSE2", CodePath::Sse2}, Case{"avx2", CodePath::Avx2},
                          Case{"avx512", CodePath::Avx512}, Case{"fastest", CodePath::Avx512}}) {
        const auto r = run_game_exe({"--version"}, {}, {std::string("STORMREND_CODE_PATH=") + c.value});
        ASSERT_EQ(r.status, 0);
        const CodePath in_use = std::min(c.limit, best_code_path());
        std::string want = "\nprocessor code: " + std::string(code_path_name(in_use));
        if (in_use != best_code_path()) want += " (the processor has " + best + ")";
        EXPECT_NE(r.out.find(want + "\n"), std::string::npos) << c.value << ": " << r.out;
    }
}

}  // namespace
}  // namespace stormrend_oathfall_pc
