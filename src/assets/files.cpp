#include "assets/files.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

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

std::expected<Bytes, std::string> read_file(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return std::unexpected(system_error_text(EISDIR));
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(open_file(path, false));
    if (!file) return std::unexpected(system_error_text(errno ? errno : EIO));
    // The buffer is sized once from the file's size; a file that grows meanwhile is still read
    // to its end.
    Bytes out;
    const auto expected = std::filesystem::file_size(path, ec);
    std::size_t have = 0;
    out.resize(ec ? 65536 : static_cast<std::size_t>(expected) + 1);
    for (;;) {
        const std::size_t n = std::fread(out.data() + have, 1, out.size() - have, file.get());
        have += n;
        if (have < out.size()) {
            if (std::ferror(file.get())) return std::unexpected(system_error_text(errno ? errno : EIO));
            break;
        }
        out.resize(out.size() * 2);
    }
    out.resize(have);
    return out;
}

std::expected<void, std::string> write_file(const std::filesystem::path& path, ByteView bytes) {
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(open_file(path, true));
    if (!file) return std::unexpected(system_error_text(errno ? errno : EIO));
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        return std::unexpected(system_error_text(errno ? errno : EIO));
    }
    if (std::fclose(file.release()) != 0) return std::unexpected(system_error_text(errno ? errno : EIO));
    return {};
}

}  // namespace stormrend_oathfall_pc
