// Shared start-up routines of the executable: arguments, numeric parsing, fatal stops,
// loading one named pack.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/rp.hpp"

namespace stormrend_oathfall_pc {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitBootFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitFatal = 101;

struct CommandLine {
    std::vector<std::string> args;  // position 0 is the program
    bool hd = false;                // "--hd" anywhere
    bool force = false;             // "--force" anywhere: a recording is replayed on other packs
    // "--record FILE" anywhere (with "--play-window"); "--replay FILE" after "--play-window".
    std::optional<std::string> record, replay;

    std::filesystem::path dir() const { return args.at(1); }
    std::optional<std::string_view> at(std::size_t position) const;
    std::string text_or(std::size_t position, std::string_view fallback) const;
    std::uint32_t unsigned_or(std::size_t position, std::uint32_t fallback) const;
    std::int32_t signed_or(std::size_t position, std::int32_t fallback) const;
};

// Takes "--record FILE", "--force" and, after "--play-window", "--replay FILE" out of the
// arguments into their fields. The error names an option that lacks its file.
std::optional<std::string> take_session_options(CommandLine& cl);

// Optional "+", then one or more decimal digits; anything else (or an overflow) is nothing.
std::optional<std::uint32_t> parse_unsigned(std::string_view text);
// As parse_unsigned, also accepting a leading "-".
std::optional<std::int32_t> parse_signed(std::string_view text);

// Prints the message to standard error and ends the process with status 101.
[[noreturn]] void fatal(std::string_view message);
// "<step>: <error>"
[[noreturn]] void fatal_step(std::string_view step, std::string_view error);

// Reads and parses dir/name; fatal "<name>: <error text>" on failure.
RpPack load_pack(const std::filesystem::path& dir, std::string_view name);

// The RP files of a directory, sorted byte-wise by path; fatal "read directory" on failure.
std::vector<std::filesystem::path> list_pack_files(const std::filesystem::path& dir);

// Splits a comma list of key names, trimming white space around each.
std::vector<std::string> split_keys(std::string_view keys);

}  // namespace stormrend_oathfall_pc
