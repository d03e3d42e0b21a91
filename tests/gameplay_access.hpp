// Tests set a running level's state by hand where reaching it through steps would take long (an
// enemy already dead, the player at a given place, a bar half full). The game itself changes a
// level only through its own operations.
#pragma once

#include <memory>
#include <utility>

#include "world/gameplay.hpp"

namespace stormrend_oathfall_pc {

struct GameplayTestAccess {
    static LevelState& state(Gameplay& run) { return run; }
    static void start_upgrade(Gameplay& run, bool health) { run.start_upgrade(health); }
    // The level with other assets (for art the fixture packs do not hold).
    static void replace_assets(Gameplay& run, LevelAssets assets) {
        run.assets_ = std::make_shared<const LevelAssets>(std::move(assets));
    }
};

inline LevelState& arrange(Gameplay& run) { return GameplayTestAccess::state(run); }

}  // namespace stormrend_oathfall_pc
