// The desktop services on Linux (the message box is SDL's, beside the window).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/desktop.hpp"

// POSIX leaves this declaration to the program. Passing it to posix_spawn gives the child our
// environment.
extern char** environ;

namespace stormrend_oathfall_pc {

// The error_code overload reports a failed read without throwing.
std::optional<std::filesystem::path> executable_path() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || path.empty()) return std::nullopt;
    return path;
}

void attach_parent_console() {}

std::expected<int, std::string> run_child_program(const std::filesystem::path& program,
                                                  const std::vector<std::string>& args) {
    std::vector<std::string> strings{program.string()};
    strings.insert(strings.end(), args.begin(), args.end());
    // These pointers lead into `strings`, which must stay unchanged until the spawn. The closing
    // null marks the end of the arguments.
    std::vector<char*> argv;
    for (auto& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    // The child reads nothing from us; what it prints goes where ours goes.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // The path is used as given, with no PATH search. Errors come back as the return value, not
    // through errno.
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return std::unexpected(program.string() + ": " + std::strerror(rc));
    int status = 0;
    // A signal handled here can interrupt the wait, which then has to be repeated to collect the
    // child.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return std::unexpected(program.string() + ": " + std::strerror(errno));
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // Follows the shell's convention for a child ended by a signal: signal 9 gives 137.
    return 128 + WTERMSIG(status);
}

}  // namespace stormrend_oathfall_pc
