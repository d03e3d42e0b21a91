/*
 * Gives the suites throwaway directories, whole-file reads and writes, a guard against hanging
 * work, and a way to run a program and collect its exit status and output. A run goes through
 * run_program: the child gets two nameless temporary files as its output streams, the parent waits
 * for it to end, and only then are the files read back. Setup failures in the file helpers are
 * thrown as exceptions, while a program that cannot be started is reported through the result's
 * status.
 */
#include "test_support.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string_view>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace stormrend_oathfall_pc::testing_support {

TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("stormrend-test-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(counter++) + "-" + std::to_string(rd() % 100000));
        // A false result means that the name already exists, so the next attempt picks another.
        // Other failures throw at once from this call.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary directory");
}

TempDir::~TempDir() {
    std::error_code ec;
    // Restore permissions that tests may have removed, so everything can be deleted.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // A directory is entered only when the iterator advances, so its permissions have to be
        // restored here, before that step.
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(path_, ec);
}

void write_bytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state as well, so this one check covers both
    // opening and writing.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

Bytes read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void make_fifo(const std::filesystem::path& path) {
    if (::mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("cannot make a pipe at " + path.string());
}

bool returns_within(const std::function<void()>& work, int seconds, const std::vector<std::filesystem::path>& pipes) {
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready) {
        // get() rethrows whatever the work threw, so an exception reaches the test and does not
        // count as a plain return.
        done.get();
        return true;
    }
    // Returning early would not help: the future of std::async blocks in its destructor until the
    // work ends. The loop repeats because the work may open its pipes later or one after another.
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        for (const auto& pipe : pipes) {
            // With O_NONBLOCK the open fails at once when no reader has the pipe open, where a
            // blocking open would hang this thread too.
            const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
        }
    }
    done.get();
    return false;
}

namespace {

// The child wrote through a duplicate of this descriptor, which shares its file offset, so reading
// has to start with a seek back to 0. The end of the file and a read error both end the loop.
std::string slurp(int fd) {
    std::string out;
    char buf[65536];
    ::lseek(fd, 0, SEEK_SET);
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

// The file has no name once unlinked and vanishes with its last descriptor. Unlike a pipe, it
// takes any amount of output without a reader, so the parent can wait for the child first.
int temp_fd() {
    char name[] = "/tmp/stormrend-out-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    ::unlink(name);
    return fd;
}

}  // namespace

RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& cwd, const std::vector<std::string>& env) {
    const int out_fd = temp_fd();
    const int err_fd = temp_fd();
    const int in_fd = ::open("/dev/null", O_RDONLY);

    std::vector<std::string> argv_store{program};
    argv_store.insert(argv_store.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers refer into argv_store, which must not grow from here on: a reallocation could
    // move the strings.
    for (auto& a : argv_store) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> env_store;
    // An assignment given here replaces the inherited one: getenv finds the first of two.
    const auto name_of = [](std::string_view e) { return e.substr(0, e.find('=') + 1); };
    for (char** e = environ; *e; ++e) {
        // The compared name includes its '=', so "AB=1" does not override "ABC=2".
        const bool overridden = std::ranges::any_of(env, [&](const std::string& x) { return name_of(x) == name_of(*e); });
        if (!overridden) env_store.emplace_back(*e);
    }
    for (const auto& e : env) env_store.push_back(e);
    std::vector<char*> envp;
    for (auto& e : env_store) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in_fd, 0);
    posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());

    pid_t pid = 0;
    RunResult result;
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // If the spawn fails, status keeps its initial -1 and both outputs are empty.
    if (rc == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child killed by a signal gets 128 plus the signal's number, as in a shell: signal 9
        // gives 137.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    result.out = slurp(out_fd);
    result.err = slurp(err_fd);
    ::close(out_fd);
    ::close(err_fd);
    ::close(in_fd);
    return result;
}

RunResult run_game_exe(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                       const std::vector<std::string>& env) {
    return run_program(STORMREND_EXE, args, cwd, env);
}

std::vector<CodePath> code_paths_here() {
    std::vector<CodePath> paths;
    // Counting through the integers relies on the CodePath values being consecutive and ordered
    // from Plain upward.
    for (auto p = static_cast<int>(CodePath::Plain); p <= static_cast<int>(best_code_path()); ++p) {
        paths.push_back(static_cast<CodePath>(p));
    }
    return paths;
}

}  // namespace stormrend_oathfall_pc::testing_support
