// The parts of the desktop services that are the same on every system.
#include "platform/desktop.hpp"

namespace stormrend_oathfall_pc {

// The C runtime's rules: white space separates arguments unless quoted; inside an argument a
// run of backslashes is literal unless a quote follows it, where each pair stands for one
// backslash and an odd one out makes the quote literal.
std::wstring windows_command_line(const std::vector<std::wstring>& args) {
    std::wstring line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::wstring& arg = args[i];
        if (i > 0) line += L' ';
        // The program's name is read up to the closing quote with no escapes at all; Windows
        // paths hold no quotes, so quoting it whole is always right.
        if (i == 0) {
            line += L'"' + arg + L'"';
            continue;
        }
        if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
            line += arg;
            continue;
        }
        line += L'"';
        std::size_t backslashes = 0;
        for (const wchar_t c : arg) {
            if (c == L'\\') {
                ++backslashes;
                continue;
            }
            // Backslashes before a quote are doubled, and the quote escaped; elsewhere they stay.
            line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
            backslashes = 0;
            line += c;
        }
        // Before the closing quote they are doubled too, or the last one would escape it.
        line.append(backslashes * 2, L'\\');
        line += L'"';
    }
    return line;
}

}  // namespace stormrend_oathfall_pc
