// Helpers shared by the suites: temporary directories and running the real executable.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "assets/code_paths.hpp"
#include "assets/rp.hpp"
#include "assets/sprite.hpp"

namespace stormrend_oathfall_pc::testing_support {

// A fresh directory under the system's temp dir, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// A sprite frame: its anchor offset, its source rectangle and its aux fields.
inline Frame frame(std::int32_t ax, std::int32_t ay, std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h,
                   std::int32_t aux_x = 0, std::int32_t aux_w = 0, std::int32_t aux_h = 0) {
    return Frame{.anchor_x = ax, .anchor_y = ay, .src_x = sx, .src_y = sy, .width = w, .height = h,
                 .aux_x = aux_x, .aux_w = aux_w, .aux_h = aux_h};
}

void write_bytes(const std::filesystem::path& path, const Bytes& bytes);
Bytes read_bytes(const std::filesystem::path& path);

// Makes a named pipe at `path`.
void make_fifo(const std::filesystem::path& path);
// Runs `work` on a thread of its own; true when it returned within `seconds`. When it did not
// (it waits on one of the named `pipes`), each pipe gets a writer that closes at once, which lets
// the work go on, so that a fault fails the test instead of hanging it.
bool returns_within(const std::function<void()>& work, int seconds, const std::vector<std::filesystem::path>& pipes);

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the game executable with the arguments (not through a shell), in `cwd` if given,
// with extra environment assignments "NAME=value".
RunResult run_game_exe(const std::vector<std::string>& args, const std::filesystem::path& cwd = {},
                       const std::vector<std::string>& env = {});
// Runs any program the same way.
RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& cwd = {}, const std::vector<std::string>& env = {});

// Every code path this processor has, from the plain code up to the best.
std::vector<CodePath> code_paths_here();

// Limits the code paths for the life of the value, then lifts the limit.
class CodePathLimit {
public:
    explicit CodePathLimit(CodePath path) { limit_code_path(path); }
    ~CodePathLimit() { limit_code_path(CodePath::Avx512); }
    CodePathLimit(const CodePathLimit&) = delete;
    CodePathLimit& operator=(const CodePathLimit&) = delete;
};

}  // namespace stormrend_oathfall_pc::testing_support
