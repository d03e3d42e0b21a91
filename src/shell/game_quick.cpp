// The shell's extras around a running level: rewinding it, and quick saves that recreate it.
#include <utility>

#include "assets/digest.hpp"
#include "assets/files.hpp"
#include "shell/game.hpp"
#include "shell/record_store.hpp"
#include "shell/version.hpp"
#include "world/level_fields.hpp"

namespace stormrend_oathfall_pc {

namespace {

// What the player reads.
constexpr std::string_view kNoticeWritten = "Quick save written";
constexpr std::string_view kNoticeWriteFailed = "Quick save failed";
constexpr std::string_view kNoticeNoLevel = "No level to save";
constexpr std::string_view kNoticeLoaded = "Quick save loaded";
constexpr std::string_view kNoticeNoSave = "No quick save";
constexpr std::string_view kNoticeNotHere = "No quick load here";
constexpr std::string_view kNoticeDamaged = "Quick save damaged";
constexpr std::string_view kNoticeOtherVersion = "Quick save: other version";
constexpr std::string_view kNoticeOtherPacks = "Quick save: other packs";
constexpr std::string_view kNoticeRewind = "Rewind";
// The rewind notice outlasts one tick, so it stays up while the key is held and goes soon after.
constexpr std::int32_t kRewindNoticeMs = 80;

QuickSaveResult failed(std::string report) { return {false, std::move(report)}; }

// A quick load that changes nothing: the player reads the notice, standard error the report.
QuickSaveResult load_refused(Game& game, std::string_view notice, std::string report) {
    game.show_notice(std::string(notice));
    return failed(report.empty() ? std::string() : "quick load: " + std::move(report));
}

}  // namespace

void Game::show_notice(std::string text, std::int32_t ms) {
    notice_ = std::move(text);
    notice_ms_ = ms;
}

bool Game::rewind(std::size_t steps) {
    if (state != State::Playing || !gameplay || pause.open) return false;
    // Shown while the key is held, also once the oldest kept state is reached.
    show_notice(std::string(kNoticeRewind), kRewindNoticeMs);
    return history_.step_back(*gameplay, steps) > 0;
}

Result<std::uint64_t> Game::packs_digest() {
    if (!packs_digest_) {
        auto digest = pack_digest(resources.dir(), resources.hd());
        if (!digest) return pass_up(digest);
        packs_digest_ = *digest;
    }
    return *packs_digest_;
}

QuickSaveResult Game::quick_save() {
    if (!save_dir) return failed("there is no save directory");
    // Only a level in play: a won or lost one has already moved the shell on.
    if (state != State::Playing || !gameplay) {
        show_notice(std::string(kNoticeNoLevel));
        return failed({});
    }
    const auto refuse = [&](std::string report) {
        show_notice(std::string(kNoticeWriteFailed));
        return failed("quick save: " + std::move(report));
    };
    if (history_.inputs().size() > kQuickSaveMaxInputs) return refuse("the level has run too long to be saved");
    auto packs = packs_digest();
    if (!packs) return refuse("the packs cannot be read: " + packs.error().display());
    const QuickSave save{std::string(program_version()), *packs, level_start_, history_.inputs(),
                         level_digest(gameplay->view())};
    const std::string text = quick_save_text(save);
    std::error_code ec;
    std::filesystem::create_directories(*save_dir, ec);
    if (!replace_file_durably(quick_save_path(), {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()})) {
        return refuse("cannot write " + quick_save_path().string());
    }
    show_notice(std::string(kNoticeWritten));
    return {true, {}};
}

QuickSaveResult Game::quick_load() {
    auto text = read_quick_save_text();
    if (!text) return std::move(text.error());
    return quick_load_text(*text, quick_save_path().string());
}

std::expected<std::string, QuickSaveResult> Game::read_quick_save_text() {
    if (!save_dir) return std::unexpected(failed("there is no save directory"));
    const auto refuse = [&](std::string_view notice, std::string report) {
        return std::unexpected(load_refused(*this, notice, std::move(report)));
    };
    if (!quick_load_here()) return refuse(kNoticeNotHere, {});
    const std::filesystem::path path = quick_save_path();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return refuse(kNoticeNoSave, {});
    // A pipe or a device under the quick save's name is not waited on, and no file is read whole
    // that is larger than the longest quick save.
    auto bytes = read_regular_file(path, kQuickSaveMaxBytes);
    if (!bytes) return refuse(kNoticeDamaged, "cannot read " + path.string() + ": " + bytes.error().display());
    return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

QuickSaveResult Game::quick_load_text(std::string_view text, const std::string& where) {
    if (!quick_load_here()) return load_refused(*this, kNoticeNotHere, {});
    const auto refuse = [&](std::string_view notice, std::string report) {
        return load_refused(*this, notice, std::move(report));
    };
    auto save = parse_quick_save(text);
    if (!save) {
        const bool other = save.error().fault == QuickSaveFault::OtherFormat;
        return refuse(other ? kNoticeOtherVersion : kNoticeDamaged, where + ": " + save.error().detail);
    }
    if (save->version != program_version()) {
        return refuse(kNoticeOtherVersion, "written by version " + save->version + ", this is " +
                                               std::string(program_version()));
    }
    auto packs = packs_digest();
    if (!packs) return refuse(kNoticeOtherPacks, "the packs cannot be read: " + packs.error().display());
    if (save->packs != *packs) {
        return refuse(kNoticeOtherPacks, "written with packs " + digest_hex(save->packs) + ", these are " +
                                             digest_hex(*packs));
    }

    // The level from its start, with what it was handed then, stepped through its inputs.
    const LevelStart& start = save->start;
    auto loaded = Gameplay::load(resources, start.level_id, start.arena, start.seed);
    if (!loaded) return refuse(kNoticeOtherPacks, "level " + std::to_string(start.level_id) + ": " + loaded.error().message);
    Gameplay& level = *loaded;
    if (start.strings_id == strings_id_) {
        level.set_strings(strings);
    } else {
        auto table = resources.strings(start.strings_id);
        if (!table) return refuse(kNoticeDamaged, "string table " + std::to_string(start.strings_id) + ": " + table.error().display());
        level.set_strings(std::move(*table));
    }
    level.carry_over(start.carried);
    for (const LevelInput& input : save->inputs) level.step(input);
    if (level_digest(level.view()) != save->state) {
        return refuse(kNoticeOtherVersion, "the level's inputs lead elsewhere in this build (digest " +
                                               digest_hex(level_digest(level.view())) + ", saved " +
                                               digest_hex(save->state) + ")");
    }
    // A quick save is only ever written while the level is played on.
    if (level.view().complete || level.view().dead) return refuse(kNoticeDamaged, "the saved level was over");

    level.set_observer(level_observer);
    gameplay = std::move(level);
    level_start_ = start;
    history_.restart(std::move(save->inputs));
    pending_level = start.level_id;
    arena_start = start.arena;
    level_done = false;
    load_report_.reset();
    // Over a level in play the pause menu stays as it was; elsewhere the level is simply played.
    if (state != State::Playing) pause.close();
    state = State::Playing;
    show_notice(std::string(kNoticeLoaded));
    return {true, {}};
}

}  // namespace stormrend_oathfall_pc
