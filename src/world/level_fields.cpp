/*
 * Walks a level's state field by field to produce a digest, a description of the first difference
 * between two states, or a count of heap bytes. One each_field overload per record lists its
 * members, and the three recursive families digest_value, difference and heap_bytes share those
 * lists, so they cover the same fields. Numbers and enums end the recursion; lists, optionals,
 * pairs and records pass their parts down. A new field needs one entry in its record's list, and a
 * new record type needs its own overload. The order of a list matters: it sets the order of digest
 * input and which difference is reported first.
 */
#include "world/level_fields.hpp"

#include <concepts>
#include <optional>
#include <type_traits>

#include "assets/digest.hpp"

namespace stormrend_oathfall_pc {

namespace {

// The fields of each record of a level's state, as member pointers with their names. Every
// field is listed: a field left out is neither digested nor compared. The size checks below
// catch most additions on the main build (a new field usually changes the record's size).
template <typename F> void each_field(const AnimSlot*, F&& f) {
    // The pointer argument only selects the overload and is not read. Each call passes a member
    // pointer of a possibly different type, so f must be generic.
    f("action", &AnimSlot::action); f("frame", &AnimSlot::frame); f("shown", &AnimSlot::shown);
    f("loops", &AnimSlot::loops); f("time", &AnimSlot::time); f("x", &AnimSlot::x); f("y", &AnimSlot::y);
}
// The name given beside each member goes into difference paths only. It is a separate string that
// the compiler does not check against the member, so a rename has to be made in both places.
template <typename F> void each_field(const CameraZone*, F&& f) {
    f("x", &CameraZone::x); f("y", &CameraZone::y); f("vertical", &CameraZone::vertical);
    f("reverse", &CameraZone::reverse);
}
template <typename F> void each_field(const CameraZone7*, F&& f) {
    f("x", &CameraZone7::x); f("y", &CameraZone7::y); f("half_width", &CameraZone7::half_width);
    f("enabled", &CameraZone7::enabled); f("reverse", &CameraZone7::reverse);
}
// Members that are records or lists themselves get a single entry here; the recursion opens them
// by their own type.
template <typename F> void each_field(const Player*, F&& f) {
    f("held_box", &Player::held_box); f("camera_zones", &Player::camera_zones);
    f("camera_zones_7", &Player::camera_zones_7); f("dropping", &Player::dropping); f("drop_row", &Player::drop_row);
    f("state", &Player::state); f("anim", &Player::anim); f("x", &Player::x); f("y", &Player::y);
    f("camera_x", &Player::camera_x); f("camera_y", &Player::camera_y);
    f("camera_smooth_x", &Player::camera_smooth_x); f("camera_smooth_y", &Player::camera_smooth_y);
    f("camera_offset_x", &Player::camera_offset_x); f("camera_offset_y", &Player::camera_offset_y);
    f("health", &Player::health); f("health_max", &Player::health_max); f("combo_count", &Player::combo_count);
    f("swing_time", &Player::swing_time); f("swing_damage", &Player::swing_damage);
    f("combo_length_0", &Player::combo_length_0); f("weapon_level_0", &Player::weapon_level_0);
    f("weapon", &Player::weapon); f("weapon_level_2", &Player::weapon_level_2);
    f("weapon_level_3", &Player::weapon_level_3); f("combo_length_1", &Player::combo_length_1);
    f("weapon_level_1", &Player::weapon_level_1); f("fall_speed", &Player::fall_speed);
    f("fall_time", &Player::fall_time); f("push_forward", &Player::push_forward);
    f("facing_right", &Player::facing_right); f("hit_done", &Player::hit_done);
    f("attack_queued", &Player::attack_queued); f("combo_finished", &Player::combo_finished);
    f("blocking", &Player::blocking); f("at_climb_top", &Player::at_climb_top); f("death_done", &Player::death_done);
}
template <typename F> void each_field(const ScriptTrigger*, F&& f) {
    f("start", &ScriptTrigger::start); f("count", &ScriptTrigger::count); f("tile_x", &ScriptTrigger::tile_x);
    f("tile_y", &ScriptTrigger::tile_y);
}
// The script's position and its waiting weapon request are listed along with its texts, since
// gameplay acts on them at the next advance.
template <typename F> void each_field(const ScriptEngine*, F&& f) {
    f("active", &ScriptEngine::active); f("current", &ScriptEngine::current); f("end", &ScriptEngine::end);
    f("triggers", &ScriptEngine::triggers); f("table", &ScriptEngine::table); f("text", &ScriptEngine::text);
    f("weapon_request", &ScriptEngine::weapon_request); f("boss_bar_action", &ScriptEngine::boss_bar_action);
    f("boss_bar_latched", &ScriptEngine::boss_bar_latched);
    f("boss_bar_facing_right", &ScriptEngine::boss_bar_facing_right);
}
template <typename F> void each_field(const TileFlags*, F&& f) {
    f("cells", &TileFlags::cells); f("width", &TileFlags::width); f("height", &TileFlags::height);
}
template <typename F> void each_field(const Enemy*, F&& f) {
    f("index", &Enemy::index); f("start_action", &Enemy::start_action); f("kind", &Enemy::kind);
    f("x", &Enemy::x); f("y", &Enemy::y); f("health", &Enemy::health); f("damage", &Enemy::damage);
    f("orbs", &Enemy::orbs); f("anim_id", &Enemy::anim_id); f("sprite_id", &Enemy::sprite_id);
    f("respawns", &Enemy::respawns); f("respawn_point", &Enemy::respawn_point);
    f("respawn_delay", &Enemy::respawn_delay); f("start_facing_right", &Enemy::start_facing_right);
    f("patrols", &Enemy::patrols); f("boss", &Enemy::boss); f("big", &Enemy::big); f("no_fall", &Enemy::no_fall);
}
template <typename F> void each_field(const EnemyState*, F&& f) {
    f("record", &EnemyState::record); f("action", &EnemyState::action); f("anim", &EnemyState::anim);
    f("attack_count", &EnemyState::attack_count); f("x", &EnemyState::x); f("y", &EnemyState::y);
    f("health", &EnemyState::health); f("health_max", &EnemyState::health_max); f("height", &EnemyState::height);
    f("damage", &EnemyState::damage); f("wait_time", &EnemyState::wait_time); f("stagger", &EnemyState::stagger);
    f("respawns_left", &EnemyState::respawns_left); f("respawn_time", &EnemyState::respawn_time);
    f("stun_ticks", &EnemyState::stun_ticks); f("action_class", &EnemyState::action_class);
    f("fall_speed", &EnemyState::fall_speed); f("fall_time", &EnemyState::fall_time);
    f("facing_right", &EnemyState::facing_right); f("dying", &EnemyState::dying); f("dead", &EnemyState::dead);
    f("hit_dealt", &EnemyState::hit_dealt); f("on_hold", &EnemyState::on_hold);
}
template <typename F> void each_field(const Pickup*, F&& f) {
    f("has_target", &Pickup::has_target); f("target", &Pickup::target); f("trail", &Pickup::trail);
    f("type", &Pickup::type); f("value", &Pickup::value); f("x", &Pickup::x); f("y", &Pickup::y);
    f("vx", &Pickup::vx); f("vy", &Pickup::vy); f("age", &Pickup::age);
}
// A record with one member still adds its own step to a path, so a difference lies under "items"
// and an index, not directly under the owner.
template <typename F> void each_field(const Pickups*, F&& f) { f("items", &Pickups::items); }
template <typename F> void each_field(const Collectible*, F&& f) {
    f("x", &Collectible::x); f("y", &Collectible::y); f("type", &Collectible::type);
    f("value", &Collectible::value); f("taken", &Collectible::taken);
}
template <typename F> void each_field(const GameBox*, F&& f) {
    f("index", &GameBox::index); f("base_action", &GameBox::base_action); f("anim", &GameBox::anim);
    f("x", &GameBox::x); f("y", &GameBox::y); f("tile_x", &GameBox::tile_x); f("tile_y", &GameBox::tile_y);
    f("width", &GameBox::width); f("height", &GameBox::height); f("x_fixed", &GameBox::x_fixed);
    f("velocity", &GameBox::velocity); f("target_x", &GameBox::target_x); f("climbable", &GameBox::climbable);
}
template <typename F> void each_field(const Switch*, F&& f) {
    f("id", &Switch::id); f("tile_x", &Switch::tile_x); f("tile_y", &Switch::tile_y); f("length", &Switch::length);
}
template <typename F> void each_field(const Door*, F&& f) {
    f("id", &Door::id); f("anim", &Door::anim); f("tile_x", &Door::tile_x); f("tile_y", &Door::tile_y);
    f("tiles_w", &Door::tiles_w); f("tiles_h", &Door::tiles_h); f("open", &Door::open); f("slot", &Door::slot);
    f("has_slot", &Door::has_slot); f("x", &Door::x); f("y", &Door::y);
}
template <typename F> void each_field(const Lever*, F&& f) {
    f("tile_x", &Lever::tile_x); f("tile_y", &Lever::tile_y); f("ids", &Lever::ids); f("pulled", &Lever::pulled);
}
template <typename F> void each_field(const RectTrigger*, F&& f) {
    f("tile_x", &RectTrigger::tile_x); f("tile_y", &RectTrigger::tile_y); f("tiles_w", &RectTrigger::tiles_w);
    f("tiles_h", &RectTrigger::tiles_h); f("id", &RectTrigger::id); f("max_uses", &RectTrigger::max_uses);
    f("uses", &RectTrigger::uses); f("cooldown", &RectTrigger::cooldown);
}
template <typename F> void each_field(const SolidProp*, F&& f) {
    f("x", &SolidProp::x); f("y", &SolidProp::y); f("slot", &SolidProp::slot);
}
template <typename F> void each_field(const Qte*, F&& f) {
    f("enemy", &Qte::enemy); f("needed", &Qte::needed); f("done", &Qte::done); f("prompt", &Qte::prompt);
}
// The root of every walk. Names here begin the paths of differences, and since player comes first,
// a difference in the player hides any in the fields after it.
template <typename F> void each_field(const LevelState*, F&& f) {
    using S = LevelState;
    f("player", &S::player); f("script", &S::script); f("tile_flags", &S::tile_flags); f("enemies", &S::enemies);
    f("pickups", &S::pickups); f("collectibles", &S::collectibles); f("boxes", &S::boxes);
    f("switches", &S::switches); f("doors", &S::doors); f("levers", &S::levers);
    f("rect_triggers", &S::rect_triggers); f("props", &S::props); f("level_id", &S::level_id);
    f("level_number", &S::level_number); f("variant", &S::variant); f("boss", &S::boss);
    // The two action tables are compared slot by slot, including slots after a terminating 0 that
    // the sequence would not play.
    f("cutscene_player", &S::cutscene_player); f("cutscene_enemy", &S::cutscene_enemy);
    f("weak_marker", &S::weak_marker); f("prompt_marker", &S::prompt_marker);
    f("stagger_marker", &S::stagger_marker); f("upgrade_panel", &S::upgrade_panel);
    f("intro_index", &S::intro_index); f("intro", &S::intro); f("complete", &S::complete);
    f("next_level", &S::next_level); f("dead", &S::dead); f("arena", &S::arena);
    f("down_was_held", &S::down_was_held); f("prev_dir", &S::prev_dir); f("magic", &S::magic);
    f("magic_max", &S::magic_max); f("prev_health", &S::prev_health); f("hits", &S::hits);
    f("hits_timer", &S::hits_timer); f("kills", &S::kills); f("orb_count", &S::orb_count);
    f("health_upgrades", &S::health_upgrades); f("magic_upgrades", &S::magic_upgrades);
    f("upgrade_kind", &S::upgrade_kind); f("upgrade_timer", &S::upgrade_timer);
    f("upgrade_target", &S::upgrade_target); f("upgrade_taken", &S::upgrade_taken); f("qte", &S::qte);
    // These steps decide which action cutscene_step plays next, so two levels that match in all
    // else but differ here would soon part.
    f("cutscene_active", &S::cutscene_active); f("cutscene_player_step", &S::cutscene_player_step);
    f("cutscene_enemy_step", &S::cutscene_enemy_step); f("checkpoint_x", &S::checkpoint_x);
    f("checkpoint_y", &S::checkpoint_y); f("checkpoint_facing_right", &S::checkpoint_facing_right);
    f("rng", &S::rng); f("steps", &S::steps); f("home_marks", &S::home_marks);
}

#if defined(__x86_64__) && defined(__GLIBCXX__) && !defined(_WIN32)
// A record that grew has a new field, which must be listed above; then its size here is updated.
static_assert(sizeof(AnimSlot) == 28);
// The figures depend on the platform's layout and the standard library's own types, so they are
// checked on one combination only. A field that fits into existing padding leaves the size
// unchanged and passes unnoticed.
static_assert(sizeof(CameraZone) == 12);
static_assert(sizeof(CameraZone7) == 16);
static_assert(sizeof(Player) == 200);
static_assert(sizeof(ScriptTrigger) == 16);
static_assert(sizeof(ScriptEngine) == 112);
static_assert(sizeof(TileFlags) == 32);
static_assert(sizeof(Enemy) == 60);
static_assert(sizeof(EnemyState) == 160);
static_assert(sizeof(Pickup) == 80);
static_assert(sizeof(Pickups) == 24);
static_assert(sizeof(Collectible) == 20);
static_assert(sizeof(GameBox) == 80);
static_assert(sizeof(Switch) == 16);
static_assert(sizeof(Door) == 68);
static_assert(sizeof(Lever) == 28);
static_assert(sizeof(RectTrigger) == 32);
static_assert(sizeof(SolidProp) == 36);
static_assert(sizeof(Qte) == 24);
// A record held by value passes its growth on to this size, so one new field can trip two checks.
// Growth of a record held in a list does not show here.
static_assert(sizeof(LevelState) == 1240);
#endif

// True when some each_field overload accepts a pointer to T. A pointer to a derived type converts
// to its base, so a type derived from a listed record would pass with the base's fields alone;
// give such a type its own overload.
template <typename T>
concept Record = requires(const T* record) { each_field(record, [](const char*, auto) {}); };

// Matches std::vector with the default allocator only. A list with another allocator would fall
// through to the record branch and stop the build there.
template <typename T> struct IsVector : std::false_type {};
template <typename T> struct IsVector<std::vector<T>> : std::true_type {};
// Kept apart from IsVector because an array's items lie inside their owner, which matters when
// heap bytes are counted.
template <typename T> struct IsArray : std::false_type {};
template <typename T, std::size_t N> struct IsArray<std::array<T, N>> : std::true_type {};

using StringTable = std::shared_ptr<const std::vector<std::string>>;

// Every overload is declared before any is defined, so that each finds the others whatever the
// order of the types inside one another.
void digest_value(Digest& d, const std::string& value);
void digest_value(Digest& d, const StringTable& table);
template <typename T> void digest_value(Digest& d, const std::optional<T>& value);
template <typename A, typename B> void digest_value(Digest& d, const std::pair<A, B>& value);
// The general case. Overload resolution prefers the string, table, optional and pair versions
// where they fit, so this one gets numbers, enums, lists and records.
template <typename T> void digest_value(Digest& d, const T& value);

void digest_value(Digest& d, const std::string& value) { d.text(value); }
void digest_value(Digest& d, const StringTable& table) {
    // Presence is fed in before the content, so a missing table and a present but empty one give
    // different input.
    d.number(table ? 1 : 0);
    // The texts are digested, not the address, so two separately loaded tables with equal texts
    // agree.
    if (table) digest_value(d, *table);
}
template <typename T> void digest_value(Digest& d, const std::optional<T>& value) {
    // Without this mark, two optionals holding (nothing, 5) and (5, nothing) would both feed just
    // 5. With it they feed 0, 1, 5 and 1, 5, 0.
    d.number(value ? 1 : 0);
    if (value) digest_value(d, *value);
}
// Both halves are present in any pair, so no mark or count is needed.
template <typename A, typename B> void digest_value(Digest& d, const std::pair<A, B>& value) {
    digest_value(d, value.first);
    digest_value(d, value.second);
}
template <typename T> void digest_value(Digest& d, const T& value) {
    if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        // Signed values keep their two's complement bits, so -1 and 1 stay apart.
        d.number(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
    } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
        // The count keeps neighbouring lists apart: [1, 2], [3] and [1], [2, 3] hold the same
        // numbers in a row, but feed 2, 1, 2, 1, 3 and 1, 1, 2, 2, 3.
        d.number(value.size());
        for (const auto& item : value) digest_value(d, item);
    } else {
        // Reached only by types that no other branch takes. Floating-point numbers are not
        // integral, so a float field also stops the build here until it gets a case of its own.
        static_assert(Record<T>, "a field of a level's state that the digest cannot take");
        // The address only picks the field list; the values are read through the member pointers.
        // Names are ignored, so renaming an entry keeps the digest, while moving one changes the
        // input order.
        each_field(&value, [&](const char*, auto member) { digest_value(d, value.*member); });
    }
}

// The text of a differing value.
std::string shown(const std::string& value) { return "\"" + value + "\""; }
// Enums are shown as their number, since std::to_string does not take a scoped enum and no names
// are kept for them.
template <typename T> std::string shown(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<std::int64_t>(value));
    } else {
        return std::to_string(value);
    }
}

// In this family out is both the result and the stop signal: it must be empty at the start, and
// once it holds text the rest of the walk leaves it alone. The declarations come first for the
// same reason as those of digest_value.
void difference(std::string& out, const std::string& path, const std::string& a, const std::string& b);
void difference(std::string& out, const std::string& path, const StringTable& a, const StringTable& b);
template <typename T>
void difference(std::string& out, const std::string& path, const std::optional<T>& a, const std::optional<T>& b);
template <typename A, typename B>
void difference(std::string& out, const std::string& path, const std::pair<A, B>& a, const std::pair<A, B>& b);
template <typename T> void difference(std::string& out, const std::string& path, const T& a, const T& b);

template <typename T>
void difference(std::string& out, const std::string& path, const std::optional<T>& a, const std::optional<T>& b) {
    // This overload does not test out itself; its callers come here only while out is empty. An
    // intro present in one state alone gives "intro: present against absent", and two absent
    // values give nothing.
    if (a.has_value() != b.has_value()) {
        out = path + ": " + (a ? "present" : "absent") + " against " + (b ? "present" : "absent");
    } else if (a) {
        difference(out, path, *a, *b);
    }
}
template <typename A, typename B>
void difference(std::string& out, const std::string& path, const std::pair<A, B>& a, const std::pair<A, B>& b) {
    difference(out, path + ".first", a.first, b.first);
    // The second half is looked at only if the first was equal, which keeps the report to one
    // difference.
    if (out.empty()) difference(out, path + ".second", a.second, b.second);
}
template <typename T> void difference(std::string& out, const std::string& path, const T& a, const T& b) {
    if (!out.empty()) return;
    if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        // Gives text such as "next_level: 3 against 4", with the value of a first.
        if (a != b) out = path + ": " + shown(a) + " against " + shown(b);
    } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
        // Lists of unequal length are reported by their counts alone. Comparing items would run
        // past the shorter list, and after an insertion it would mostly report shifted neighbours.
        if (a.size() != b.size()) {
            out = path + ": " + std::to_string(a.size()) + " items against " + std::to_string(b.size());
            return;
        }
        // Ends at the first differing item. The index goes into the path, as in "enemies[2].x".
        for (std::size_t i = 0; i < a.size() && out.empty(); ++i) {
            difference(out, path + "[" + std::to_string(i) + "]", a[i], b[i]);
        }
    } else {
        static_assert(Record<T>, "a field of a level's state that cannot be compared");
        each_field(&a, [&](const char* name, auto member) {
            // each_field cannot be left early, so after a find the remaining calls do nothing. At
            // the root the path is empty and the bare name is used, which avoids a leading dot;
            // below it the names join up, as in "player.anim.x".
            if (out.empty()) difference(out, path.empty() ? std::string(name) : path + "." + name, a.*member, b.*member);
        });
    }
}
void difference(std::string& out, const std::string& path, const std::string& a, const std::string& b) {
    // The quotes make empty texts and trailing spaces visible in the report.
    if (out.empty() && a != b) out = path + ": " + shown(a) + " against " + shown(b);
}
void difference(std::string& out, const std::string& path, const StringTable& a, const StringTable& b) {
    // This compares the pointers: two states sharing one table, or both without one, are done
    // without reading a text.
    if (!out.empty() || a == b) return;
    // Both being null was settled above, so exactly one is missing here.
    if (!a || !b) {
        out = path + ": " + (a ? "present" : "absent") + " against " + (b ? "present" : "absent");
        return;
    }
    // Different tables with the same texts count as equal, in line with the digest.
    difference(out, path, *a, *b);
}

// Heap bytes: lists at their capacity, texts beyond what a string holds in itself.
std::size_t heap_bytes(const std::string& value);
std::size_t heap_bytes(const StringTable&) { return 0; }  // shared by every copy
template <typename T> std::size_t heap_bytes(const std::optional<T>& value);
template <typename A, typename B> std::size_t heap_bytes(const std::pair<A, B>& value);
template <typename T> std::size_t heap_bytes(const T& value);

std::size_t heap_bytes(const std::string& value) {
    // An empty string's capacity is the room a string has inside itself, so anything larger must
    // be on the heap, with one more byte for the terminator. If the inside room is 15 characters,
    // a capacity of 30 counts as 31 bytes.
    return value.capacity() > std::string().capacity() ? value.capacity() + 1 : 0;
}
// An optional keeps its value inside itself, so only what that value owns on the heap is added.
template <typename T> std::size_t heap_bytes(const std::optional<T>& value) { return value ? heap_bytes(*value) : 0; }
template <typename A, typename B> std::size_t heap_bytes(const std::pair<A, B>& value) {
    return heap_bytes(value.first) + heap_bytes(value.second);
}
// Counts what a value owns, not the value's own size. That size belongs to whoever holds it: a
// vector adds it for its items, and for the root it is left out.
template <typename T> std::size_t heap_bytes(const T& value) {
    if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        return 0;
    } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
        std::size_t bytes = 0;
        // Unused capacity is memory too, so capacity is taken and not size. With 160-byte
        // EnemyState items, a capacity of 8 gives 1280 bytes even if only 3 are in use. An array
        // starts from 0, as its items lie inside the owner.
        if constexpr (IsVector<T>::value) bytes = value.capacity() * sizeof(typename T::value_type);
        // Lists of plain numbers hold nothing more.
        if constexpr (!std::is_arithmetic_v<typename T::value_type>) {
            // Only items that exist are asked for heap memory of their own; the spare slots hold
            // no objects.
            for (const auto& item : value) bytes += heap_bytes(item);
        }
        return bytes;
    } else {
        std::size_t bytes = 0;
        // Members lie inside the record, so plain ones add 0 and only lists and long texts below
        // it add bytes.
        each_field(&value, [&](const char*, auto member) { bytes += heap_bytes(value.*member); });
        return bytes;
    }
}

}  // namespace

// The size of LevelState itself and the shared string tables are not included; a caller who wants
// the full cost of one copy adds sizeof(LevelState).
std::size_t level_heap_bytes(const LevelState& level) { return heap_bytes(level); }

// Equal states give equal digests, whatever spare capacity their lists have. Different digests
// prove a difference, but equal ones do not fully prove equality, since 64 bits cannot tell all
// states apart.
std::uint64_t level_digest(const LevelState& level) {
    Digest d;
    digest_value(d, level);
    return d.value();
}

// An empty result means that no listed field differs. Otherwise it names one field, the first in
// list order, so after that one is settled a further run may name another.
std::string level_difference(const LevelState& a, const LevelState& b) {
    std::string out;
    difference(out, "", a, b);
    return out;
}

}  // namespace stormrend_oathfall_pc
