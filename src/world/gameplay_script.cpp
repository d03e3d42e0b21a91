// What a level does with its script: dialog events, the end of the level, the boss bar, weapon
// hand-overs, the intro, and the scripted action sequence of the player and the boss.
#include <algorithm>

#include "world/gameplay.hpp"

namespace stormrend_oathfall_pc {

namespace {

// The highest index entry() will read from a table. An index equal to the table size is already
// out of range.
constexpr std::uint32_t kLastEntry = kCutsceneEntries - 1;

// An index past the table reads as 0, the same value that marks the end of a list. Callers can
// therefore ask for step + 1 at the last slot, and a table filled to its last slot still ends.
std::uint32_t entry(const std::array<std::uint32_t, kCutsceneEntries>& table, std::uint32_t index) {
    return index <= kLastEntry ? table[index] : 0;
}

}  // namespace

void Gameplay::handle_script_event(const ScriptEvent& event) {
    switch (event.kind) {
        case ScriptEventKind::Text:
            say([&] { return "script dialog: " + event.text; });
            break;
        case ScriptEventKind::Ended:
            say([] { return std::string("script ended, gameplay resumes"); });
            break;
        case ScriptEventKind::LevelComplete:
            complete = true;
            next_level = level_number + 1;
            say([&] { return "LEVEL COMPLETE: next level index " + std::to_string(next_level); });
            break;
        case ScriptEventKind::BossBar:
            // The action goes in as unsigned, so a negative one is raised to 0 first; a plain cast
            // would turn -1 into 4294967295.
            start_overlay(assets_->prompt_marker, prompt_marker,
                          static_cast<std::uint32_t>(std::max(0, script.boss_bar_action)));
            say([&] {
                return "boss bar latched: action=" + std::to_string(script.boss_bar_action) +
                       " facing_right=" + (script.boss_bar_facing_right ? "true" : "false");
            });
            break;
        case ScriptEventKind::Sequence: {
            // The sequence starts at the entries the two step counters point to now.
            const std::uint32_t first = entry(cutscene_player, cutscene_player_step);
            if (first != 0) {
                cutscene_active = true;
                player.set_action(assets_->player_anims, first);
                // boss is an optional index into enemies, so both its presence and its range are
                // checked before use.
                if (boss && *boss < enemies.size()) {
                    const std::uint32_t boss_action = entry(cutscene_enemy, cutscene_enemy_step);
                    if (boss_action != 0) {
                        EnemyState& b = enemies[*boss];
                        b.on_hold = false;
                        b.set_action(anims_of(*boss), boss_action);
                    }
                }
            } else {
                // With no player action to show, the sequence ends at once and the script moves on
                // instead of waiting.
                end_sequence();
            }
            break;
        }
        case ScriptEventKind::None:
            break;
    }
}

void Gameplay::end_sequence() {
    // Cleared before the script advances, because the next event may be another sequence that sets
    // the flag again; clearing it afterwards would cancel that one.
    cutscene_active = false;
    handle_script_event(script.advance());
    apply_weapon_request();
}

void Gameplay::apply_weapon_request() {
    if (!script.weapon_request) return;
    player.weapon = *script.weapon_request;
    // Emptied once taken, so one request switches the weapon once.
    script.weapon_request.reset();
    say([&] { return "script weapon switch: mode " + std::to_string(player.weapon); });
}

void Gameplay::script_advance() {
    // A running sequence advances the script itself through end_sequence, so an outside call is
    // ignored until then.
    if (cutscene_active) return;
    handle_script_event(script.advance());
    apply_weapon_request();
}

void Gameplay::dismiss_intro() {
    if (!intro) return;
    intro.reset();
    say([] { return std::string("intro dismissed, gameplay starts"); });
}

void Gameplay::cutscene_step() {
    // The player: its action plays out (its motion is not applied), then the next entry.
    player.anim.advance(assets_->player_anims, kTickMs);
    // A loop count of 0 after the advance is taken as the end of the current action.
    if (player.anim.loops == 0) {
        const std::uint32_t p = cutscene_player_step;
        const std::uint32_t next = entry(cutscene_player, p + 1);
        if (next != 0) {
            cutscene_player_step = p + 1;
            player.set_action(assets_->player_anims, next);
        } else {
            const std::uint32_t e = cutscene_enemy_step;
            const bool boss_goes_on = boss && *boss < enemies.size() && entry(cutscene_enemy, e + 1) != 0;
            if (!boss_goes_on) {
                end_sequence();
                // end_sequence may already have started another sequence, so the boss must not be
                // stepped in this tick.
                return;
            }
            // The player repeats its last action while the boss goes on.
            player.set_action(assets_->player_anims, entry(cutscene_player, p));
        }
    }
    // The boss, likewise.
    if (!boss || *boss >= enemies.size()) return;
    EnemyState& b = enemies[*boss];
    const AnimSet& boss_anims = anims_of(*boss);
    b.anim.advance(boss_anims, kTickMs);
    if (b.anim.loops != 0) return;
    const std::uint32_t e = cutscene_enemy_step;
    const std::uint32_t next = entry(cutscene_enemy, e + 1);
    if (next != 0) {
        cutscene_enemy_step = e + 1;
        b.on_hold = false;
        b.set_action(boss_anims, next);
        return;
    }
    // The boss repeats its last action while the player has entries left. With player actions 5, 7
    // and boss action 3, the boss replays 3 during 5; once the player is on 7, whichever of them
    // finishes first ends the sequence.
    if (entry(cutscene_player, cutscene_player_step + 1) != 0) {
        b.on_hold = false;
        b.set_action(boss_anims, entry(cutscene_enemy, e));
        return;
    }
    end_sequence();
}

}  // namespace stormrend_oathfall_pc
