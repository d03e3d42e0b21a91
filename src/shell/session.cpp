#include "shell/session.hpp"

namespace stormrend_oathfall_pc {

Session::Session(Game& game) : game_(game) {
    game_.seed_source = [this] { return draw_seed(); };
}

Session::~Session() { game_.seed_source = nullptr; }

EventOutcome Session::apply(const SessionEvent& event) {
    given_seeds_.reset();
    return run(event);
}

EventOutcome Session::replay(const SessionEvent& event, std::span<const std::uint32_t> seeds) {
    given_seeds_ = seeds;
    EventOutcome outcome = run(event);
    given_seeds_.reset();
    return outcome;
}

EventOutcome Session::run(const SessionEvent& event) {
    EventOutcome outcome;
    current_ = &outcome;
    if (const auto* key = std::get_if<MenuKeyEvent>(&event)) {
        game_.update(key->key);
    } else if (const auto* tick = std::get_if<TickEvent>(&event)) {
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
    const std::size_t drawn = current_ ? current_->seeds.size() : 0;
    if (given_seeds_) {
        if (drawn < given_seeds_->size()) seed = (*given_seeds_)[drawn];
    } else {
        seed = level_seed();
    }
    if (current_) current_->seeds.push_back(seed);
    return seed;
}

}  // namespace stormrend_oathfall_pc
