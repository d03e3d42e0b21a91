#include "app/settings_file.hpp"

#include <cstdlib>
#include <expected>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "assets/files.hpp"

#if STORMREND_HAVE_INIH
#include <ini.h>
#endif

namespace stormrend_oathfall_pc {

namespace {

std::optional<std::filesystem::path> env_path(const char* name) {
#ifdef _WIN32
    // As UTF-16: a user name outside the system's code page would come back with '?' in it.
    const std::wstring wide_name(name, name + std::char_traits<char>::length(name));
    const wchar_t* value = _wgetenv(wide_name.c_str());
#else
    const char* value = std::getenv(name);
#endif
    if (!value || !*value) return std::nullopt;
    return std::filesystem::path(value);
}

bool is_folder(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

#ifndef _WIN32
std::optional<std::filesystem::path> data_home() {
    if (auto xdg = env_path("XDG_DATA_HOME"); xdg && xdg->is_absolute()) return xdg;
    if (auto home = env_path("HOME")) return *home / ".local" / "share";
    return std::nullopt;
}

std::optional<std::filesystem::path> config_home() {
    if (auto xdg = env_path("XDG_CONFIG_HOME"); xdg && xdg->is_absolute()) return xdg;
    if (auto home = env_path("HOME")) return *home / ".config";
    return std::nullopt;
}

// XDG_PICTURES_DIR="$HOME/Pictures" in user-dirs.dirs: a quoted path, absolute or below $HOME.
std::optional<std::filesystem::path> pictures_from_user_dirs() {
    const auto home_config = config_home();
    if (!home_config) return std::nullopt;
    std::ifstream in(*home_config / "user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
        if (!line.starts_with(kKey)) continue;
        const auto close = line.find('"', kKey.size());
        if (close == std::string::npos) return std::nullopt;
        std::string value = line.substr(kKey.size(), close - kKey.size());
        if (value.starts_with("$HOME")) {
            const auto home = env_path("HOME");
            if (!home) return std::nullopt;
            value = home->string() + value.substr(5);
        }
        if (value.empty() || value.front() != '/') return std::nullopt;
        return std::filesystem::path(value);
    }
    return std::nullopt;
}
#endif

std::string_view trim_left(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n' ||
                          s.front() == '\v' || s.front() == '\f')) {
        s.remove_prefix(1);
    }
    return s;
}
std::string_view trim_right(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n' ||
                          s.back() == '\v' || s.back() == '\f')) {
        s.remove_suffix(1);
    }
    return s;
}
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Where the first of `stops` is, or an inline comment (a ';' after white space); the size when
// neither comes.
std::size_t stop_or_comment(std::string_view s, std::string_view stops) {
    bool after_space = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (stops.find(s[i]) != std::string_view::npos) return i;
        if (after_space && s[i] == ';') return i;
        after_space = is_space(s[i]);
    }
    return s.size();
}

// The library reads at most this many characters of a line at a time (the rest is read as a line
// of its own); the built-in reader does the same so that both agree on every file.
constexpr std::size_t kMaxLinePiece = 199;

// A settings file is a few kilobytes; one past this is not read.
constexpr std::size_t kMaxSettingsBytes = 16u << 20;
// Problems of a file reported one a line; the rest are counted.
constexpr std::size_t kShownProblems = 10;

// The file's text; the reason on failure. Only a regular file is read (a pipe would block the
// start, a device might never end), and at most kMaxSettingsBytes of it.
Result<std::string> read_text(const std::filesystem::path& file) {
    auto bytes = read_regular_file(file, kMaxSettingsBytes);
    if (!bytes) return pass_up(bytes);
    return std::string(bytes->begin(), bytes->end());
}

// Where a write of `file` lands: the file itself, or, when it is a symbolic link, the file at
// the end of its links (which need not exist yet), so that the link stays a link.
std::filesystem::path write_target(std::filesystem::path file) {
    std::error_code ec;
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(file, ec); ++hops) {
        const auto link = std::filesystem::read_symlink(file, ec);
        if (ec) break;
        file = link.is_absolute() ? link : (file.parent_path() / link).lexically_normal();
    }
    return file;
}

// Writes the text beside the file and renames it over the file, so that a failed write leaves
// the old file as it was; the file keeps its permissions.
bool write_text(const std::filesystem::path& file, std::string_view text) {
    const std::filesystem::path target = write_target(file);
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    auto temporary = target;
    temporary += ".new";
    bool opened = false, written = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        opened = out.is_open();
        out << text;
        written = opened && out.flush();
    }
    if (written) {
        const auto kept = std::filesystem::status(target, ec);
        if (!ec && std::filesystem::is_regular_file(kept)) {
            std::filesystem::permissions(temporary, kept.permissions(), ec);
        }
        std::filesystem::rename(temporary, target, ec);
        written = !ec;
    }
    if (!written && opened) std::filesystem::remove(temporary, ec);
    return written;
}

// Reports the first kShownProblems problems of a file one a line, and how many more there were.
class ProblemReport {
public:
    ProblemReport(const std::filesystem::path& file, std::ostream& err) : file_(file.string()), err_(err) {}
    ~ProblemReport() {
        if (count_ > kShownProblems) {
            err_ << file_ << ": " << count_ - kShownProblems << " more problems not shown (" << count_ << " in all)\n";
        }
    }
    ProblemReport(const ProblemReport&) = delete;
    ProblemReport& operator=(const ProblemReport&) = delete;

    void add(std::string_view problem) {
        if (++count_ <= kShownProblems) err_ << file_ << ": " << problem << "\n";
    }

private:
    std::string file_;
    std::ostream& err_;
    std::size_t count_ = 0;
};

}  // namespace

std::optional<std::filesystem::path> config_folder() {
#ifdef _WIN32
    if (auto appdata = env_path("APPDATA")) return *appdata / kAppFolderName;
    return std::nullopt;
#else
    if (auto home = config_home()) return *home / kAppFolderName;
    return std::nullopt;
#endif
}

std::optional<std::filesystem::path> data_folder() {
#ifdef _WIN32
    if (auto appdata = env_path("APPDATA")) return *appdata / kAppFolderName;
    return std::nullopt;
#else
    if (auto home = data_home()) return *home / kAppFolderName;
    return std::nullopt;
#endif
}

std::optional<std::filesystem::path> pictures_folder() {
#ifdef _WIN32
    if (auto profile = env_path("USERPROFILE"); profile && is_folder(*profile / "Pictures")) return *profile / "Pictures";
    return std::nullopt;
#else
    if (auto xdg = env_path("XDG_PICTURES_DIR"); xdg && is_folder(*xdg)) return xdg;
    if (auto named = pictures_from_user_dirs(); named && is_folder(*named)) return named;
    return std::nullopt;
#endif
}

int parse_ini_text_builtin(std::string_view text, const IniEntry& entry) {
    std::string section, previous_name;
    int first_error = 0, number = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        // One piece: up to and with the line end, at most kMaxLinePiece characters.
        std::size_t end = text.find('\n', at);
        end = end == std::string_view::npos ? text.size() : end + 1;
        end = std::min(end, at + kMaxLinePiece);
        std::string_view line = text.substr(at, end - at);
        at = end;
        ++number;
        if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
        const std::string_view right = trim_right(line);
        const std::string_view start = trim_left(right);
        const bool indented = start.size() < right.size();
        if (start.empty() || start.front() == ';' || start.front() == '#') continue;
        if (!previous_name.empty() && indented) {
            // A continuation of the previous value.
            entry(section, previous_name, trim_right(start.substr(0, stop_or_comment(start, ""))));
        } else if (start.front() == '[') {
            const std::string_view inside = start.substr(1);
            const std::size_t close = stop_or_comment(inside, "]");
            if (close < inside.size() && inside[close] == ']') {
                section = std::string(inside.substr(0, close));
                previous_name.clear();
            } else if (first_error == 0) {
                first_error = number;
            }
        } else {
            const std::size_t split = stop_or_comment(start, "=:");
            if (split < start.size() && (start[split] == '=' || start[split] == ':')) {
                const std::string_view name = trim_right(start.substr(0, split));
                std::string_view value = start.substr(split + 1);
                value = trim_right(trim_left(value.substr(0, stop_or_comment(value, ""))));
                previous_name = std::string(name);
                entry(section, name, value);
            } else if (first_error == 0) {
                first_error = number;
            }
        }
    }
    return first_error;
}

int parse_ini_text(std::string_view text, const IniEntry& entry) {
#if STORMREND_HAVE_INIH
    const std::string terminated(text);
    return ini_parse_string(
        terminated.c_str(),
        [](void* user, const char* section, const char* name, const char* value) -> int {
            (*static_cast<const IniEntry*>(user))(section, name, value);
            return 1;  // the entry reports its own faults
        },
        const_cast<IniEntry*>(&entry));
#else
    return parse_ini_text_builtin(text, entry);
#endif
}

PlayerSettings load_settings(const std::filesystem::path& file, std::ostream& err) {
    PlayerSettings settings;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        if (!write_text(file, default_settings_text())) {
            err << "settings: cannot write " << file.string() << "; the default keys are used\n";
        }
        return settings;
    }
    const auto text = read_text(file);
    if (!text) {
        err << "settings: cannot read " << file.string() << " (" << text.error() << "); the default keys are used\n";
        return settings;
    }
    ProblemReport problems(file, err);
    const int broken = parse_ini_text(*text, [&](std::string_view section, std::string_view name, std::string_view value) {
        if (auto fault = settings.apply(section, name, value)) problems.add(*fault);
    });
    if (broken != 0) {
        problems.add("line " + std::to_string(broken) + " is not a comment, a [section] or a name = value line");
    }
    for (const auto& line : settings.conflicts()) problems.add(line);
    return settings;
}

namespace {

void remember(const std::filesystem::path& file, std::string_view section, std::string_view name,
              std::string_view value, std::ostream& err) {
    std::error_code ec;
    std::string text = default_settings_text();
    if (std::filesystem::exists(file, ec)) {
        // A file that is there but cannot be read is the player's: it is not replaced.
        auto current = read_text(file);
        if (!current) {
            err << "settings: cannot read " << file.string() << " (" << current.error() << "); the " << name
                << " is not remembered\n";
            return;
        }
        text = std::move(*current);
    }
    if (!write_text(file, with_setting(text, section, name, value))) {
        err << "settings: cannot write " << file.string() << "\n";
    }
}

}  // namespace

void remember_filter(const std::filesystem::path& file, OutputFilter filter, std::ostream& err) {
    remember(file, "display", "filter", filter_name(filter), err);
}

void remember_language(const std::filesystem::path& file, std::uint32_t language, std::ostream& err) {
    if (language < kLanguageCodes.size()) remember(file, "game", "language", kLanguageCodes[language], err);
}

}  // namespace stormrend_oathfall_pc
