#include "shell/record_store.hpp"

#include <algorithm>
#include <string>
#include <system_error>

#include "assets/files.hpp"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>
#define STORMREND_POSIX_FILES 1
#endif

namespace stormrend_oathfall_pc {

namespace fs = std::filesystem;

namespace {

// A store is replaced in three steps, each leaving something a reader can use:
//   D/.N.tmp  the new store being written (never read: it may be incomplete),
//   D/.N.new  the new store, complete and flushed (read when D/N is missing),
//   D/.N.old  a store on its way out (never read: it may be half removed).
// D/N itself only ever appears by a rename of a complete store, so when it exists it wins.
struct StorePaths {
    fs::path live, staging, ready, retired;
};

StorePaths paths_of(const fs::path& dir, const std::string& name) {
    return {dir / name, dir / ("." + name + ".tmp"), dir / ("." + name + ".new"), dir / ("." + name + ".old")};
}

bool is_dir(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool path_exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool remove_tree(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    return !ec;
}

// Makes a directory's entries (names created, renamed or removed) durable.
void sync_dir(const fs::path& dir) {
#ifdef STORMREND_POSIX_FILES
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    (void)dir;
#endif
}

bool write_record(const fs::path& path, ByteView bytes) {
#ifdef STORMREND_POSIX_FILES
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
#else
    return write_file(path, bytes).has_value();
#endif
}

bool rename_path(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

// Swaps two existing directories in one step where the system can; false when it cannot.
bool exchange_paths(const fs::path& a, const fs::path& b) {
#if defined(__linux__) && defined(RENAME_EXCHANGE)
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
#else
    (void)a;
    (void)b;
    return false;
#endif
}

// Finishes a swap that was cut short after the new store was complete: brings D/.N.new in
// as D/N. Returns the directory that holds the store's current contents, if any.
std::optional<fs::path> settle(const fs::path& dir, const StorePaths& p) {
    if (is_dir(p.live)) return p.live;
    if (!is_dir(p.ready)) return std::nullopt;
    if (rename_path(p.ready, p.live)) {
        sync_dir(dir);
        return p.live;
    }
    return p.ready;
}

}  // namespace

bool replace_file_durably(const fs::path& file, ByteView bytes) {
    fs::path staging = file;
    staging += ".new";
    if (!write_record(staging, bytes)) {
        std::error_code ec;
        fs::remove(staging, ec);
        return false;
    }
    if (!rename_path(staging, file)) return false;
    sync_dir(file.has_parent_path() ? file.parent_path() : fs::path("."));
    return true;
}

std::optional<Bytes> RecordStore::read_all(const fs::path& dir, const std::string& name) {
    const auto store = settle(dir, paths_of(dir, name));
    if (!store) return std::nullopt;
    Bytes contents;
    for (std::size_t record = 1; record <= kRecordStoreMaxRecords; ++record) {
        // A pipe, a device or a file larger than a record is not one.
        auto bytes = read_regular_file(*store / std::to_string(record), kRecordStoreMaxRecord);
        if (!bytes) {
            if (record == 1) return std::nullopt;
            break;
        }
        contents.insert(contents.end(), bytes->begin(), bytes->end());
    }
    return contents;
}

bool RecordStore::write_all(const fs::path& dir, const std::string& name, const std::optional<Bytes>& bytes) {
    if (bytes && bytes->size() > kRecordStoreCapacity) return false;
    const StorePaths p = paths_of(dir, name);

    // Whatever an earlier, interrupted write left behind is settled first, so that clearing
    // its leftovers can never remove the only complete copy.
    const auto current = settle(dir, p);
    if (current && *current != p.live) return false;
    if (path_exists(p.staging) || path_exists(p.ready) || path_exists(p.retired)) {
        if (!remove_tree(p.staging) || !remove_tree(p.ready) || !remove_tree(p.retired)) return false;
        sync_dir(dir);
    }

    if (!bytes) {
        // Clearing: one rename takes the store away whole; removing its records one by one
        // could leave a record 1 without the records after it.
        if (path_exists(p.live)) {
            if (!rename_path(p.live, p.retired)) return false;
            sync_dir(dir);
            remove_tree(p.retired);
        }
        return true;
    }

    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::create_directory(p.staging, ec) || ec) return false;
    const ByteView all(*bytes);
    std::size_t offset = 0;
    for (unsigned record = 1; offset < all.size(); ++record) {
        const std::size_t len = std::min(kRecordStoreMaxRecord, all.size() - offset);
        if (!write_record(p.staging / std::to_string(record), all.subspan(offset, len))) return false;
        offset += len;
    }
    sync_dir(p.staging);
    if (!rename_path(p.staging, p.ready)) return false;
    sync_dir(dir);

    if (!path_exists(p.live)) {
        if (!rename_path(p.ready, p.live)) return false;
        sync_dir(dir);
        return true;
    }
    if (exchange_paths(p.ready, p.live)) {
        // D/.N.new now holds the old store; D/N wins over it until it is gone.
        sync_dir(dir);
        remove_tree(p.ready);
        return true;
    }
    // No exchange here: between these two renames readers take D/.N.new.
    if (!rename_path(p.live, p.retired)) return false;
    if (!rename_path(p.ready, p.live)) return false;
    sync_dir(dir);
    remove_tree(p.retired);
    return true;
}

}  // namespace stormrend_oathfall_pc
