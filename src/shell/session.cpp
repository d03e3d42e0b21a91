/*
 * Runs events against the game one at a time and writes a text trace of what happens. Live and
 * replayed events share one path through run(), and differ only in where a level's seed comes
 * from. The game asks for seeds through a callback into the session, which logs each one in the
 * outcome of the event being run. The trace only reads the game's state, apart from installing and
 * removing its level observer.
 */
#include "shell/session.hpp"

namespace stormrend_oathfall_pc {

Session::Session(Game& game) : game_(game) {
    // The callback captures this, so the session is neither copied nor moved, and its destructor
    // takes the callback out again. The game has to outlive the session.
    game_.seed_source = [this] { return draw_seed(); };
}

Session::~Session() { game_.seed_source = nullptr; }

EventOutcome Session::apply(const SessionEvent& event) {
    given_seeds_.reset();
    return run(event);
}

EventOutcome Session::replay(const SessionEvent& event, std::span<const std::uint32_t> seeds) {
    // The span is only borrowed, so it is dropped as soon as the event has run.
    given_seeds_ = seeds;
    EventOutcome outcome = run(event);
    given_seeds_.reset();
    return outcome;
}

EventOutcome Session::run(const SessionEvent& event) {
    EventOutcome outcome;
    // Lets draw_seed() find the outcome while the game is inside this event. It points at a local,
    // so it is cleared before returning.
    current_ = &outcome;
    if (const auto* key = std::get_if<MenuKeyEvent>(&event)) {
        game_.update(key->key);
    } else if (const auto* tick = std::get_if<TickEvent>(&event)) {
        // The timers run before the state is tested, so a tick that brings the game into play also
        // steps the level, and one that takes it out does not.
        game_.tick(static_cast<std::int32_t>(kTickPeriod.count()));
        // The level steps only while it is played; a tick in any other state leaves the
        // input unused.
        if (game_.state == State::Playing) {
            if (tick->rewind) {
                outcome.rewinding = true;
                outcome.rewound = game_.rewind(kRewindStepsPerTick);
            } else {
                game_.step_level(tick->input);
                outcome.stepped = true;
            }
        }
    } else if (std::holds_alternative<FocusLostEvent>(event)) {
        game_.pause_for_lost_focus();
    } else if (std::holds_alternative<MusicToggleEvent>(event)) {
        game_.toggle_music();
    } else if (const auto* load = std::get_if<QuickLoadEvent>(&event)) {
        outcome.quick_load = game_.quick_load_text(load->text, "the quick save");
    }
    current_ = nullptr;
    return outcome;
}

std::uint32_t Session::draw_seed() {
    std::uint32_t seed = 0;
    // The count of seeds already logged for this event doubles as the read position: given 7 and
    // 9, three level starts draw 7, 9 and 0.
    const std::size_t drawn = current_ ? current_->seeds.size() : 0;
    if (given_seeds_) {
        if (drawn < given_seeds_->size()) seed = (*given_seeds_)[drawn];
    } else {
        seed = level_seed();
    }
    if (current_) current_->seeds.push_back(seed);
    return seed;
}

namespace {

class TraceEvents final : public GameplayObserver {
public:
    explicit TraceEvents(std::ostream& out) : out_(out) {}
    void event(std::string_view line) override { out_ << "level: " << line << "\n"; }

private:
    std::ostream& out_;
};

}  // namespace

SessionTrace::SessionTrace(std::ostream& out, Game& game)
    : out_(out), game_(game), level_events_(std::make_unique<TraceEvents>(out)) {
    // The first assignment covers levels started later, the second the level already running.
    game_.level_observer = level_events_.get();
    if (game_.gameplay) game_.gameplay->set_observer(level_events_.get());
}

SessionTrace::~SessionTrace() {
    // Another observer may have been installed since, and it is left in place. The running level's
    // pointer is cleared before level_events_ is destroyed.
    if (game_.level_observer == level_events_.get()) game_.level_observer = nullptr;
    if (game_.gameplay) game_.gameplay->set_observer(nullptr);
}

void SessionTrace::step(const Game& game) {
    if (!game.gameplay) return;
    const LevelState& level = game.gameplay->view();
    const Player& p = level.player;
    out_ << "step: x=" << p.x << " y=" << p.y << " action=" << p.state << " weapon=" << p.weapon
         << " health=" << p.health << "/" << p.health_max << " magic=" << level.magic << "/" << level.magic_max
         << " kills=" << level.kills << " orbs=" << level.orb_count << "\n";
}

void SessionTrace::rewind(const Game& game) {
    if (!game.gameplay) return;
    const Player& p = game.gameplay->view().player;
    out_ << "rewind: x=" << p.x << " y=" << p.y << " action=" << p.state << " kept=" << game.level_history().kept()
         << "\n";
}

void SessionTrace::changes(const Game& game) {
    // state_ starts out empty, so the first call writes the state.
    if (state_ != game.state) {
        state_ = game.state;
        out_ << "state: " << state_name(game.state) << "\n";
    }
    // What scripted runs wait for before their next key: the main menu taking keys once its
    // transition is over, and the pause menu's line.
    const bool menu_ready = game.main_menu_takes_keys();
    // Written only on the change from not ready to ready; losing readiness is remembered without a
    // line.
    if (menu_ready && !menu_ready_) out_ << "menu: takes keys\n";
    menu_ready_ = menu_ready;
    std::string pause = game.pause_menu_text();
    if (pause != pause_) {
        out_ << "pause: " << (pause.empty() ? std::string_view("closed") : std::string_view(pause)) << "\n";
        pause_ = std::move(pause);
    }
    if (notice_ != game.notice()) {
        notice_ = game.notice();
        out_ << "notice: " << (notice_.empty() ? std::string_view("none") : std::string_view(notice_)) << "\n";
    }
}

}  // namespace stormrend_oathfall_pc
