/*
 * Starts the game without a command line: it settles the folders, reads the settings, looks for
 * packs, offers to write demo packs when there are none, and opens the play window. DesktopPlaces
 * is worked out once and handed to the later steps, so portable mode is decided in a single place.
 * Settings are loaded before the search because the message boxes need the player's language.
 * Problems go to standard error as well as into a box, as a desktop start may have no visible
 * terminal.
 */
#include "app/desktop_start.hpp"

#include <algorithm>
#include <iostream>
#include <system_error>

#include "app/cli.hpp"
#include "app/messages.hpp"
#include "app/settings_file.hpp"
#include "platform/desktop.hpp"
#include "shell/play_window.hpp"

namespace stormrend_oathfall_pc {

namespace {

constexpr std::uint32_t kDefaultScale = 3;

#ifdef _WIN32
// The suffix is part of the name because is_file looks for exactly this file beside the
// executable.
constexpr std::string_view kDemoWriterName = "make-demo-packs.exe";
#else
constexpr std::string_view kDemoWriterName = "make-demo-packs";
#endif

bool is_file(const std::filesystem::path& path) {
    // With an error code the test does not throw: a missing or unreadable path simply counts as no
    // file.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

DesktopPlaces desktop_places(const std::optional<std::filesystem::path>& exe_folder) {
    DesktopPlaces places;
    places.exe_folder = exe_folder;
    // An unknown executable folder can never be portable, which is what makes the dereferences in
    // the branch below valid.
    places.portable = exe_folder && is_file(*exe_folder / kPortableMarker);
    if (places.portable) {
        places.data_folder = *exe_folder;
        places.save_folder = *exe_folder / "saves";
        places.settings_file = *exe_folder / kSettingsFileName;
        places.screenshot_folder = *exe_folder / "screenshots";
        return places;
    }
    places.data_folder = data_folder();
    // Outside portable mode saves go directly into the data folder. screenshot_folder stays empty,
    // which open_play_window takes as the sign to look for the pictures folder.
    places.save_folder = places.data_folder;
    if (const auto config = config_folder()) places.settings_file = *config / kSettingsFileName;
    return places;
}

DesktopPlaces desktop_places() {
    const auto exe = executable_path();
    return desktop_places(exe ? std::optional(exe->parent_path()) : std::nullopt);
}

std::vector<std::filesystem::path> pack_search_folders(const DesktopPlaces& places) {
    std::vector<std::filesystem::path> folders;
    // The order is the priority, since run_desktop_start takes the first folder that holds packs.
    for (const auto& base : {places.exe_folder, places.data_folder}) {
        if (!base) continue;
        const auto folder = *base / kPackFolderName;
        // In portable mode both bases are the same folder; without this test it would be searched
        // and shown to the player twice.
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    return folders;
}

bool holds_packs(const std::filesystem::path& folder) {
    std::error_code ec;
    // A folder that does not exist lands in the error code and means no packs, so callers need not
    // test for it first.
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return false;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return false;
        // Compared as UTF-8: a name the system's code page cannot spell must not stop the search.
        if (it->path().filename().u8string().starts_with(u8"RP") && it->is_regular_file(ec)) return true;
    }
    return false;
}

LoadedSettings load_player_settings(const DesktopPlaces& places) {
    LoadedSettings loaded;
    loaded.file = places.settings_file;
    if (loaded.file) {
        loaded.settings = load_settings(*loaded.file, std::cerr);
    } else {
        std::cerr << "settings: no configuration folder is known (HOME is not set); the default keys are used\n";
    }
    return loaded;
}

int open_play_window(const std::filesystem::path& packs, std::uint32_t scale,
                     const std::optional<std::filesystem::path>& save_dir, const DesktopPlaces& places,
                     LoadedSettings loaded, std::optional<std::filesystem::path> record_file,
                     std::optional<std::filesystem::path> replay_file, bool force) {
    PlayOptions options;
    options.record_file = std::move(record_file);
    options.replay_file = std::move(replay_file);
    options.force = force;
    options.bindings = std::move(loaded.settings.bindings);
    options.filter = loaded.settings.filter;
    std::optional<std::uint32_t> language = loaded.settings.language;
    // Copied on its own so that the callbacks below can hold the path by value.
    const auto file = loaded.file;
    if (file) {
        options.remember_filter = [file](OutputFilter filter) { remember_filter(*file, filter, std::cerr); };
    }
    // The choice is noted even without a settings file, so a failure box after the session uses
    // the language picked during it. language is captured by reference, as failure is further
    // down, so these callbacks must not be called after this function returns.
    options.remember_language = [file, &language](std::uint32_t chosen) {
        language = chosen;
        if (file) remember_language(*file, chosen, std::cerr);
    };
    // Portable: beside the executable. Otherwise the pictures folder, else the save folder's
    // screenshots/, else screenshots/ here.
    if (places.screenshot_folder) {
        options.screenshot_folder = places.screenshot_folder;
    } else if (auto pictures = pictures_folder()) {
        options.screenshot_folder = std::move(pictures);
    } else {
        options.screenshot_folder = (save_dir ? *save_dir : std::filesystem::path(".")) / "screenshots";
    }
    options.out = &std::cout;
    std::optional<PlayFailure> failure;
    // Only stored here; the box waits until the window has closed. If several failures are
    // reported, the last one is shown.
    options.report_failure = [&failure](const PlayFailure& reported) { failure = reported; };

    const int status =
        play_window::run(packs, scale, save_dir, [] { return create_event_loop(); }, std::cerr, std::move(options));
    // Both streams are flushed before a box can hold the program up, so the terminal already has
    // the full output.
    std::cout.flush();
    std::cerr.flush();
    // The window is gone by now: the box stands alone.
    if (failure) (void)show_message_box(play_failure_message(language, failure->kind, failure->detail, utf8_path(packs)));
    return status;
}

int run_desktop_start() {
    const DesktopPlaces places = desktop_places();
    LoadedSettings settings = load_player_settings(places);
    const auto language = settings.settings.language;

    std::optional<std::filesystem::path> packs;
    const auto folders = pack_search_folders(places);
    // The first folder with packs wins, so packs beside the executable hide those in the data
    // folder.
    for (const auto& folder : folders) {
        if (holds_packs(folder)) {
            packs = folder;
            break;
        }
    }
    if (!packs) {
        std::vector<std::string> shown;
        for (const auto& folder : folders) shown.push_back(utf8_path(folder));
        // The demo packs are offered when their writer came with the game and there is a data
        // folder to write them into.
        std::optional<std::filesystem::path> writer, demo_folder;
        // writer and demo_folder are set together or not at all, so the later test of demo_folder
        // also covers the use of *writer.
        if (places.exe_folder && places.data_folder && is_file(*places.exe_folder / kDemoWriterName)) {
            writer = *places.exe_folder / kDemoWriterName;
            demo_folder = *places.data_folder / kPackFolderName;
        }
        const auto shown_writer = writer ? std::optional(utf8_path(*writer)) : std::nullopt;
        const auto shown_demo = demo_folder ? std::optional(utf8_path(*demo_folder)) : std::nullopt;
        std::cerr << no_packs_text(shown, shown_writer, shown_demo) << std::flush;
        const auto answer = show_message_box(no_packs_message(language, shown, shown_demo));
        // Without a demo folder the box made no offer, so its answer does not count and the start
        // ends here.
        if (!demo_folder || answer != MessageBoxAnswer::Accepted) return kExitUsage;

        std::cerr << "writing the demo packs into " << *shown_demo << std::endl;
        std::error_code ec;
        // The error code is not looked at: if the folder is still missing afterwards, the
        // holds_packs test below fails and the player is told.
        std::filesystem::create_directories(*demo_folder, ec);
        const auto written = run_child_program(*writer, {*shown_demo});
        // The order matters: *written may be read only once it is known to hold a status. A status
        // of 0 is not enough, as the folder must really contain packs. The detail below tells the
        // three cases apart in the same order.
        if (!written || *written != 0 || !holds_packs(*demo_folder)) {
            const std::string detail = !written ? written.error()
                                       : *written != 0
                                           ? *shown_writer + " ended with status " + std::to_string(*written)
                                           : *shown_writer + " wrote no packs into " + *shown_demo;
            std::cerr << "demo packs: " << detail << std::endl;
            (void)show_message_box(demo_failure_message(language, detail));
            return kExitBootFailed;
        }
        // From here on, freshly written demo packs are treated like packs that were found.
        packs = demo_folder;
    }

    std::cerr << "packs: " << utf8_path(*packs) << "\n";
    if (places.save_folder) {
        std::error_code ec;
        // Created up front so that the folder exists before the window is given it.
        std::filesystem::create_directories(*places.save_folder, ec);
        std::cerr << "saves: " << utf8_path(*places.save_folder) << "\n";
    } else {
        std::cerr << "saves: none (no user data folder is known)\n";
    }
    // Neither recording nor replay is passed, as both need a command line.
    return open_play_window(*packs, kDefaultScale, places.save_folder, places, std::move(settings));
}

}  // namespace stormrend_oathfall_pc
