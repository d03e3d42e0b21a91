// The one door through which a player's input reaches the shell. Everything that changes a
// session of the game is an event: a menu key, a tick with its level step's input, the window
// losing the focus, the music key. A session plays back exactly when the same events reach a
// shell booted from the same save records, in the same order, and every level it starts draws
// the same seed; recordings are built on that.
#pragma once

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "shell/game.hpp"

namespace stormrend_oathfall_pc {

// The game's tick: the shell's timers and one level step each time.
inline constexpr std::chrono::milliseconds kTickPeriod{kTickMs};
// While the rewind key is held, each tick goes back this many kept states: twice the speed of play.
inline constexpr std::size_t kRewindStepsPerTick = 2;

// A menu key code (menu_keys.hpp), handed to Game::update at once, between ticks.
struct MenuKeyEvent {
    std::uint8_t key = 0;
    bool operator==(const MenuKeyEvent&) const = default;
};
// 40 ms pass: the shell's timers, then, while a level is played, one level step with this input,
// or, with the rewind key held, the level taken back instead.
struct TickEvent {
    LevelInput input;
    bool rewind = false;
    bool operator==(const TickEvent&) const = default;
};
// The text of a quick save, read from the save directory, is loaded (Game::quick_load_text).
struct QuickLoadEvent {
    std::string text;
    bool operator==(const QuickLoadEvent&) const = default;
};
// The window lost the keyboard focus: a level that takes moves opens its pause menu.
struct FocusLostEvent {
    bool operator==(const FocusLostEvent&) const = default;
};
// The music key: sound on or off as the sound items switch it.
struct MusicToggleEvent {
    bool operator==(const MusicToggleEvent&) const = default;
};

using SessionEvent = std::variant<MenuKeyEvent, TickEvent, FocusLostEvent, MusicToggleEvent, QuickLoadEvent>;

// What one event did.
struct EventOutcome {
    // A tick ran a level step, so its input (and the key pressed for it) was used.
    bool stepped = false;
    // A tick with the rewind key held in a played level, and whether it took the level back.
    bool rewinding = false, rewound = false;
    // What a quick load did.
    QuickSaveResult quick_load;
    // The seed of each level run the event started, in order.
    std::vector<std::uint32_t> seeds;
};

// Told of each event a session ran, with what it did.
class SessionListener {
public:
    virtual ~SessionListener() = default;
    virtual void after_event(const SessionEvent& event, const EventOutcome& outcome, const Game& game) = 0;
};

// Drives one shell with events. While it lives, the levels the shell starts take their seeds
// through it.
class Session {
public:
    explicit Session(Game& game);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The event as a player made it: a level started in it draws its seed as it always does
    // (STORMREND_SEED, else the clock).
    EventOutcome apply(const SessionEvent& event);
    // The event as a recording holds it: the levels started in it take `seeds` in order (a
    // level beyond them draws 0; the outcome tells how many were drawn).
    EventOutcome replay(const SessionEvent& event, std::span<const std::uint32_t> seeds);

    Game& game() { return game_; }
    const Game& game() const { return game_; }

private:
    EventOutcome run(const SessionEvent& event);
    std::uint32_t draw_seed();

    Game& game_;
    std::optional<std::span<const std::uint32_t>> given_seeds_;
    EventOutcome* current_ = nullptr;
};

// The diagnostic trace of a session, one line per change: "state: ...", "menu: takes keys",
// "pause: ...", "notice: ...", a "step: ..." line after each level step, a "rewind: ..." line
// after each tick that took it back, and the level's own events ("level: ..."). The window writes it with STORMREND_TRACE set; "--replay" always.
class SessionTrace {
public:
    // Hands the shell's levels an observer that writes their events.
    SessionTrace(std::ostream& out, Game& game);
    ~SessionTrace();
    SessionTrace(const SessionTrace&) = delete;
    SessionTrace& operator=(const SessionTrace&) = delete;

    // The level step just run.
    void step(const Game& game);
    // The level just taken back.
    void rewind(const Game& game);
    // What changed in the shell since the last call.
    void changes(const Game& game);

private:
    std::ostream& out_;
    Game& game_;
    std::unique_ptr<GameplayObserver> level_events_;
    std::optional<State> state_;
    bool menu_ready_ = false;
    std::string pause_;  // empty while the pause menu is closed
    std::string notice_;
};

}  // namespace stormrend_oathfall_pc
