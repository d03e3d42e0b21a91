// make-demo-packs OUT: writes the demo pack directory (every "RP" pack the game reads and
// the HD sheets in OUT/hd), the same bytes on every run.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "packs/builders.hpp"

namespace {

using stormrend_oathfall_pc::demo::build_all;

int usage() {
    std::fprintf(stderr, "usage: make-demo-packs OUT\n  writes the demo resource packs and OUT/hd sheets\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return usage();
    const std::filesystem::path out = argv[1];
    try {
        const auto packs = build_all();
        // Packs and HD sheets of an earlier generation that this one does not write would
        // otherwise linger next to the new ones.
        std::error_code ec;
        const std::regex ours(R"(RP[0-9]+)"), ours_hd(R"([0-9]+_[0-9]+\.png)");
        for (const auto& [dir, pattern] : {std::pair{out, &ours}, std::pair{out / "hd", &ours_hd}})
            if (std::filesystem::is_directory(dir, ec))
                for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
                    if (entry.is_regular_file(ec) && std::regex_match(entry.path().filename().string(), *pattern))
                        std::filesystem::remove(entry.path(), ec);
        if (const auto error = packs.write(out); !error.empty()) {
            std::fprintf(stderr, "make-demo-packs: %s\n", error.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        // Only a mistake in the content itself gets here.
        std::fprintf(stderr, "make-demo-packs: content error: %s\n", e.what());
        return 1;
    }
    return 0;
}
