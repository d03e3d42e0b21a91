/*
 * Turns the raw argument list into checked values and gives start-up code its way to stop with a
 * message. take_session_options has to run before positions are read, because it removes options
 * and so shifts what follows them. The positional accessors then go through at(), which lets a
 * missing or malformed argument become the caller's fallback. Number parsing reports failure as
 * nothing, whereas pack loading and opening a directory end the process through fatal_step.
 */
#include "app/cli.hpp"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <system_error>

#include "assets/files.hpp"

namespace stormrend_oathfall_pc {

// The view points into args, so it must not be kept across a change to args such as the
// replacement in take_session_options.
std::optional<std::string_view> CommandLine::at(std::size_t position) const {
    if (position >= args.size()) return std::nullopt;
    return std::string_view(args[position]);
}

std::string CommandLine::text_or(std::size_t position, std::string_view fallback) const {
    auto a = at(position);
    return std::string(a ? *a : fallback);
}

std::uint32_t CommandLine::unsigned_or(std::size_t position, std::uint32_t fallback) const {
    auto a = at(position);
    if (!a) return fallback;
    return parse_unsigned(*a).value_or(fallback);
}

std::int32_t CommandLine::signed_or(std::size_t position, std::int32_t fallback) const {
    auto a = at(position);
    if (!a) return fallback;
    return parse_signed(*a).value_or(fallback);
}

std::optional<std::string> take_session_options(CommandLine& cl) {
    // Without --play-window at position 2, --replay stays among the arguments, where it can itself
    // be the option.
    const bool window = cl.args.size() > 2 && cl.args[2] == "--play-window";
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < cl.args.size(); ++i) {
        const std::string& arg = cl.args[i];
        if (i >= 2 && arg == "--force") {
            cl.force = true;
        } else if (i >= 2 && (arg == "--record" || (window && arg == "--replay"))) {
            // The next argument is the file name whatever it looks like: "--record --force"
            // records into a file named --force. A repeated option keeps its last file. On this
            // error return args is still the full list.
            if (i + 1 >= cl.args.size()) return arg + " needs a file name after it";
            (arg == "--record" ? cl.record : cl.replay) = cl.args[++i];
        } else {
            kept.push_back(arg);
        }
    }
    cl.args = std::move(kept);
    return std::nullopt;
}

namespace {

// Digits only, at least one; the magnitude must not exceed `limit`.
std::optional<std::uint64_t> parse_digits(std::string_view text, std::uint64_t limit) {
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Testing after each digit keeps value within limit before the next multiplication, so a
        // long text cannot wrap the 64 bits. For 4294967296 with the unsigned limit, 429496729
        // passes and the last digit is rejected.
        if (value > limit) return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::uint32_t> parse_unsigned(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto v = parse_digits(text, std::numeric_limits<std::uint32_t>::max());
    if (!v) return std::nullopt;
    return static_cast<std::uint32_t>(*v);
}

std::optional<std::int32_t> parse_signed(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // The negative side reaches one further: "-2147483648" parses, "2147483648" does not. That
    // magnitude does not fit in 32 signed bits, hence the negation in 64 bits below.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    auto v = parse_digits(text, limit);
    if (!v) return std::nullopt;
    const auto magnitude = static_cast<std::int64_t>(*v);
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

void fatal(std::string_view message) {
    // Buffered normal output goes out first, so the message follows it when both streams share a
    // terminal.
    std::cout.flush();
    std::cerr << message << '\n';
    std::cerr.flush();
    std::exit(kExitFatal);
}

void fatal_step(std::string_view step, std::string_view error) {
    fatal(std::string(step) + ": " + std::string(error));
}

RpPack load_pack(const std::filesystem::path& dir, std::string_view name) {
    auto bytes = read_file(dir / std::filesystem::path(std::string(name)));
    if (!bytes) fatal_step(name, bytes.error().display());
    auto pack = parse_pack(std::move(*bytes));
    if (!pack) fatal_step(name, pack.error().display());
    return std::move(*pack);
}

std::vector<std::filesystem::path> list_pack_files(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    if (ec) fatal_step("read directory", ec.message());
    std::vector<std::filesystem::path> paths;
    for (auto end = std::filesystem::directory_iterator(); it != end; it.increment(ec)) {
        if (ec) break;  // an entry that cannot be read ends nothing but itself; the iterator stops here
        const std::string name = it->path().filename().string();
        if (name.starts_with("RP")) paths.push_back(it->path());
    }
    // Directory iteration has no defined order; sorting makes listings repeatable.
    std::sort(paths.begin(), paths.end(),
              [](const auto& a, const auto& b) { return a.string() < b.string(); });
    return paths;
}

std::vector<std::string> split_keys(std::string_view keys) {
    std::vector<std::string> items;
    if (keys.empty()) return items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = keys.find(',', start);
        // For "up, down" the first comma is at 2, giving "up"; the rest from 3 is " down", trimmed
        // to "down". Empty items are kept: "a,,b" gives three, the middle one empty.
        std::string_view item = keys.substr(start, comma == std::string_view::npos ? keys.npos : comma - start);
        const auto first = item.find_first_not_of(" \t\r\n\v\f");
        const auto last = item.find_last_not_of(" \t\r\n\v\f");
        items.emplace_back(first == item.npos ? std::string_view{} : item.substr(first, last - first + 1));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return items;
}

}  // namespace stormrend_oathfall_pc
