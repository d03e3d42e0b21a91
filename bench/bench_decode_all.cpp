// "--decode-all" as a whole process (start-up, reading the packs, decoding every sheet, exit)
// against a small C program doing the same with libpng's simplified API, over a generated pack
// of sprite sheets (see sheet_pack.hpp). Each iteration runs both, in alternating order, so a
// machine whose speed drifts affects both alike; the summary gives the medians and the median
// of the per-pair ratios (libpng's time over ours: above 1 means we are faster).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <vector>

#include "sheet_pack.hpp"

using namespace stormrend_oathfall_pc;

namespace {

struct ProcessTime {
    double wall = 0;  // seconds
    double cpu = 0;   // user + system seconds
    int status = -1;
};

// Runs argv with standard output and error sent to /dev/null.
ProcessTime run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ProcessTime t;
    rusage usage{};
    int status = 0;
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return t;
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto seconds = [](const timeval& tv) { return static_cast<double>(tv.tv_sec) + tv.tv_usec / 1e6; };
    t.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    t.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return t;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

const std::string& pack_dir() {
    static const std::string dir = [] {
        const std::string d = STORMREND_SHEET_PACK_DIR;
        const auto summary = bench::write_sheet_pack(d);
        std::fprintf(stderr, "sheet pack: %zu sheets, %zu bytes of PNG, %zu bytes of pixels in %s\n", summary.sheets,
                     summary.png_bytes, summary.pixel_bytes, d.c_str());
        return d;
    }();
    return dir;
}

void BM_DecodeAll_VsLibpng(benchmark::State& state) {
    const std::vector<std::string> ours = {STORMREND_EXE, pack_dir(), "--decode-all"};
    const std::vector<std::string> peer = {STORMREND_DECODE_ALL_LIBPNG, pack_dir()};
    run(ours);  // warm the page cache and the loader
    run(peer);
    std::vector<double> our_wall, peer_wall, our_cpu, peer_cpu, wall_ratio, cpu_ratio;
    bool flip = false;
    for (auto _ : state) {
        ProcessTime a, b;
        if (flip) {
            b = run(peer);
            a = run(ours);
        } else {
            a = run(ours);
            b = run(peer);
        }
        flip = !flip;
        if (a.status != 0 || b.status != 0) {
            state.SkipWithError("a process failed");
            break;
        }
        state.SetIterationTime(a.wall);
        our_wall.push_back(a.wall);
        peer_wall.push_back(b.wall);
        our_cpu.push_back(a.cpu);
        peer_cpu.push_back(b.cpu);
        wall_ratio.push_back(b.wall / a.wall);
        cpu_ratio.push_back(b.cpu / a.cpu);
    }
    state.counters["ours_wall_ms"] = median(our_wall) * 1e3;
    state.counters["libpng_wall_ms"] = median(peer_wall) * 1e3;
    state.counters["ours_cpu_ms"] = median(our_cpu) * 1e3;
    state.counters["libpng_cpu_ms"] = median(peer_cpu) * 1e3;
    state.counters["wall_ratio"] = median(wall_ratio);
    state.counters["cpu_ratio"] = median(cpu_ratio);
    std::printf("decode-all vs libpng (median of %zu pairs): wall %.1f ms vs %.1f ms = %.2fx, cpu %.1f ms vs %.1f ms = %.2fx\n",
                wall_ratio.size(), median(our_wall) * 1e3, median(peer_wall) * 1e3, median(wall_ratio),
                median(our_cpu) * 1e3, median(peer_cpu) * 1e3, median(cpu_ratio));
}
BENCHMARK(BM_DecodeAll_VsLibpng)->Name("decode_all/process_pair")->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
