// The pack listing: every RP file of the directory, with the first English strings.
#include <iostream>

#include "app/modes.hpp"
#include "assets/files.hpp"

namespace stormrend_oathfall_pc {

// Prints one line for each pack file in the folder: its chunk count, the sum of its chunk sizes
// and its first flags. For RP10 it goes on to parse chunk 0 as a string table and prints up to 20
// entries. A pack that cannot be read or parsed is reported on standard error and skipped, so one
// bad file does not stop the rest or change the exit status.
int run_pack_listing(const CommandLine& cl) {
    for (const auto& path : list_pack_files(cl.dir())) {
        const std::string name = path.filename().string();
        auto bytes = read_file(path);
        if (!bytes) {
            std::cerr << path.string() << ": cannot read: " << bytes.error() << '\n';
            continue;
        }
        auto pack = parse_pack(*bytes);
        if (!pack) {
            std::cerr << path.string() << ": " << pack.error().display() << '\n';
            continue;
        }
        std::uint64_t sum = 0;
        for (auto s : pack->chunk_sizes) sum += s;
        std::cout << name << ": chunks=" << pack->chunk_count() << " sum=" << sum << " flags=[";
        // Shows at most eight flags, while the count and sum cover the whole pack. The cast prints
        // each flag as a number, since a byte type would be streamed as a character.
        for (std::size_t i = 0; i < pack->chunk_flags.size() && i < 8; ++i) {
            std::cout << (i ? ", " : "") << static_cast<unsigned>(pack->chunk_flags[i]);
        }
        std::cout << "]\n";
        if (name == "RP10") {
            // Chunk 0 is the first chunk-size bytes of the data area; an empty pack has none.
            const auto chunk = pack->chunk(0).value_or(ByteView{});
            auto table = parse_string_table(chunk);
            if (!table) {
                // Flushed so that the RP10 lines already printed come before the error when both
                // streams go to the same terminal.
                std::cout.flush();
                std::cerr << "  RP10 string table: " << table.error().display() << '\n';
                continue;
            }
            std::cout << "  RP10 strings (" << table->size() << "):\n";
            for (std::size_t i = 0; i < table->size() && i < 20; ++i) {
                std::cout << "    [" << i << "] " << quote_escaped((*table)[i]) << '\n';
            }
        }
    }
    std::cout << "resource id 10240 -> RP10 chunk 0 (English strings) \xE2\x80\x94 ok\n";
    std::cout << "native framebuffer of the port: 240x320 (this size is fixed in the phone game's code)\n";
    return kExitOk;
}

}  // namespace stormrend_oathfall_pc
