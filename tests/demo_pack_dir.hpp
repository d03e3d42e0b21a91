// One demo pack directory for the tests: the one the test run wrote once before every test
// (STORMREND_DEMO_PACKS, set by CTest), or else one written by make-demo-packs the first time a
// suite asks for it in this process and removed at exit. Generating takes seconds, so the suites
// share it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "test_support.hpp"

#ifdef STORMREND_MAKE_DEMO_PACKS

namespace stormrend_oathfall_pc::testing_support {

struct DemoPackDir {
    std::optional<TempDir> made;
    std::filesystem::path given;
    std::string error;  // empty when the generator succeeded

    DemoPackDir() {
        if (const char* shared = std::getenv("STORMREND_DEMO_PACKS");
            shared && std::filesystem::exists(std::filesystem::path(shared) / "RP1")) {
            given = shared;
            return;
        }
        made.emplace();
        const auto run = run_program(STORMREND_MAKE_DEMO_PACKS, {made->path().string()});
        if (run.status != 0) error = "make-demo-packs failed (" + std::to_string(run.status) + "): " + run.err;
    }
    const std::filesystem::path& path() const { return made ? made->path() : given; }
};

inline const DemoPackDir& demo_pack_dir() {
    static const DemoPackDir generated;
    return generated;
}

}  // namespace stormrend_oathfall_pc::testing_support

#endif  // STORMREND_MAKE_DEMO_PACKS
