// The enemies of class 11, two looks of one creature: the marsh thrall (sprite set 4097), a
// hunched hooded husk in moss-green rags with a hooked sickle, and the ash raider (18433),
// the same husk in a crimson cloak, a horned bone mask and a long glaive. Frames are anchored
// at the point between the feet; the figures face right.
#pragma once

#include <cstdint>
#include <vector>

#include "common/sheet.hpp"

namespace stormrend_oathfall_pc::demo {

enum ThrallFrame : std::uint32_t {
    kTfIdle0, kTfIdle1,
    kTfWalk0, kTfWalk1, kTfWalk2, kTfWalk3, kTfWalk4, kTfWalk5, kTfWalk6, kTfWalk7,
    kTfHurt, kTfStagger,
    kTfSwing0, kTfSwing1, kTfSwing2, kTfChop0, kTfChop1,
    kTfFall, kTfDie0, kTfDie1, kTfDie2,
    kTfEmerge, kTfTaunt, kTfBow, kTfCackle, kTfPoint, kTfLook, kTfKneel, kTfLunge, kTfCrouch,
    kTfFxSwing, kTfFxChop, kTfFxDust, kTfFxMist0, kTfFxMist1,
    kThrallFrameCount
};

enum class ThrallLook { marsh, ash };

std::vector<Piece> thrall_pieces(ThrallLook look);

}  // namespace stormrend_oathfall_pc::demo
