// Record stores on disk: layout, reading rules, clearing, and crash safety of a replacement.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "shell/record_store.hpp"
#include "test_support.hpp"

using namespace stormrend_oathfall_pc;
using namespace stormrend_oathfall_pc::testing_support;
namespace fs = std::filesystem;

namespace {

Bytes pattern(std::size_t size, std::uint8_t seed) {
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>(seed + i * 7 + (i >> 9));
    return b;
}

std::vector<std::string> entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(RecordStore, WritesNumberedRecordsAndReadsThemBack) {
    TempDir tmp;
    const fs::path dir = tmp / "saves" / "deeper";  // missing parents are created
    const Bytes big = pattern(kRecordStoreMaxRecord + 1000, 3);
    ASSERT_TRUE(RecordStore::write_all(dir, "2", big));
    EXPECT_EQ(entries(dir), (std::vector<std::string>{"2"}));
    EXPECT_EQ(entries(dir / "2"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(fs::file_size(dir / "2" / "1"), kRecordStoreMaxRecord);
    EXPECT_EQ(fs::file_size(dir / "2" / "2"), 1000u);
    EXPECT_EQ(RecordStore::read_all(dir, "2"), big);

    // Replacing with shorter contents leaves no stale record behind.
    const Bytes small = pattern(76, 9);
    ASSERT_TRUE(RecordStore::write_all(dir, "2", small));
    EXPECT_EQ(entries(dir / "2"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(RecordStore::read_all(dir, "2"), small);
    EXPECT_EQ(entries(dir), (std::vector<std::string>{"2"}));

    // Zero bytes: an empty store directory, which reads as absent (there is no record 1).
    ASSERT_TRUE(RecordStore::write_all(dir, "-9", Bytes{}));
    EXPECT_TRUE(fs::is_directory(dir / "-9"));
    EXPECT_TRUE(entries(dir / "-9").empty());
    EXPECT_EQ(RecordStore::read_all(dir, "-9"), std::nullopt);
}

TEST(RecordStore, ReadingRules) {
    TempDir tmp;
    fs::create_directories(tmp / "a");
    write_bytes(tmp / "a" / "1", {1, 2});
    write_bytes(tmp / "a" / "2", {3});
    write_bytes(tmp / "a" / "4", {9});  // after a gap: never reached
    EXPECT_EQ(RecordStore::read_all(tmp.path(), "a"), (Bytes{1, 2, 3}));

    fs::create_directories(tmp / "b");
    write_bytes(tmp / "b" / "2", {5});  // no record 1
    EXPECT_EQ(RecordStore::read_all(tmp.path(), "b"), std::nullopt);

    write_bytes(tmp / "c", {1});  // a file, not a store
    EXPECT_EQ(RecordStore::read_all(tmp.path(), "c"), std::nullopt);
    EXPECT_EQ(RecordStore::read_all(tmp.path(), "missing"), std::nullopt);
    EXPECT_EQ(RecordStore::read_all(tmp / "no-such-dir", "a"), std::nullopt);
}

// What a store directory may hold that is not a record: it is never waited on nor read whole.
TEST(RecordStore, OnlyRegularFilesOfARecordsSizeAreRead) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& store)> make;
        std::optional<Bytes> want;
    };
    const Bytes first{1, 2, 3};
    const Case cases[] = {
        {"a pipe as record 1", [](const fs::path& store) { make_fifo(store / "1"); }, std::nullopt},
        {"a pipe as record 2",
         [&](const fs::path& store) {
             write_bytes(store / "1", first);
             make_fifo(store / "2");
         },
         first},
        {"a link to a pipe", [](const fs::path& store) {
             make_fifo(store / "pipe");
             fs::create_symlink(store / "pipe", store / "1");
         }, std::nullopt},
        {"a link to a device that never ends", [](const fs::path& store) { fs::create_symlink("/dev/zero", store / "1"); },
         std::nullopt},
        {"a folder as record 1", [](const fs::path& store) { fs::create_directory(store / "1"); }, std::nullopt},
        {"a record one byte too large", [](const fs::path& store) { write_bytes(store / "1", Bytes(kRecordStoreMaxRecord + 1, 7)); },
         std::nullopt},
        {"a record of a gigabyte (sparse) after a small one",
         [&](const fs::path& store) {
             write_bytes(store / "1", first);
             write_bytes(store / "2", {});
             fs::resize_file(store / "2", std::uintmax_t{1} << 30);
         },
         first},
        {"a link to a regular record", [&](const fs::path& store) {
             write_bytes(store / "real", first);
             fs::create_symlink(store / "real", store / "1");
         }, first},
        {"more records than a store holds",
         [](const fs::path& store) {
             for (std::size_t i = 1; i <= kRecordStoreMaxRecords + 2; ++i) write_bytes(store / std::to_string(i), {static_cast<std::uint8_t>(i)});
         },
         [] {
             Bytes b;
             for (std::size_t i = 1; i <= kRecordStoreMaxRecords; ++i) b.push_back(static_cast<std::uint8_t>(i));
             return b;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const fs::path store = tmp / "2";
        fs::create_directories(store);
        c.make(store);
        std::optional<Bytes> got;
        std::vector<fs::path> pipes;
        for (const auto& e : fs::directory_iterator(store)) {
            if (fs::is_fifo(fs::symlink_status(e.path()))) pipes.push_back(e.path());
        }
        ASSERT_TRUE(returns_within([&] { got = RecordStore::read_all(tmp.path(), "2"); }, 20, pipes))
            << "reading the store waited on a pipe";
        EXPECT_EQ(got, c.want);
    }

    // Contents larger than a store holds are refused, and the old store is kept.
    TempDir tmp;
    ASSERT_TRUE(RecordStore::write_all(tmp.path(), "2", first));
    EXPECT_FALSE(RecordStore::write_all(tmp.path(), "2", Bytes(kRecordStoreCapacity + 1, 1)));
    EXPECT_EQ(RecordStore::read_all(tmp.path(), "2"), first);
    EXPECT_EQ(entries(tmp.path()), (std::vector<std::string>{"2"}));
}

TEST(RecordStore, ClearingRemovesOnlyThatStore) {
    TempDir tmp;
    ASSERT_TRUE(RecordStore::write_all(tmp.path(), "2", pattern(76, 1)));
    ASSERT_TRUE(RecordStore::write_all(tmp.path(), "-9", Bytes{1}));
    ASSERT_TRUE(RecordStore::write_all(tmp.path(), "2", std::nullopt));
    EXPECT_EQ(entries(tmp.path()), (std::vector<std::string>{"-9"}));
    EXPECT_EQ(RecordStore::read_all(tmp.path(), "2"), std::nullopt);
    EXPECT_EQ(RecordStore::read_all(tmp.path(), "-9"), (Bytes{1}));
    // Clearing what is not there succeeds.
    EXPECT_TRUE(RecordStore::write_all(tmp.path(), "2", std::nullopt));
}

TEST(RecordStore, FailuresAreReportedAndKeepTheOldStore) {
    TempDir tmp;
    write_bytes(tmp / "file", {1});
    EXPECT_FALSE(RecordStore::write_all(tmp / "file", "2", pattern(76, 1)));        // parent is a file
    EXPECT_FALSE(RecordStore::write_all(tmp / "file" / "x", "2", pattern(76, 1)));  // cannot be created

    ASSERT_TRUE(RecordStore::write_all(tmp.path(), "2", pattern(76, 1)));
    write_bytes(tmp / ".2.tmp", {0});  // a file where the new store would be built: removed first
    ASSERT_TRUE(RecordStore::write_all(tmp.path(), "2", pattern(76, 2)));
    EXPECT_EQ(RecordStore::read_all(tmp.path(), "2"), pattern(76, 2));
}

// The states an interrupted replacement can leave on disk, and what a reader must find.
TEST(RecordStore, RecoversFromInterruptedReplacement) {
    const Bytes old_bytes = pattern(80, 1), new_bytes = pattern(90, 2);
    auto put_store = [](const fs::path& store, const Bytes& bytes, bool half) {
        fs::create_directories(store);
        write_bytes(store / "1", Bytes(bytes.begin(), bytes.begin() + 40));
        if (!half) write_bytes(store / "2", Bytes(bytes.begin() + 40, bytes.end()));
    };
    struct Case {
        const char* what;
        bool live_old, staging_half, ready_new, retired_half_old;
        std::optional<Bytes> want;
    };
    const Case cases[] = {
        {"new store half written", true, true, false, false, old_bytes},
        {"new store complete, not yet swapped", true, false, true, false, old_bytes},
        {"old store moved aside, new one not yet in", false, false, true, true, new_bytes},
        {"first write cut short", false, true, false, false, std::nullopt},
        {"clearing cut short", false, false, false, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        if (c.live_old) put_store(tmp / "2", old_bytes, false);
        if (c.staging_half) put_store(tmp / ".2.tmp", new_bytes, true);
        if (c.ready_new) put_store(tmp / ".2.new", new_bytes, false);
        if (c.retired_half_old) put_store(tmp / ".2.old", old_bytes, true);
        EXPECT_EQ(RecordStore::read_all(tmp.path(), "2"), c.want);
        EXPECT_EQ(RecordStore::read_all(tmp.path(), "2"), c.want);  // and again, after settling

        // The next write starts from there and leaves one clean store.
        const Bytes next = pattern(76, 7);
        ASSERT_TRUE(RecordStore::write_all(tmp.path(), "2", next));
        EXPECT_EQ(RecordStore::read_all(tmp.path(), "2"), next);
        EXPECT_EQ(entries(tmp.path()), (std::vector<std::string>{"2"}));
    }
}

// A writer process is killed at random moments while it replaces the store again and again;
// every time, the store must read back as one of the two complete contents.
TEST(RecordStore, KilledWriterLeavesOldOrNewContents) {
    TempDir tmp;
    const fs::path dir = tmp / "saves";
    // Two records each, so that a mixture of the two contents would also show.
    const Bytes a = pattern(kRecordStoreMaxRecord + 76, 11), b = pattern(kRecordStoreMaxRecord + 76, 99);
    // One replacement takes tens of milliseconds with its flushes (more on a busy machine): the
    // kills land anywhere within the first few replacements.
    auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(RecordStore::write_all(dir, "2", b));
    ASSERT_TRUE(RecordStore::write_all(dir, "2", a));
    const auto one_write = (std::chrono::steady_clock::now() - started) / 2;
    auto max_delay = std::max<std::int64_t>(
        1000, std::chrono::duration_cast<std::chrono::microseconds>(one_write * 5 / 2).count());

    std::mt19937 rng(12345);
    int saw_a = 0, saw_b = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    int rounds = 0;
    while (rounds < 400 && (rounds < 20 || std::chrono::steady_clock::now() < until)) {
        ++rounds;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Each completed replacement flips the contents.
            bool next_is_b = RecordStore::read_all(dir, "2") == a;
            for (;;) {
                (void)RecordStore::write_all(dir, "2", next_is_b ? b : a);  // killed mid-write; the parent checks
                next_is_b = !next_is_b;
            }
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<std::int64_t>(0, max_delay)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        const auto got = RecordStore::read_all(dir, "2");
        ASSERT_TRUE(got.has_value()) << "round " << rounds << ": the store vanished";
        ASSERT_TRUE(*got == a || *got == b) << "round " << rounds << ": mixed or partial contents, " << got->size()
                                            << " bytes";
        (*got == a ? saw_a : saw_b)++;
        // The machine got slower than measured and no write has finished yet: wait longer.
        if (rounds % 10 == 0 && (saw_a == 0 || saw_b == 0)) max_delay *= 2;
    }
    // Both contents turned up, so the writer really was cut off at different points.
    EXPECT_GT(saw_a, 0);
    EXPECT_GT(saw_b, 0);
}
