// Record stores on the file system: a store named N under the save directory D is the
// directory D/N holding records "1", "2", ... whose concatenation is the store's contents.
#pragma once

#include <filesystem>
#include <optional>

#include "assets/rp.hpp"

namespace stormrend_oathfall_pc {

// The largest record the phone platform allowed; longer contents span several records.
inline constexpr std::size_t kRecordStoreMaxRecord = 0x90000;
// The most a store holds: sixteen of the largest records (the game's stores hold a few bytes).
inline constexpr std::size_t kRecordStoreMaxRecords = 16;
inline constexpr std::size_t kRecordStoreCapacity = kRecordStoreMaxRecords * kRecordStoreMaxRecord;

struct RecordStore {
    // The store's contents: records 1, 2, ... up to the first that cannot be read. Absent when
    // the store does not exist or record 1 cannot be read. A record is a regular file of at most
    // kRecordStoreMaxRecord bytes: a pipe, a device or a larger file is not read (it could block
    // or never end), and no more than kRecordStoreMaxRecords records are read. A write that was
    // cut short (a crash, a power loss) leaves either the old or the new store to read, never a
    // mixture or nothing.
    [[nodiscard]] static std::optional<Bytes> read_all(const std::filesystem::path& dir, const std::string& name);

    // Replaces the whole store with `bytes`, or removes it when there are none. The new store is
    // written and flushed beside the old one and swapped in by renaming, so the old contents
    // stay readable until the new ones are complete. Returns false on any failure, and for
    // contents larger than kRecordStoreCapacity (the old store is kept).
    [[nodiscard]] static bool write_all(const std::filesystem::path& dir, const std::string& name,
                          const std::optional<Bytes>& bytes);
};

// Replaces one file the same crash-safe way: the new contents are written and flushed beside it
// ("<name>.new") and renamed over it, so that a reader finds the old file or the new one, never
// a part of either. Returns false on any failure; the old file is then untouched.
bool replace_file_durably(const std::filesystem::path& file, ByteView bytes);

}  // namespace stormrend_oathfall_pc
