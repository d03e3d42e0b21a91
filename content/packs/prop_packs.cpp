// The props of the levels and the overlays the gameplay draws over its actors:
//   pack 2  solid objects (2048/2051) and doors (2049/2052, palette keys 2063 and 2064),
//   pack 5  collectibles (5120/5123), pack 6 boxes (6144/6146, keys 6151 and 6152),
//   pack 7  the stagger mark (7168/7169), pack 1 the flying orbs (1034).
//
// Door kind a (the door's animation number): action 4a opens (ending open), 4a + 1 stays open,
// 4a + 2 closes (ending closed), 4a + 3 stays closed. Box kind b: action b stands, b + 3 slides one
// tile (400 ms), b + 6 two tiles (800 ms). Solid object k: action 2k (and 2k + 1, the same).
#include "art/props.hpp"
#include "packs/actions.hpp"
#include "packs/builders.hpp"
#include "packs/emit.hpp"
#include "packs/ids.hpp"

namespace stormrend_oathfall_pc::demo {

namespace {

constexpr int kBoxSheetWidth = 128;
constexpr int kDoorSheetWidth = 160;
constexpr std::uint32_t kOneTileMs = 400;

Bytes box_anims() {
    ActorAnims a;
    for (std::uint32_t k = 0; k < kBoxKinds; ++k) {
        const auto still = a.table(std::vector<std::uint32_t>{k});
        const auto dust = a.table(std::vector<std::uint32_t>{k, kBoxKinds + k});
        a.add(k, hold({{still, 1000}}), 1);
        a.add(k + 3, hold({{still, 80}, {dust, 160}, {dust, 120}, {still, kOneTileMs - 360}}), 1);
        a.add(k + 6, hold({{still, 80}, {dust, 240}, {still, 80}, {dust, 240}, {still, 2 * kOneTileMs - 640}}), 1);
    }
    return a.write(9, a.table(std::vector<std::uint32_t>{0}));
}

Bytes door_anims() {
    ActorAnims a;
    for (std::uint32_t k = 0; k < kDoorKinds; ++k) {
        const auto closed = a.table(std::vector<std::uint32_t>{k * kDoorStates});
        const auto half = a.table(std::vector<std::uint32_t>{k * kDoorStates + 1});
        const auto open = a.table(std::vector<std::uint32_t>{k * kDoorStates + 2});
        a.add(4 * k, hold({{closed, 80}, {half, 160}, {open, 200}}), 1);
        a.add(4 * k + 1, hold({{open, 1000}}), 1);
        a.add(4 * k + 2, hold({{open, 80}, {half, 160}, {closed, 200}}), 1);
        a.add(4 * k + 3, hold({{closed, 1000}}), 1);
    }
    return a.write(4 * kDoorKinds, a.table(std::vector<std::uint32_t>{0}));
}

Bytes prop_anims() {
    ActorAnims a;
    for (std::uint32_t k = 0; k < kPropKinds; ++k) {
        std::vector<Beat> beats;
        const auto still = a.table(std::vector<std::uint32_t>{k});
        if (k == 3) {
            beats = hold({{still, 700}, {a.table(std::vector<std::uint32_t>{kPropObeliskLit}), 500}});
        } else if (k == 4) {
            for (std::uint32_t f = 0; f < 3; ++f) beats.push_back({a.table(std::vector<std::uint32_t>{kPropFlame0 + f}), 120, 0, 0});
        } else {
            beats = hold({{still, 1000}});
        }
        // The game only treats an object as solid when its action loops.
        a.add(2 * k, beats, kEndless);
        a.add(2 * k + 1, beats, kEndless);
    }
    return a.write(2 * kPropKinds, a.table(std::vector<std::uint32_t>{0}));
}

Bytes collectible_anims() {
    ActorAnims a;
    for (std::uint32_t k = 0; k < 4; ++k) a.add(k, hold({{a.table(std::vector<std::uint32_t>{k}), 1000}}), kEndless);
    return a.write(4, 0);
}

Bytes stagger_anims() {
    ActorAnims a;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> turn;
    for (std::uint32_t f = 0; f < 8; ++f) turn.push_back({a.table(std::vector<std::uint32_t>{f}), 80});
    a.add(31, hold(turn), kEndless);
    return a.write(32, a.table(std::vector<std::uint32_t>{0}));
}

}  // namespace

void build_prop_packs(PackSet& packs) {
    // Boxes and doors keep their sheets in frame order: the palette variants must match them.
    auto boxes = [](const PaletteArray& pal) { return pack_sheet(box_pieces(pal), kBoxSheetWidth); };
    auto doors = [](const PaletteArray& pal) { return pack_sheet(door_pieces(pal), kDoorSheetWidth); };
    packs.put(ids::kBoxAnim, box_anims(), kFlagAnimSet);
    add_sprite_set(packs, ids::kBoxDef, ids::kBoxSheet, boxes(palette()), kQuickHdLevel);
    packs.put(ids::kDoorAnim, door_anims(), kFlagAnimSet);
    add_sprite_set(packs, ids::kDoorDef, ids::kDoorSheet, doors(palette()), kQuickHdLevel);
    for (int v = 1; v <= 2; ++v) {
        const auto pal = prop_palette(v);
        const auto offset = static_cast<std::uint32_t>(v - 1);
        add_palette_key(packs, ids::kBoxKeyFirst + offset, ids::kBoxSheet, pal, boxes(pal), kQuickHdLevel);
        add_palette_key(packs, ids::kDoorKeyFirst + offset, ids::kDoorSheet, pal, doors(pal), kQuickHdLevel);
    }
    packs.put(ids::kPropAnim, prop_anims(), kFlagAnimSet);
    actor_sprites(packs, ids::kPropDef, ids::kPropSheet, prop_pieces(), 128);
    packs.put(ids::kCollectibleAnim, collectible_anims(), kFlagAnimSet);
    actor_sprites(packs, ids::kCollectibleDef, ids::kCollectibleSheet, collectible_pieces(), 64);
    packs.put(ids::kStaggerAnim, stagger_anims(), kFlagAnimSet);
    actor_sprites(packs, ids::kStaggerDef, ids::kStaggerSheet, stagger_pieces(), 64);
    actor_sprites(packs, ids::kOrbs, ids::kOrbs + ids::kSheetOffset, orb_pieces(), 64);
}

}  // namespace stormrend_oathfall_pc::demo
