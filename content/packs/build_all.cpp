#include <algorithm>
#include <atomic>
#include <future>
#include <iterator>
#include <thread>
#include <vector>

#include "packs/builders.hpp"

namespace stormrend_oathfall_pc::demo {

PackSet build_all() {
    // The slowest builders come first so that the workers finish together.
    using Builder = void (*)(PackSet&);
    static constexpr Builder kBuilders[] = {
        build_player_pack, build_world_pack,  build_shell_pack,   build_thrall_packs, build_wisp_packs,
        build_golem_packs, build_prop_packs,  build_level_packs,  build_brute_pack,   build_language_packs,
    };
    constexpr std::size_t count = std::size(kBuilders);
    // Each builder fills its own part and the parts are joined in the list's order, so the
    // result is the same however the work was shared out.
    std::vector<PackSet> parts(count);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < count; i = next++) kBuilders[i](parts[i]);
    };
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::future<void>> helpers;
    for (unsigned w = 1; w < workers; ++w) helpers.push_back(std::async(std::launch::async, work));
    work();
    for (auto& h : helpers) h.get();  // a content error in a helper is thrown here
    PackSet all;
    for (auto& part : parts) all.merge(std::move(part));
    return all;
}

}  // namespace stormrend_oathfall_pc::demo
