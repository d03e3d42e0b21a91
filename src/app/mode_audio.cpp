// "--audio": checks the songs of pack 1 (chunks 30 to 40) as MIDI files and writes each one out
// unchanged, so that it can be played or inspected with other tools.
#include <iostream>
#include <string>

#include "app/modes.hpp"
#include "assets/files.hpp"
#include "assets/resource_ids.hpp"
#include "assets/resources.hpp"
#include "music/midi.hpp"

namespace stormrend_oathfall_pc {

int run_audio(const CommandLine& cl) {
    const std::string out = cl.text_or(3, "../audio");
    Resources resources(cl.dir());
    for (std::uint32_t id = ids::kFirstSong; id <= ids::kLastSong; ++id) {
        const auto bytes = resources.chunk(id);
        if (!bytes) {
            std::cout << "midi " << id << ": FAILED: " << bytes.error().display() << '\n';
            continue;
        }
        const auto header = validate_midi(*bytes);
        if (!header) {
            std::cout << "midi " << id << ": INVALID: " << header.error() << '\n';
            continue;
        }
        const auto song = parse_song(*bytes);
        const std::string summary = song ? std::to_string(song->messages.size()) + " events, " +
                                               std::to_string(song->total_ms) + " ms"
                                         : "parse FAILED: " + song.error().display();
        const std::string path = out + "-" + std::to_string(id) + ".mid";
        if (const auto written = write_file(path, *bytes); !written) fatal_step("write midi", path + ": " + written.error().display());
        // The slot is the song's chunk number within its pack.
        std::cout << "midi " << id << ": format " << header->format << ", tracks " << header->tracks << ", division "
                  << header->division << ", " << bytes->size() << " bytes, slot " << resource_chunk(id) << ", "
                  << summary << ", wrote " << path << '\n';
    }
    return kExitOk;
}

}  // namespace stormrend_oathfall_pc
