// Entry point: without arguments the game opens as a desktop program; otherwise the pack
// directory is checked and one run mode chosen.
#include <iostream>
#include <string>
#include <system_error>

#include "app/cli.hpp"
#include "app/desktop_start.hpp"
#include "app/help.hpp"
#include "app/modes.hpp"
#include "platform/desktop.hpp"

using namespace stormrend_oathfall_pc;

namespace {

constexpr const char* kUsage = "usage: stormrend-oathfall-pc <dir-with-RP-files> [--render-test <out.png>]\n";

void print_extraction_note() {
    std::cerr << "note: the phone game's archive is a zip file; extract it into a directory first, then run on that directory:\n"
                 "  unzip game.jar -d packs && stormrend-oathfall-pc packs\n";
}

using ModeFn = int (*)(const CommandLine&);

struct Mode {
    std::string_view option;
    ModeFn run;
};

constexpr Mode kModes[] = {
    {"--render-test", run_render_test}, {"--defs-all", run_defs_all}, {"--decode-all", run_decode_all},
    {"--level", run_level},             {"--levels", run_levels},     {"--scene", run_scene},
    {"--play", run_play},               {"--game", run_game},         {"--window", run_window},
    {"--audio", run_audio},             {"--replay", run_replay},
};

}  // namespace

int main(int argc, char** argv) {
    // A GUI program on Windows: started from a console, it still prints there.
    attach_parent_console();
    // Opened from the desktop (or a menu, or a file manager): the game itself.
    if (argc == 1) return run_desktop_start();
    CommandLine cl;
    for (int i = 0; i < argc; ++i) cl.args.emplace_back(argv[i]);

    // Asked for before any directory is needed.
    if (const auto first = cl.at(1); first == "--help" || first == "-h") {
        std::cout << help_text();
        return kExitOk;
    } else if (first == "--version") {
        std::cout << version_text();
        return kExitOk;
    }
    if (cl.args.size() < 2) {
        std::cerr << kUsage;
        return kExitUsage;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(cl.dir(), ec)) {
        print_extraction_note();
        return kExitUsage;
    }
    if (const auto wrong = take_session_options(cl)) {
        std::cerr << *wrong << "\n";
        return kExitUsage;
    }
    const auto option = cl.at(2);
    if (option == "--play-window") return run_play_window_mode(cl);
    if (cl.record) {
        std::cerr << "--record goes with --play-window: a recording is made of a session in the window\n";
        return kExitUsage;
    }
    if (option == "--entities") return run_entities(cl);
    for (const auto& arg : cl.args) {
        if (arg == "--hd") cl.hd = true;
    }
    if (option) {
        for (const auto& mode : kModes) {
            if (*option == mode.option) {
                const int status = mode.run(cl);
                std::cout.flush();
                return status;
            }
        }
    }
    return run_pack_listing(cl);
}
