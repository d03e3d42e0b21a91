#include "assets/files.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define STORMREND_POSIX_FILES 1
#endif

#include "assets/large_buffers.hpp"

namespace stormrend_oathfall_pc {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string system_error_text(int err) { return std::strerror(err); }

// The C library's narrow fopen reads names in the ANSI code page on Windows, so a file whose name
// goes beyond it could be listed but never opened; the wide call takes the path as it is.
std::FILE* open_file(const std::filesystem::path& path, bool write) {
#ifdef _WIN32
    return _wfopen(path.c_str(), write ? L"wb" : L"rb");
#else
    return std::fopen(path.c_str(), write ? "wb" : "rb");
#endif
}

}  // namespace

Result<Bytes> read_file(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return fail(system_error_text(EISDIR));
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(open_file(path, false));
    if (!file) return fail(system_error_text(errno ? errno : EIO));
    // The buffer is sized once from the file's size; a file that grows meanwhile is still read
    // to its end.
    Bytes out;
    const auto expected = std::filesystem::file_size(path, ec);
    std::size_t have = 0;
    if (!ec) reserve_large(out, static_cast<std::size_t>(expected) + 1);
    out.resize(ec ? 65536 : static_cast<std::size_t>(expected) + 1);
    for (;;) {
        const std::size_t n = std::fread(out.data() + have, 1, out.size() - have, file.get());
        have += n;
        if (have < out.size()) {
            if (std::ferror(file.get())) return fail(system_error_text(errno ? errno : EIO));
            break;
        }
        out.resize(out.size() * 2);
    }
    out.resize(have);
    return out;
}

Result<Bytes> read_regular_file(const std::filesystem::path& path, std::size_t limit) {
    const auto too_large = [&] { return fail("larger than " + std::to_string(limit) + " bytes"); };
    std::uint64_t size = 0;
#ifdef STORMREND_POSIX_FILES
    // Opened without waiting, and its type taken from the open file, so that a path swapped for a
    // pipe between a look and the open is caught as well.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(system_error_text(errno));
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return fail("not a regular file");
    size = static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0));
    const auto read_some = [&](std::uint8_t* to, std::size_t n) -> long long { return ::read(fd, to, n); };
#else
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return fail("not a regular file");
    size = std::filesystem::file_size(path, ec);
    if (ec) return fail(ec.message());
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(open_file(path, false));
    if (!file) return fail(system_error_text(errno ? errno : EIO));
    const auto read_some = [&](std::uint8_t* to, std::size_t n) -> long long {
        const std::size_t got = std::fread(to, 1, n, file.get());
        return got == 0 && std::ferror(file.get()) ? -1 : static_cast<long long>(got);
    };
#endif
    if (size > limit) return too_large();
    // Up to one byte more than the limit is read: a file that grew past it meanwhile is caught.
    Bytes out(static_cast<std::size_t>(size) + 1);
    std::size_t have = 0;
    for (;;) {
        if (have == out.size()) {
            if (out.size() > limit) return too_large();
            out.resize(std::min(out.size() * 2, limit + 1));
        }
        errno = 0;
        const long long n = read_some(out.data() + have, out.size() - have);
        if (n == 0) break;
        if (n < 0) return fail(system_error_text(errno ? errno : EIO));
        have += static_cast<std::size_t>(n);
    }
    out.resize(have);
    return out;
}

Result<void> write_file(const std::filesystem::path& path, ByteView bytes) {
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(open_file(path, true));
    if (!file) return fail(system_error_text(errno ? errno : EIO));
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        return fail(system_error_text(errno ? errno : EIO));
    }
    if (std::fclose(file.release()) != 0) return fail(system_error_text(errno ? errno : EIO));
    return {};
}

}  // namespace stormrend_oathfall_pc
