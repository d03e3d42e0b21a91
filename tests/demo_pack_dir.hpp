// One demo pack directory per test run, written by make-demo-packs the first time a suite asks
// for it (generating takes seconds, so the suites share it). Removed at exit.
#pragma once

#include <filesystem>
#include <string>

#include "test_support.hpp"

#ifdef STORMREND_MAKE_DEMO_PACKS

namespace stormrend_oathfall_pc::testing_support {

struct DemoPackDir {
    TempDir dir;
    std::string error;  // empty when the generator succeeded

    DemoPackDir() {
        const auto run = run_program(STORMREND_MAKE_DEMO_PACKS, {dir.path().string()});
        if (run.status != 0) error = "make-demo-packs failed (" + std::to_string(run.status) + "): " + run.err;
    }
};

inline const DemoPackDir& demo_pack_dir() {
    static const DemoPackDir generated;
    return generated;
}

}  // namespace stormrend_oathfall_pc::testing_support

#endif  // STORMREND_MAKE_DEMO_PACKS
