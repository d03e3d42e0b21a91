// The enemies of class 12, two looks of one creature: the storm wisp (sprite set 17409), a
// hooded caster in violet robes that floats on a trailing wisp of cloth, with a staff crowned
// by a spark, and the ember seer (16385), the same caster robed in embers, horned, with a fire
// orb. Frames are anchored at the point under the floating body; the figures face right.
#pragma once

#include <cstdint>
#include <vector>

#include "common/sheet.hpp"

namespace stormrend_oathfall_pc::demo {

enum WispFrame : std::uint32_t {
    kWfIdle0, kWfIdle1, kWfDrift0, kWfDrift1, kWfDrift2, kWfDrift3,
    kWfHurt, kWfCast0, kWfCast1, kWfStorm0, kWfStorm1, kWfFall,
    kWfDie0, kWfDie1, kWfFade, kWfChannel0, kWfChannel1, kWfSpent, kWfRise,
    kWfFxSpark, kWfFxBolt, kWfFxOrb, kWfFxMist0, kWfFxMist1,
    kWispFrameCount
};

enum class WispLook { storm, ember };

std::vector<Piece> wisp_pieces(WispLook look);

}  // namespace stormrend_oathfall_pc::demo
