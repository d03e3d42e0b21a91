// What a desktop program needs from its system beyond the window: where its executable lies, a
// message box for a player who sees no terminal, a child program run with an argument vector,
// and (on Windows) the console of the program that started it.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace stormrend_oathfall_pc {

// A path as UTF-8 text, on every system (messages, boxes, a child's arguments).
inline std::string utf8_path(const std::filesystem::path& path) {
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The running executable's own path (symbolic links resolved on Linux); nothing when the system
// does not say.
std::optional<std::filesystem::path> executable_path();

// Windows: a program of the GUI subsystem gets no standard streams when started from a console;
// this attaches to that console and points standard output and error that have no handle of
// their own at it (streams redirected to a file or a pipe stay as they are). Elsewhere nothing.
void attach_parent_console();

struct MessageBoxText {
    std::string title;  // UTF-8, as is all text here
    std::string text;
    // Two buttons: the first accepts (Enter), the second declines (Escape). Windows shows its own
    // Yes and No instead, so `text` asks a question that they answer. Without labels: one button
    // that closes the box.
    std::optional<std::pair<std::string, std::string>> choice;
    bool error = true;  // an error's icon, else an information's
};
enum class MessageBoxAnswer { Accepted, Declined, NotShown };
// Shows a modal box and waits for the player. NotShown when there is no screen to show it on
// (no display), so a run without one never waits here.
MessageBoxAnswer show_message_box(const MessageBoxText& box);

// Runs `program` with `args` (UTF-8) and waits for it: no shell and no command interpreter, each argument
// reaches the program as given whatever characters a path holds. Its exit status, or why it could
// not be started. On Windows the child gets no console window of its own.
[[nodiscard]] std::expected<int, std::string> run_child_program(const std::filesystem::path& program,
                                                  const std::vector<std::string>& args);

// The command line Windows hands a program for `args` (program first): each argument quoted
// where it needs to be so that the C runtime splits the line back into exactly these arguments.
std::wstring windows_command_line(const std::vector<std::wstring>& args);

}  // namespace stormrend_oathfall_pc
