// The player, sprite set 28673: a storm warden with silver hair, a teal scarf, twin blades
// (weapon mode 0) and a rune hammer (weapon mode 1). Every frame is anchored at the point
// between the feet (the player's position); the figure faces right.
#pragma once

#include <cstdint>
#include <vector>

#include "common/sheet.hpp"

namespace stormrend_oathfall_pc::demo {

// Sprite frames of the player's set, in sheet order.
enum PlayerFrame : std::uint32_t {
    kPfIdle0, kPfIdle1,
    kPfWalk0, kPfWalk1, kPfWalk2, kPfWalk3, kPfWalk4, kPfWalk5, kPfWalk6, kPfWalk7,
    kPfJumpCrouch, kPfJumpRise, kPfJumpPeak, kPfJumpFall,
    kPfRoll0, kPfRoll1, kPfRoll2, kPfRoll3,
    kPfFall0, kPfFall1,
    kPfBlockStart, kPfBlock, kPfBlockStartH, kPfBlockH,
    kPfHurt0, kPfHurt1, kPfHurtH0, kPfHurtH1,
    kPfHurtBehind, kPfHurtBehindH,
    kPfKnock0, kPfKnock1, kPfKnock2,
    kPfGrab0, kPfGrab1, kPfGrab2,
    kPfLeverReach, kPfLeverPull, kPfLeverPush,
    kPfBoxHold, kPfPush0, kPfPush1, kPfPull0, kPfPull1,
    kPfCollect0, kPfCollect1,
    kPfClimb, kPfClimb0, kPfClimb1, kPfClimb2, kPfClimb3,
    kPfClimbAttack0, kPfClimbAttack1,
    kPfHang0, kPfHang1, kPfLeap0, kPfLeap1, kPfLeap2,
    kPfClimbTurn,
    kPfDeath0, kPfDeath1, kPfDeath2, kPfDeath3,
    kPfSlashA0, kPfSlashA1, kPfSlashA2,
    kPfSlashB0, kPfSlashB1, kPfSlashB2,
    kPfSlashC0, kPfSlashC1, kPfSlashC2,
    kPfSlashD0, kPfSlashD1, kPfSlashD2,
    kPfHammerA0, kPfHammerA1, kPfHammerA2,
    kPfHammerB0, kPfHammerB1, kPfHammerB2,
    kPfHammerC0, kPfHammerC1, kPfHammerC2,
    kPfAirA0, kPfAirA1, kPfAirB0, kPfAirB1, kPfAirC0, kPfAirC1,
    kPfAirHA0, kPfAirHA1, kPfAirHB0, kPfAirHB1, kPfAirHC0, kPfAirHC1,
    kPfGrapple0, kPfGrapple1, kPfGrappleHigh0, kPfGrappleHigh1,
    kPfStab0, kPfStab1, kPfPlunge0, kPfPlunge1,
    kPfFlourish0, kPfFlourish1,
    kPfChannel, kPfCast0, kPfCast1,
    kPfParry, kPfParryH,
    kPfKneel, kPfSalute,
    // Effects drawn over the poses.
    kPfFxSlashFlat, kPfFxSlashRise, kPfFxSlashDown, kPfFxSlashCircle, kPfFxSweep, kPfFxSmash,
    kPfFxBolt0, kPfFxBolt1, kPfFxBolt2, kPfFxOrb0, kPfFxOrb1, kPfFxSpark, kPfFxDust,
    kPlayerFrameCount
};

std::vector<Piece> player_pieces();

}  // namespace stormrend_oathfall_pc::demo
