// Quick saves: the file's format read back as written; a quick save of a demo level played on
// and loaded again gives the saved level, field by field, without touching the progress
// records; damaged and foreign files are refused with their notices and change nothing.
#include <gtest/gtest.h>

#include <map>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "assets/digest.hpp"
#include "demo_pack_dir.hpp"
#include "shell/game.hpp"
#include "shell/quick_save.hpp"
#include "shell/record_store.hpp"
#include "test_support.hpp"
#include "world/level_fields.hpp"

using namespace stormrend_oathfall_pc;
using namespace stormrend_oathfall_pc::testing_support;
namespace fs = std::filesystem;

namespace {

// Plays a demo level by script, saves it to a file and checks what loading brings back. Inputs are
// computed from the step number alone, so playing the same range of steps again from an equal
// level must end in an equal level, and the comparisons after a load rest on that. Refusal cases
// start from one valid text; those that go through reissued get a fresh checksum, so they are
// turned down for their content and not for their checksum. The format tests at the top need no
// game.
std::string text_of(const fs::path& path) {
    const Bytes bytes = read_bytes(path);
    return {bytes.begin(), bytes.end()};
}
void write_text(const fs::path& path, std::string_view text) { write_bytes(path, Bytes(text.begin(), text.end())); }

TEST(QuickSaveFile, ReadsBackWhatItWrites) {
    QuickSave save;
    save.version = "1.2.3";
    // Sixteen different hex digits with a zero in front: a value cut to 32 bits, or written
    // without its leading zero and then misread, would not compare equal.
    save.packs = 0x0123456789ABCDEFull;
    // The largest 32-bit value would show a signed or narrower read, and the eight carried numbers
    // all differ, so two fields swapped between writing and reading would show too.
    save.start = {9217, true, 0xFFFFFFFFu, 12288, {1, 2, 3, 4, 5, 6, 7, 8, true, false}};
    // The direction turns at input 20 and down is set at 0, 7, 14, 21 and 28. The first runs are
    // therefore one input with down, then six without (1 to 6), which are the two lines looked for
    // below.
    for (int i = 0; i < 30; ++i) save.inputs.push_back({.dir = i < 20 ? 1 : -1, .down = i % 7 == 0});
    save.inputs.push_back({.key = LevelKey::Continue});
    save.inputs.push_back({.dir = -1, .down = true, .key = LevelKey::Attack});
    save.state = 42;
    const std::string text = quick_save_text(save);
    EXPECT_NE(text.find("\n1 1 1 none\n6 1 0 none\n"), std::string::npos) << text;  // runs of equal inputs
    const auto read = parse_quick_save(text);
    ASSERT_TRUE(read) << read.error().detail;
    EXPECT_EQ(*read, save);

    // With no inputs there is no run line at all, and the rest of the file must still read back.
    QuickSave empty = save;
    empty.inputs.clear();
    const auto read_empty = parse_quick_save(quick_save_text(empty));
    ASSERT_TRUE(read_empty) << read_empty.error().detail;
    EXPECT_EQ(*read_empty, empty);
}

// A file whose input line is edited: refused by its checksum, and, with the checksum made right
// again, by the line's shape, named with its number.
TEST(QuickSaveFile, RefusesAnEditedLineAndNamesIt) {
    QuickSave save;
    save.version = "1";
    // Three equal inputs become the single run line that is searched for and edited below.
    save.inputs.assign(3, LevelInput{});
    std::string text = quick_save_text(save);
    const auto at = text.find("3 0 0 none");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 10, "3 2 0 none");  // a direction of 2
    const auto by_checksum = parse_quick_save(text);
    ASSERT_FALSE(by_checksum);
    EXPECT_EQ(by_checksum.error().detail, "the checksum does not match");

    // The checksum covers everything before the last "check ", so the body is cut there and summed
    // again. With a matching sum, only the shape of the edited line is left to refuse.
    std::string body = text.substr(0, text.rfind("check "));
    const std::uint64_t sum = Digest().bytes({reinterpret_cast<const std::uint8_t*>(body.data()), body.size()}).value();
    const auto by_shape = parse_quick_save(body + "check " + digest_hex(sum) + "\n");
    ASSERT_FALSE(by_shape);
    EXPECT_EQ(by_shape.error().fault, QuickSaveFault::Damaged);
    EXPECT_EQ(by_shape.error().detail, "line 8: an input run of another shape");
}

// The player's inputs on the first demo level: runs, strikes and jumps, and answers messages.
LevelInput played_input(std::size_t t) {
    LevelInput input;
    // Out of every 120 steps, the first 90 go in direction 1 and the last 30 in direction -1: step
    // 89 gives 1, step 90 gives -1.
    input.dir = (t / 30) % 4 == 3 ? -1 : 1;
    // The order decides when several divide the step: step 0 is Select, and step 319 (11 times 29)
    // would be Attack, not Jump.
    if (t % 40 == 0) {
        input.key = LevelKey::Select;
    } else if (t % 11 == 0) {
        input.key = LevelKey::Attack;
    } else if (t % 29 == 0) {
        input.key = LevelKey::Jump;
    }
    return input;
}

// Every file under the save directory but the quick save, with its bytes.
std::map<std::string, Bytes> records_in(const fs::path& dir) {
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        // The quick save is left out because it comes and goes between two snapshots that must
        // compare equal.
        if (entry.is_regular_file() && entry.path().filename() != kQuickSaveFile) {
            files[fs::relative(entry.path(), dir).string()] = read_bytes(entry.path());
        }
    }
    return files;
}

// The directory is declared before the game, so it is destroyed after it and outlives it. With the
// arrow a test reaches the Game, with the dot this wrapper.
struct DemoShell {
    TempDir saves;
    std::unique_ptr<Game> game;
    explicit DemoShell(bool with_save_dir = true) {
        const auto& demo = demo_pack_dir();
        if (!demo.error.empty()) throw std::runtime_error(demo.error);
        game = std::make_unique<Game>(demo.path(), [] { return nullptr; });
        if (with_save_dir) game->set_save_dir(saves.path());
        // A constructor cannot use the ASSERT macros, which return a value-less return; a failed
        // boot is recorded and the test runs on.
        if (auto booted = game->boot(); !booted) ADD_FAILURE() << booted.error().display();
    }
    Game* operator->() { return game.get(); }
    // The end step is not played, so play(0, 150) followed by play(150, 260) gives the same inputs
    // as play(0, 260).
    void play(std::size_t from, std::size_t to) {
        for (std::size_t t = from; t < to; ++t) game->step_level(played_input(t));
    }
    fs::path file() const { return saves.path() / kQuickSaveFile; }
};

TEST(QuickSave, LoadingGivesBackTheSavedLevelAndLeavesTheProgressRecordsAlone) {
    DemoShell shell;
    SaveData progress;
    progress[save_index::kLevel] = 3;
    progress[save_index::kWeaponLevel0] = 2;
    shell->save = progress;
    shell->persist_save();
    shell->persist_settings();
    shell->start_level(ids::kLevelIds[0], false);
    ASSERT_TRUE(shell->gameplay);
    shell.play(0, 150);
    const auto records = records_in(shell.saves.path());
    // Two files must exist already, or the later comparisons could pass by comparing nothing with
    // nothing.
    ASSERT_EQ(records.size(), 2u);

    const QuickSaveResult saved = shell->quick_save();
    ASSERT_TRUE(saved.done) << saved.report;
    EXPECT_EQ(shell->notice(), "Quick save written");
    // A copy, since the game's own level changes with the steps played next.
    const Gameplay at_save = *shell->gameplay;
    const std::vector<LevelInput> inputs_at_save = shell->level_history().inputs();
    shell.play(150, 260);
    const Gameplay played_on = *shell->gameplay;
    // If these 110 steps changed nothing, a load that did nothing would pass the checks below.
    ASSERT_NE(level_difference(played_on.view(), at_save.view()), "");

    const QuickSaveResult loaded = shell->quick_load();
    ASSERT_TRUE(loaded.done) << loaded.report;
    EXPECT_EQ(shell->notice(), "Quick save loaded");
    EXPECT_EQ(shell->state, State::Playing);
    EXPECT_EQ(level_difference(shell->gameplay->view(), at_save.view()), "");
    EXPECT_EQ(shell->level_history().inputs(), inputs_at_save);
    EXPECT_EQ(shell->level_history().kept(), 0u) << "rewinding never goes back across a quick load";
    // Played on with the same inputs, the loaded level goes where the first one went.
    shell.play(150, 260);
    // State that steers later steps but is missed by the field comparison right after the load
    // would show here as a different end.
    EXPECT_EQ(level_difference(shell->gameplay->view(), played_on.view()), "");
    EXPECT_EQ(records_in(shell.saves.path()), records);

    // From the main menu (through the pause menu), the quick save starts its level.
    // (exit answers a dialog first, then opens the pause menu)
    for (int i = 0; i < 3 && !shell->pause_menu_open(); ++i) shell->update(menu_key::kExit);
    shell->update(menu_key::kUp);
    shell->update(menu_key::kSelect);
    shell->update(menu_key::kSelect);
    ASSERT_EQ(shell->state, State::MainMenu);
    // Taken anew, so that whatever was written on the way to the main menu is not blamed on the
    // load.
    const auto records_after_menu = records_in(shell.saves.path());
    ASSERT_TRUE(shell->quick_load().done);
    EXPECT_EQ(shell->state, State::Playing);
    EXPECT_EQ(level_difference(shell->gameplay->view(), at_save.view()), "");
    EXPECT_EQ(records_in(shell.saves.path()), records_after_menu);

    // The file's text alone does the same, once the file is gone (a recording plays it back so).
    const std::string text = text_of(shell.file());
    fs::remove(shell.file());
    // Moves the level away from the saved one again, so the load from text has something to undo.
    shell.play(150, 200);
    ASSERT_TRUE(shell->quick_load_text(text, "the recorded quick save").done);
    EXPECT_EQ(level_difference(shell->gameplay->view(), at_save.view()), "");
}

// Edits a valid quick save into one that is refused.
struct Refusal {
    const char* what;
    std::function<std::string(const std::string& valid)> edit;  // nothing: no file at all
    const char* notice;
};

// Reads the valid text, changes one thing and writes it out again with a matching checksum. A text
// that does not parse throws, since the case built on it would prove nothing.
std::string reissued(const std::string& valid, const std::function<void(QuickSave&)>& change) {
    auto save = parse_quick_save(valid);
    if (!save) throw std::runtime_error(save.error().detail);
    change(*save);
    return quick_save_text(*save);
}

// Each notice tells which check must refuse the edit. A state with one bit flipped no longer fits
// its unchanged inputs and counts as another version, not as damage.
const std::vector<Refusal>& refusals() {
    static const std::vector<Refusal> cases = {
        {"no file", nullptr, "No quick save"},
        {"cut short", [](const std::string& v) { return v.substr(0, v.size() / 2); }, "Quick save damaged"},
        {"a byte changed",
         [](const std::string& v) {
             std::string t = v;
             // The searched text is eight characters long, so this is the first character after
             // it. Flipping its lowest bit keeps a digit a digit ('6' becomes '7'), and the old
             // checksum stays in place.
             t[t.find("\ninputs ") + 8] ^= 1;
             return t;
         },
         "Quick save damaged"},
        {"empty", [](const std::string&) { return std::string(); }, "Quick save damaged"},
        {"another file", [](const std::string&) { return std::string("[keys]\nup = Up\n"); }, "Quick save damaged"},
        {"another format",
         [](const std::string& v) {
             std::string t = v;
             // The checksum is not renewed here, yet the notice must speak of the version: the
             // format has to be judged before the checksum.
             t.replace(t.find("format 1"), 8, "format 2");
             return t;
         },
         "Quick save: other version"},
        {"another version", [](const std::string& v) { return reissued(v, [](QuickSave& s) { s.version += "-old"; }); },
         "Quick save: other version"},
        {"other packs", [](const std::string& v) { return reissued(v, [](QuickSave& s) { s.packs ^= 1; }); },
         "Quick save: other packs"},
        {"inputs that lead elsewhere",
         [](const std::string& v) { return reissued(v, [](QuickSave& s) { s.state ^= 1; }); },
         "Quick save: other version"},
        {"a carried count out of range",
         [](const std::string& v) { return reissued(v, [](QuickSave& s) { s.start.carried.weapon_level_0 = -5; }); },
         "Quick save damaged"},
        {"a level that is not there",
         [](const std::string& v) { return reissued(v, [](QuickSave& s) { s.start.level_id = 1023 * 1024; }); },
         "Quick save: other packs"},
    };
    return cases;
}

TEST(QuickSave, DamagedAndForeignFilesAreRefusedAndChangeNothing) {
    DemoShell shell;
    shell->start_level(ids::kLevelIds[0], false);
    shell.play(0, 60);
    ASSERT_TRUE(shell->quick_save().done);
    // Each case edits this one text, so no case builds on the damage of the one before.
    const std::string valid = text_of(shell.file());
    // Forty steps past the save, so a load that went through by mistake would change the digest or
    // the number of inputs.
    shell.play(60, 100);
    const std::uint64_t before = level_digest(shell->gameplay->view());
    const std::size_t inputs_before = shell->level_history().inputs().size();

    for (const Refusal& r : refusals()) {
        SCOPED_TRACE(r.what);
        if (r.edit) {
            write_text(shell.file(), r.edit(valid));
        } else {
            fs::remove(shell.file());
        }
        const QuickSaveResult result = shell->quick_load();
        EXPECT_FALSE(result.done);
        EXPECT_EQ(shell->notice(), r.notice);
        // Only the missing file comes without a report; each other refusal must give one.
        EXPECT_EQ(result.report.empty(), r.edit == nullptr) << result.report;
        EXPECT_EQ(shell->state, State::Playing);
        EXPECT_EQ(level_digest(shell->gameplay->view()), before);
        EXPECT_EQ(shell->level_history().inputs().size(), inputs_before);
    }
#ifndef _WIN32
    // A pipe under the quick save's name is refused at once, not waited on.
    fs::remove(shell.file());
    // Nothing has the pipe open for writing, so a plain blocking open for reading would never
    // return. The name must be free first, as mkfifo fails on an existing file.
    ASSERT_EQ(mkfifo(shell.file().c_str(), 0600), 0);
    EXPECT_FALSE(shell->quick_load().done);
    EXPECT_EQ(shell->notice(), "Quick save damaged");
    EXPECT_EQ(level_digest(shell->gameplay->view()), before);
#endif
}

TEST(QuickSave, NeedsASaveDirectoryAndALevelInPlay) {
    DemoShell without(false);
    without->start_level(ids::kLevelIds[0], false);
    EXPECT_FALSE(without->quick_save().done);
    EXPECT_FALSE(without->quick_load().done);
    EXPECT_EQ(without->notice(), "") << "without a save directory the keys do nothing";

    DemoShell shell;
    EXPECT_FALSE(shell->quick_save().done);  // the language list
    EXPECT_EQ(shell->notice(), "No level to save");
    // There is no quick save file at this point either, so the notice shows that the place is
    // checked before the file.
    EXPECT_FALSE(shell->quick_load().done);
    EXPECT_EQ(shell->notice(), "No quick load here");
    EXPECT_FALSE(fs::exists(shell.file()));
}

}  // namespace
